#include "workerthread.h"

WorkerThread::WorkerThread(QObject* worker, const QString& name)
    : m_thread(std::make_unique<QThread>())
    , m_worker(worker)
{
    // A worker with a parent cannot move, and one living elsewhere cannot be pushed from here.
    Q_ASSERT_X(worker && !worker->parent() && worker->thread() == QThread::currentThread(), "WorkerThread",
        "the worker must be parentless and live on the owner's thread");
    if (!name.isEmpty())
        m_thread->setObjectName(name);
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
}

WorkerThread::~WorkerThread()
{
    stop();
}

void WorkerThread::stop()
{
    if (!m_thread)
        return;
    Q_ASSERT_X(QThread::currentThread() != m_thread.get(), "WorkerThread::stop",
        "stop the worker from its owner's thread, never from its own");
    m_thread->quit();
    m_thread->wait();
    // The thread has ended, so no event of the worker's is being handled: deleting it here,
    // on the owner's thread, is safe, and removes whatever requests are still queued for it.
    m_worker.reset();
    m_thread.reset();
}
