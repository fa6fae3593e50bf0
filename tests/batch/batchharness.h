#pragma once
// A stand-in for the main window's command executor and a harness that runs the interpreter
// on a real thread against it.

#include "batchdispatcher.h"
#include "cmdreport.h"
#include "cmdtables.h"
#include "workerthread.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <initializer_list>
#include <memory>

inline QString u(const char* text)
{
    return QString::fromUtf8(text);
}

inline QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << u(t);
    return list;
}

// Records every command and answers it: by default with the report the command owes, after
// delayMs; ids queued in script are used first; with hold set it does not answer at all.
class StandInExecutor final : public QObject
{
    Q_OBJECT

public:
    struct Sent {
        CmdLine cmd;
        bool inRem;
    };
    QList<Sent> sent;
    QList<int> script;
    int delayMs = 0;
    bool hold = false;

    QStringList words() const
    {
        QStringList w;
        for (const Sent& s : sent)
            w << s.cmd.cmd;
        return w;
    }
    // "word arg arg" per command, as the executor received it.
    QStringList commands() const
    {
        QStringList c;
        for (const Sent& s : sent)
            c << (s.cmd.args.isEmpty() ? s.cmd.cmd : s.cmd.cmd + u(" ") + s.cmd.joinedArgs());
        return c;
    }

public slots:
    void execCmdSlot(const CmdLine& cmd, bool inRem)
    {
        sent << Sent { cmd, inRem };
        if (hold)
            return;
        const int id = script.isEmpty() ? cmdReportId(exCmdId(CmdLine(cmd.cmd)), inRem) : script.takeFirst();
        if (id == NoCmdReport)
            return;
        if (delayMs <= 0)
            emit finishBatchExec(id);
        else
            QTimer::singleShot(delayMs, this, [this, id] { emit finishBatchExec(id); });
    }

signals:
    void finishBatchExec(int id);
};

class BatchHarness final
{
public:
    BatchHarness()
        : thread(std::make_unique<WorkerThread>(new BatchDispatcher, u("batch")))
    {
        d = thread->workerAs<BatchDispatcher>();
        QObject::connect(d, &BatchDispatcher::execCmdSig, &executor, &StandInExecutor::execCmdSlot);
        QObject::connect(&executor, &StandInExecutor::finishBatchExec, d, &BatchDispatcher::finishBatchExec);
        QObject::connect(d, &BatchDispatcher::Log, &executor, [this](const QString& t) { log += t; });
    }
    ~BatchHarness() { thread.reset(); }
    BatchHarness(const BatchHarness&) = delete;
    BatchHarness& operator=(const BatchHarness&) = delete;

    void dispatch(const QStringList& batch)
    {
        QMetaObject::invokeMethod(
            d, [this, batch] { d->doDispatchCmds(batch); }, Qt::QueuedConnection);
    }
    void stop()
    {
        QMetaObject::invokeMethod(
            d, [this] { d->batchStopSlot(); }, Qt::QueuedConnection);
    }
    // A completion from elsewhere (a window operation), queued like the executor's.
    void complete(int id)
    {
        QMetaObject::invokeMethod(
            d, [this, id] { d->finishBatchExec(id); }, Qt::QueuedConnection);
    }

    // Reads the interpreter's state on its own thread.
    template <typename F> auto query(F f) -> decltype(f())
    {
        decltype(f()) result {};
        QMetaObject::invokeMethod(
            d, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    bool idle()
    {
        return !query([this] { return d->isRunning(); });
    }
    bool waiting()
    {
        return query([this] { return d->isWaiting(); });
    }
    // Delivers what the interpreter has posted to this thread so far.
    void drain()
    {
        query([] { return true; });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<WorkerThread> thread;
    BatchDispatcher* d = nullptr;
    StandInExecutor executor;
    QString log;
};
