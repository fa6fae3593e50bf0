#pragma once
// For the fuzz targets of line readers: debug output on, as when the application runs, and
// nothing written; the messages are counted instead, so that a target can hold the log of each
// line it reads to one short line, whatever the line holds (an unmatched quote in every item).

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

// Installs the counter; calling it again changes nothing.
inline void countMessages()
{
    static const bool installed = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.*.debug=true"));
        qInstallMessageHandler(count);
        return true;
    }();
    (void)installed;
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
