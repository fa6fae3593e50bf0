#pragma once
// One worker object on a thread of its own, with the teardown every owner needs.

#include <QObject>
#include <QPointer>
#include <QThread>

// Creates the thread, moves the worker onto it and starts it. The worker must have no parent
// and must not be deleted by anyone else. Teardown (the destructor or stop()): quit the
// thread's event loop, wait for it to end, then delete the worker on the owner's thread, so no
// slot of the worker can run while or after it is destroyed. Requests queued but not yet run
// at that point are dropped.
class WorkerThread final
{
public:
    explicit WorkerThread(QObject* worker, const QString& name = QString());
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    QThread* thread() const { return thread_; }
    QObject* worker() const { return worker_; }
    template <typename T> T* workerAs() const { return static_cast<T*>(worker_); }

    // Quits, waits and deletes the worker; idempotent.
    void stop();

private:
    QThread* thread_;
    QObject* worker_;
};
