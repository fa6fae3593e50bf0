#pragma once
// For the fuzz targets of line readers: nothing written, the messages are counted instead, so
// that a target can hold the log of each line it reads to one short line, whatever the line
// holds (an unmatched quote in every item).

#include <QLoggingCategory>
#include <QString>

namespace FuzzLog
{

struct Totals {
    int messages = 0;
    qsizetype characters = 0;
};

inline Totals& totals()
{
    static Totals t;
    return t;
}

inline void count(QtMsgType, const QMessageLogContext&, const QString& msg)
{
    ++totals().messages;
    totals().characters += msg.size();
}

// Installs the counter (once) and sets debug output for an input of inputSize bytes: on, as
// when the application runs, up to 64 KiB; off beyond. The long inputs are there to show a cost
// that grows faster than the input as a timeout, and a debug line for each of a million short
// lines, slow under the sanitizers though in proportion, would trip it alone.
inline void countMessages(qsizetype inputSize)
{
    static int debugOn = -1;
    if (debugOn < 0)
        qInstallMessageHandler(count);
    const int on = inputSize <= 64 * 1024 ? 1 : 0;
    if (on != debugOn) {
        QLoggingCategory::setFilterRules(
            on ? QStringLiteral("plomvexard.*.debug=true") : QStringLiteral("plomvexard.*.debug=false"));
        debugOn = on;
    }
}

inline void restart()
{
    totals() = {};
}

// Since restart: at most one message, no longer than a quoted excerpt and the counts.
inline bool atMostOneShortLine()
{
    return totals().messages <= 1 && totals().characters <= 400;
}

} // namespace FuzzLog
