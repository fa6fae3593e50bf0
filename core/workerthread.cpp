#include "workerthread.h"

WorkerThread::WorkerThread(QObject* worker, const QString& name)
    : thread_(new QThread)
    , worker_(worker)
{
    if (!name.isEmpty())
        thread_->setObjectName(name);
    worker_->moveToThread(thread_);
    thread_->start();
}

WorkerThread::~WorkerThread()
{
    stop();
}

void WorkerThread::stop()
{
    if (!thread_)
        return;
    thread_->quit();
    thread_->wait();
    // The thread has ended, so no event of the worker's is being handled: deleting it here,
    // on the owner's thread, is safe.
    delete worker_;
    worker_ = nullptr;
    delete thread_;
    thread_ = nullptr;
}
