#include "batchharness.h"

#include "cmdreport.h"
#include "cmdtables.h"
#include "workerthread.h"

#include <QCoreApplication>
#include <QTimer>

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts)
        list << u(t);
    return list;
}

QStringList StandInExecutor::commands() const
{
    QStringList c;
    for (const Sent& s : sent)
        c << (s.cmd.args.isEmpty() ? s.cmd.cmd : s.cmd.cmd + u(" ") + s.cmd.joinedArgs());
    return c;
}

void StandInExecutor::execCmdSlot(const CmdLine& cmd, bool inRem, const CmdTicket& ticket)
{
    sent << Sent { cmd, inRem, ticket };
    // Recorded but never answered, so the interpreter keeps waiting for this command.
    if (hold)
        return;
    // Scripted ids are used in order first; otherwise the report is looked up from the command
    // word alone, arguments dropped.
    const int id = script.isEmpty() ? cmdReportId(exCmdId(CmdLine(cmd.cmd)), inRem) : script.takeFirst();
    // A command that owes no report gets no answer.
    if (id == NoCmdReport)
        return;
    // Copied out of the ticket so the delayed lambda holds its own value after this slot returns.
    const CmdSerial serial = ticket.serial;
    if (delayMs <= 0)
        emit finishBatchExec(id, serial);
    else
        QTimer::singleShot(delayMs, this, [this, id, serial] { emit finishBatchExec(id, serial); });
}

BatchHarness::BatchHarness()
    : thread(std::make_unique<WorkerThread>(new BatchDispatcher, u("batch")))
{
    d = thread->workerAs<BatchDispatcher>();
    QObject::connect(d, &BatchDispatcher::execCmdSig, &executor, &StandInExecutor::execCmdSlot);
    QObject::connect(&executor, &StandInExecutor::finishBatchExec, d, &BatchDispatcher::finishBatchExec);
    // Runs on the test thread, where the executor lives, so `log` and `logTexts` need no lock.
    QObject::connect(d, &BatchDispatcher::Log, &executor, [this](const QString& t) {
        log += t;
        ++logTexts;
        if (!holdLog)
            logShown();
    });
    QObject::connect(&executor, &StandInExecutor::logShown, d, &BatchDispatcher::logShown);
}

BatchHarness::~BatchHarness()
{
    // The thread first, so nothing reaches the executor while it goes.
    thread.reset();
}

void BatchHarness::dispatch(const QStringList& batch)
{
    // Queued so the call runs on the interpreter's thread; the list is captured by value.
    QMetaObject::invokeMethod(
        d, [this, batch] { d->doDispatchCmds(batch); }, Qt::QueuedConnection);
}

void BatchHarness::stop()
{
    QMetaObject::invokeMethod(
        d, [this] { d->batchStopSlot(); }, Qt::QueuedConnection);
}

void BatchHarness::complete(int id, CmdSerial serial)
{
    QMetaObject::invokeMethod(
        d, [this, id, serial] { d->finishBatchExec(id, serial); }, Qt::QueuedConnection);
}

CmdSerial BatchHarness::lastSerial() const
{
    // `NoCmdSerial` when the executor has received nothing yet.
    return executor.sent.isEmpty() ? NoCmdSerial : executor.sent.constLast().ticket.serial;
}

void BatchHarness::logShown()
{
    emit executor.logShown();
}

bool BatchHarness::idle()
{
    // A blocking queued call, so it must be made from a thread other than the interpreter's.
    return !query([this] { return d->isRunning(); });
}

bool BatchHarness::waiting()
{
    return query([this] { return d->isWaiting(); });
}

void BatchHarness::drain()
{
    for (;;) {
        // Read before delivering, so a round that finds nothing pending still delivers once more
        // and then stops.
        const bool more = query([this] { return d->isLogPending(); });
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (!more || holdLog)
            return;
    }
}
