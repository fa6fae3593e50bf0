/*
 * Owns the interpreter's thread and the batch window. Teardown first disconnects the window, then
 * ends the thread, then frees the window.
 */
#include "batchsession.h"

BatchSession::BatchSession()
    : thread(std::make_unique<WorkerThread>(new BatchDispatcher, QStringLiteral("batch")))
    , ctrl(std::make_unique<BatchCtrl>())
{
    ctrl->setBatchDispatcher(dispatcher());
}

BatchSession::~BatchSession()
{
    stop();
}

BatchDispatcher* BatchSession::dispatcher() const
{
    return thread ? thread->workerAs<BatchDispatcher>() : nullptr;
}

void BatchSession::stop()
{
    if (ctrl)
        ctrl->setBatchDispatcher(nullptr);
    thread.reset();
    ctrl.reset();
}
