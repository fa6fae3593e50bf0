#pragma once
// A stand-in for the main window's command executor and a harness that runs the interpreter
// on a real thread against it.

#include "batchdispatcher.h"
#include "cmdline.h"
#include "cmdticket.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>

class WorkerThread;

QString u(const char* text);
QStringList lines(std::initializer_list<const char*> texts);

// Records every command and answers it with the command's serial: by default with the report
// the command owes, after delayMs; ids queued in script are used first; with hold set it does
// not answer at all.
class StandInExecutor final : public QObject
{
    Q_OBJECT

public:
    struct Sent {
        CmdLine cmd;
        bool inRem;
        CmdTicket ticket;
    };
    QList<Sent> sent;
    QList<int> script;
    int delayMs = 0;
    bool hold = false;

    // "word arg arg" per command, as the executor received it.
    QStringList commands() const;

public slots:
    void execCmdSlot(const CmdLine& cmd, bool inRem, const CmdTicket& ticket);

signals:
    void finishBatchExec(int id, CmdSerial serial);
    void logShown();
};

// The interpreter on its own thread, wired to a stand-in executor; its Log texts collect in log,
// each reported shown as the batch window does, unless holdLog is set.
class BatchHarness final
{
public:
    BatchHarness();
    ~BatchHarness();
    BatchHarness(const BatchHarness&) = delete;
    BatchHarness& operator=(const BatchHarness&) = delete;

    // Queued to the interpreter, as the batch window and the main window send them.
    void dispatch(const QStringList& batch);
    void stop();
    // A completion of the command serial, by default of none (work the window started).
    void complete(int id, CmdSerial serial = NoCmdSerial);
    // The serial of the last command the executor received.
    CmdSerial lastSerial() const;
    // Reports a Log text shown, as the window does after each.
    void logShown();

    // Reads the interpreter's state on its own thread.
    template <typename F> auto query(F f) -> decltype(f())
    {
        decltype(f()) result {};
        QMetaObject::invokeMethod(
            d, [&] { result = f(); }, Qt::BlockingQueuedConnection);
        return result;
    }
    bool idle();
    bool waiting();
    // Delivers what the interpreter has posted to this thread so far, and, unless holdLog is
    // set, its log texts until none is left.
    void drain();

    std::unique_ptr<WorkerThread> thread;
    BatchDispatcher* d = nullptr;
    StandInExecutor executor;
    QString log;
    int logTexts = 0;
    bool holdLog = false;
};
