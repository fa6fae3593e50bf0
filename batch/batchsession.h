#pragma once
// The batch language as the main window holds it: the interpreter on a thread of its own and
// the batch window connected to it. Destroying the session (or stop()) quits and waits for the
// thread and frees the interpreter and the window, so nothing runs on afterwards.

#include "batchctrl.h"
#include "batchdispatcher.h"
#include "workerthread.h"

#include <memory>

class BatchSession final
{
public:
    // The window is made without parent: a top-level window, not shown.
    BatchSession();
    ~BatchSession();
    BatchSession(const BatchSession&) = delete;
    BatchSession& operator=(const BatchSession&) = delete;

    // Null once stopped.
    BatchDispatcher* dispatcher() const;
    BatchCtrl* batchCtrl() const { return ctrl.get(); }

    // Hands the interpreter's commands to executor->execCmdSlot(CmdLine, bool, CmdTicket) and
    // its finishBatchExec(int, CmdSerial) signal back to the interpreter; both links are
    // queued, the two living on different threads.
    template <typename Executor> void connectExecutor(Executor* executor)
    {
        QObject::connect(dispatcher(), &BatchDispatcher::execCmdSig, executor, &Executor::execCmdSlot);
        QObject::connect(
            executor, &Executor::finishBatchExec, dispatcher(), &BatchDispatcher::finishBatchExec);
    }

    // Quits and waits for the interpreter's thread, frees the interpreter, then the window.
    // Idempotent.
    void stop();

private:
    std::unique_ptr<WorkerThread> thread;
    std::unique_ptr<BatchCtrl> ctrl;
};
