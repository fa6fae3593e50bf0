#pragma once
// The batch interpreter. Lives on a thread of its own (WorkerThread) and works through one
// queue of batch lines: control keywords it handles itself, each command it hands to the main
// window's executor (execCmdSig) and then waits for that command's completion
// (finishBatchExec) before it runs the next line. Each command goes out with a serial of its
// own, and only a report carrying that serial completes it. Progress texts go out through Log.
//
// The texts of steps that run back to back are gathered and go out as one text, and the next
// one waits until the receiver reports the last one shown (logShown): however fast a loop
// logs, at most one text is on its way, so the window keeps handling its events and memory
// stays bounded. Texts are joined unchanged and keep their order.
//
// Every member is touched only on the interpreter's thread; the constructor runs on the
// creating thread before the object is moved. All links to other threads are queued.

#include "batchvariables.h"
#include "cmdline.h"
#include "cmdreport.h"
#include "cmdticket.h"
#include "loopcounter.h"
#include "progresslog.h"

#include <QList>
#include <QObject>
#include <QStringList>

class BatchDispatcher final : public QObject
{
    Q_OBJECT

public:
    explicit BatchDispatcher(QObject* parent = nullptr);

    // Loops: adding replaces the first loop of the same name (exact comparison) by appending
    // the new one; removing drops the first loop of that name.
    void addLoop(const LoopCounter& loop);
    void removeLoop(const LoopCounter& loop);
    void clearLoops();
    // Advances the first loop called name at the ":next" line nextLine and copies it into found;
    // returns the line to continue after. Without such a loop: nextLine, found untouched.
    int nextLoop(int nextLine, const QString& name, LoopCounter& found);
    // Loop tokens, then variables, in every argument of cmd (never its word or its text).
    void substituteArgs(CmdLine& cmd) const;

    // The state, for the interpreter's own thread.
    bool isRunning() const { return running; }
    bool isInRem() const { return inRem; }
    const QStringList& queuedLines() const { return cmdQueue; }
    int lineIndex() const { return lineNo; }
    // A command handed to the executor whose completion has not come yet.
    bool isWaiting() const { return commandOut; }
    int awaitedReport() const { return awaited; }
    CmdSerial awaitedSerial() const { return awaitedCmd; }
    const QList<LoopCounter>& loopList() const { return loops; }
    const BatchVariables& variableTable() const { return variables; }
    // Log text gathered or on its way and not yet reported shown.
    bool isLogPending() const { return logsOut > 0 || !pendingLog.isEmpty(); }

    // Steps that send no command run one after the other within one turn of the event loop,
    // at most this many; then the next step is queued, so a Stop gets in and the stack stays
    // flat however long a loop without commands runs.
    static constexpr int stepsPerTurn = 1000;

public slots:
    // Appends the lines to the queue; starts them when no batch runs.
    void doDispatchCmds(const QStringList& cmdList);
    // Drops the queue and the remark state; loops and variables stay.
    void batchStopSlot();
    // A command's completion: runs the next line when serial is the command out and id its
    // report.
    void finishBatchExec(int id, CmdSerial serial);
    // The receiver of Log answers each text with this once it has shown it; until then the
    // texts of later steps wait.
    void logShown();

signals:
    void execNextLineSig();
    void execCmdSig(const CmdLine& cmd, bool inRem, const CmdTicket& ticket);
    void Log(const QString& msg);

private slots:
    void execNextLineSlot();

private:
    // Runs steps until a command goes out or the batch ends, at most stepsPerTurn of them;
    // then queues the next step (at most one is ever queued).
    void runSteps();
    // Runs the line at lineNo. True when the next step may follow at once; false when a
    // command went out or no batch runs any more.
    bool runStep();
    void scheduleStep();
    void becomeIdle();
    void log(const QString& text);
    // Sends what is gathered when no text is on its way, or in any case with always (before
    // a command goes out, so that its line shows before whatever the command reports).
    void sendLog(bool always);

    bool running = false;
    bool inRem = false;
    QStringList cmdQueue;
    int lineNo = 0;
    BatchVariables variables;
    QList<LoopCounter> loops;

    bool commandOut = false;
    int awaited = NoCmdReport;
    CmdSerial awaitedCmd = NoCmdSerial;
    CmdSerial lastSerial = NoCmdSerial; // of the last command sent
    quint64 stops = 0; // Stops taken
    bool stepQueued = false;
    PendingLog pendingLog;
    int logsOut = 0; // sent and not yet reported shown
};

// Registers "CmdLine", "EX_CMD_ID", "CmdTicket" and "CmdSerial" for queued signals; called once
// at start-up.
void registerBatchMetaTypes();
