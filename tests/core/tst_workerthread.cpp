/*
 * Checks WorkerThread, which puts a worker object on its own named, running thread and, when
 * destroyed or stopped, ends that thread before deleting the worker on the owner's thread. Probe
 * records in its destructor which thread it died on and whether its thread had already finished.
 * Two cases cover the destructor path and an explicit, repeatable stop() called while a slot is
 * running with more calls queued.
 */
#include "workerthread.h"

#include <QSemaphore>
#include <QTest>

#include <atomic>

namespace
{

// Records where and when it dies.
class Probe final : public QObject
{
    Q_OBJECT

public:
    // Both pointers must stay valid until the Probe is destroyed; the tests keep them on their
    // stack.
    explicit Probe(QThread** diedOn, bool* threadEndedFirst)
        : m_diedOn(diedOn)
        , m_threadEndedFirst(threadEndedFirst)
    {
    }
    ~Probe() override
    {
        *m_diedOn = QThread::currentThread();
        *m_threadEndedFirst = thread() && thread()->isFinished();
    }

    // Atomic because work() runs on the worker's thread.
    std::atomic<int> runs { 0 };

public slots:
    void work() { ++runs; }

private:
    QThread** m_diedOn;
    bool* m_threadEndedFirst;
};

} // namespace

class TestWorkerThread final : public QObject
{
    Q_OBJECT

private slots:
    void workerRunsOnItsOwnThreadAndDiesOnTheOwners()
    {
        QThread* diedOn = nullptr;
        bool threadEndedFirst = false;
        {
            // WorkerThread takes the Probe, and the name becomes its thread's objectName.
            WorkerThread owner(new Probe(&diedOn, &threadEndedFirst), QStringLiteral("probe"));
            QCOMPARE(owner.thread()->objectName(), QStringLiteral("probe"));
            QVERIFY(owner.thread()->isRunning());
            QThread* ranOn = nullptr;
            // The blocking connection waits until the lambda has run on the worker's thread; with
            // the worker on the calling thread it would deadlock.
            QMetaObject::invokeMethod(
                owner.worker(), [&] { ranOn = QThread::currentThread(); }, Qt::BlockingQueuedConnection);
            QCOMPARE(ranOn, owner.thread());
        }
        // Checked after the scope ends, once the owner is destroyed.
        QCOMPARE(diedOn, QThread::currentThread());
        QVERIFY(threadEndedFirst);
    }

    // The slot running at the teardown ends first; nothing of the worker runs after stop().
    void stopWaitsForTheRunningSlot()
    {
        QThread* diedOn = nullptr;
        bool threadEndedFirst = false;
        WorkerThread owner(new Probe(&diedOn, &threadEndedFirst));
        auto* probe = owner.workerAs<Probe>();
        QSemaphore started;
        std::atomic<bool> slotEnded { false };
        QMetaObject::invokeMethod(
            probe,
            [&] {
                // Tells the main thread the slot has begun before it sleeps.
                started.release();
                QThread::msleep(50);
                slotEnded = true;
            },
            Qt::QueuedConnection);
        // Leaves 100 calls queued behind the sleeping slot when stop() is called.
        for (int i = 0; i < 100; ++i)
            QMetaObject::invokeMethod(probe, &Probe::work, Qt::QueuedConnection);
        // Makes stop() run while the slot is still sleeping.
        started.acquire();
        owner.stop();
        // stop() returned only after the slot had finished.
        QVERIFY(slotEnded);
        QVERIFY(threadEndedFirst);
        QCOMPARE(diedOn, QThread::currentThread());
        // stop() clears both pointers, so a second stop() has nothing left to do.
        QVERIFY(!owner.worker());
        QVERIFY(!owner.thread());
        owner.stop(); // idempotent
    }
};

// Creates a QCoreApplication without GUI.
QTEST_GUILESS_MAIN(TestWorkerThread)
#include "tst_workerthread.moc"
