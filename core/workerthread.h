#pragma once
// One worker object on a thread of its own, with the teardown every owner needs.

#include <QObject>
#include <QThread>

#include <memory>

// Creates the thread, moves the worker onto it and starts it with the inherited priority. The
// worker is taken over: it must have no parent, live on the calling thread (the owner's), and
// nobody else may delete it. Talk to it only by queued signals.
//
// Teardown rule (the destructor or stop(), on the owner's thread):
//   1. quit the thread's event loop;
//   2. wait until the thread has ended: the slot running at that moment finishes first, and
//      requests still queued may run before the loop ends or be dropped;
//   3. delete the worker on the owner's thread, where no slot of it can run any more.
// So the worker must never block on the owner's thread (no BlockingQueuedConnection towards
// it: the wait would never end), a long slot must watch a stop flag the owner sets before the
// teardown, and a worker's timers must be stopped on its own thread before it. Signals the
// worker queued to the owner before the teardown may still arrive after it: a slot reached by
// them must not touch the deleted worker unguarded (AnalyzeProc guards its answers).
class WorkerThread final
{
public:
    explicit WorkerThread(QObject* worker, const QString& name = QString());
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Null after stop().
    QThread* thread() const { return m_thread.get(); }
    QObject* worker() const { return m_worker.get(); }
    template <typename T> T* workerAs() const { return static_cast<T*>(m_worker.get()); }

    // The teardown above; idempotent.
    void stop();

private:
    std::unique_ptr<QThread> m_thread;
    std::unique_ptr<QObject> m_worker;
};
