#pragma once
// Debug output of the application's own categories for tests that read it, whatever the
// environment says. Rules from QT_LOGGING_RULES outrank QLoggingCategory::setFilterRules, so a
// test run with "*.debug=false" would lose the lines a test waits for; a category filter runs
// after every rule and keeps them on.

#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>

#include <cstring>

namespace TestLog
{

inline QLoggingCategory::CategoryFilter& previousFilter()
{
    static QLoggingCategory::CategoryFilter filter = nullptr;
    return filter;
}

// The filter before, then the debug lines of a "plomvexard.*" category on or off.
inline void setApplicationDebug(QLoggingCategory* category, QLoggingCategory::CategoryFilter before, bool on)
{
    if (before)
        before(category);
    if (std::strncmp(category->categoryName(), "plomvexard.", 11) == 0)
        category->setEnabled(QtDebugMsg, on);
}

inline void applicationDebugOn(QLoggingCategory* category)
{
    setApplicationDebug(category, previousFilter(), true);
}

// Debug lines of every "plomvexard.*" category on for the rest of the test program; other
// categories keep the rules they have. Calling it again changes nothing.
inline void enableApplicationDebug()
{
    static const bool installed = [] {
        previousFilter() = QLoggingCategory::installFilter(applicationDebugOn);
        return true;
    }();
    (void)installed;
}

// Takes every message of its lifetime, debug lines of the application included, from any
// thread, and passes none on (QTest::ignoreMessage does not see them meanwhile).
class Capture final
{
public:
    Capture()
    {
        enableApplicationDebug();
        const QMutexLocker lock(&mutex());
        lines().clear();
        previous = qInstallMessageHandler(&Capture::take);
    }
    ~Capture() { qInstallMessageHandler(previous); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    QStringList messages() const
    {
        const QMutexLocker lock(&mutex());
        QStringList out;
        for (const Line& l : lines())
            out << l.text;
        return out;
    }
    QStringList messages(QtMsgType type) const
    {
        const QMutexLocker lock(&mutex());
        QStringList out;
        for (const Line& l : lines())
            if (l.type == type)
                out << l.text;
        return out;
    }
    // The messages that begin with prefix.
    qsizetype count(const QString& prefix) const
    {
        qsizetype n = 0;
        for (const QString& m : messages())
            n += m.startsWith(prefix) ? 1 : 0;
        return n;
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    struct Line {
        QtMsgType type;
        QString text;
    };
    static QList<Line>& lines()
    {
        static QList<Line> l;
        return l;
    }
    static void take(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        const QMutexLocker lock(&mutex());
        lines().append(Line { type, msg });
    }

    QtMessageHandler previous = nullptr;
};

// Counts the messages of its lifetime and their size, from any thread, and passes none on;
// meanwhile the debug lines of every "plomvexard.*" category are on, as when the application
// runs, whatever the rules or the environment say (a filter runs after all of them), so that a
// test sees the log a user would get.
class Count final
{
public:
    Count()
    {
        const QMutexLocker lock(&mutex());
        totals() = {};
        previousFilter = QLoggingCategory::installFilter(&Count::debugOn);
        chainedFilter() = previousFilter;
        // Again, now that the filter it follows is known: every category set by both.
        QLoggingCategory::installFilter(&Count::debugOn);
        previous = qInstallMessageHandler(&Count::take);
    }
    ~Count()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::installFilter(previousFilter);
    }
    Count(const Count&) = delete;
    Count& operator=(const Count&) = delete;

    qsizetype messages() const
    {
        const QMutexLocker lock(&mutex());
        return totals().messages;
    }
    // The bytes a log file would get: each message in UTF-8 and its line feed.
    qsizetype bytes() const
    {
        const QMutexLocker lock(&mutex());
        return totals().bytes;
    }

private:
    struct Totals {
        qsizetype messages = 0;
        qsizetype bytes = 0;
    };
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static Totals& totals()
    {
        static Totals t;
        return t;
    }
    static QLoggingCategory::CategoryFilter& chainedFilter()
    {
        static QLoggingCategory::CategoryFilter filter = nullptr;
        return filter;
    }
    static void debugOn(QLoggingCategory* category) { setApplicationDebug(category, chainedFilter(), true); }
    static void take(QtMsgType, const QMessageLogContext&, const QString& msg)
    {
        const QMutexLocker lock(&mutex());
        totals().messages++;
        totals().bytes += msg.toUtf8().size() + 1;
    }

    QLoggingCategory::CategoryFilter previousFilter = nullptr;
    QtMessageHandler previous = nullptr;
};

} // namespace TestLog
