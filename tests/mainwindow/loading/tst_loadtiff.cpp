/*
 * Tests the TIFF loader in two ways: first its index arithmetic (indicesToRead, readRange) as
 * plain functions, then as a worker handed to a WorkerThread and driven by a Requester's loadFiles
 * signal. Each test's init builds a fresh loader, connects it, and records every loaded image and
 * every finishLoadFiles in the order they reach the test thread. A process-wide message handler
 * gathers log text from all threads, so tests can count how often a file is named. Cleanup stops
 * the loader and drops the thread, then drains queued calls. HeldFile blocks a read in progress,
 * so a test can stop the loader or tear it down mid-load.
 */
#include "errpoints.h"
#include "imagefixtures.h"
#include "loadtiff.h"
#include "tiffdata.h"
#include "tiffwriter.h"
#include "workerthread.h"

#include "../debuglog.h"

#include <QDir>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

namespace
{

// Guards messages, because the handler runs on whichever thread logs, including the loader thread
// while the test thread reads.
QMutex messagesMutex;
QStringList messages; // every message of any thread while a test collects them
QtMessageHandler previousHandler = nullptr;

// Appends under the lock and releases it before forwarding, so the previous handler never runs
// while the mutex is held; forwarding keeps the usual output.
void collectMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        QMutexLocker lock(&messagesMutex);
        messages.append(text);
    }
    previousHandler(type, context, text);
}

// Returns the collected lines and empties the list in one locked step; init calls it to drop what
// earlier tests logged.
QStringList takeMessages()
{
    QMutexLocker lock(&messagesMutex);
    return std::exchange(messages, {});
}

// Counts lines that contain the text, not occurrences: a line naming a file twice counts once.
int countMentions(const QStringList& lines, const QString& what)
{
    int n = 0;
    for (const QString& l : lines)
        n += l.contains(what) ? 1 : 0;
    return n;
}

} // namespace

// Sends requests the way the main window does: queued signals towards the loader thread.
class Requester final : public QObject
{
    Q_OBJECT

signals:
    // Mirrors LoadTiff::loadTiffs argument for argument; loadNo tells the loader which load the
    // request belongs to.
    void loadFiles(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
        ErrPoints* errPs, EX_CMD_ID id, int loadNo);
};

class TestLoadTiff final : public QObject
{
    Q_OBJECT

    struct Arrival {
        // Copied out of the delivered image before the slot deletes it; pixel11 is the sample at
        // (1, 1), width tells the fixtures' formats apart.
        QString name;
        int fNo;
        int total;
        int loadNo;
        int width;
        double pixel11;
    };

    // One directory for the whole case, so each test uses its own file stems to avoid clashing
    // with earlier fixtures.
    QTemporaryDir dir;
    std::unique_ptr<WorkerThread> worker;
    LoadTiff* loader = nullptr;
    Requester requester;
    // Both lists are appended only by the lambdas connected in init, on the test thread, so they
    // change only while the event loop runs.
    QList<Arrival> arrivals;
    QList<QPair<EX_CMD_ID, int>> finishes;

    QString path(const QString& name) const { return dir.filePath(name); }
    // Writes n 4 x 3 TIFFs named stem0.tif to stem(n-1).tif with sample value 100 + i; a failed
    // write aborts the run.
    QStringList tiffs(const QString& stem, int n)
    {
        QStringList names;
        for (int i = 0; i < n; ++i) {
            names.append(path(QStringLiteral("%1%2.tif").arg(stem).arg(i)));
            if (!writeTiffImage(names.last(), 4, 3, quint16(100 + i)))
                qFatal("cannot write fixture");
        }
        return names;
    }
    // A negative loadNo takes the loader's current number at send time, so a request sent just
    // before a stop carries the old number.
    void send(const QStringList& files, int skip = 1, int cutFirst = 0, int cutLast = 0,
        bool ignoreLive = true, ErrPoints* errPs = &theErrPoints, EX_CMD_ID id = EX_LOAD_I1_FILES,
        int loadNo = -1)
    {
        emit requester.loadFiles(files, ignoreLive, skip, cutFirst, cutLast, errPs, id,
            loadNo < 0 ? loader->loadNumber() : loadNo);
    }
    // qWaitFor pumps events, which is what lets queued signals from the loader thread reach the
    // recording lambdas; gives up after 20 s.
    bool waitForFinishes(int n)
    {
        return QTest::qWaitFor([&] { return finishes.size() >= n; }, 20000);
    }
    QStringList arrivedNames() const
    {
        QStringList names;
        for (const Arrival& a : arrivals)
            names.append(QFileInfo(a.name).fileName());
        return names;
    }

private slots:
    void initTestCase()
    {
        // Turned on before the handler is installed, so the debug lines the checks count are both
        // emitted and collected.
        TestLog::enableApplicationDebug(); // some checks read debug lines
        QVERIFY(dir.isValid());
        registerLoaderMetaTypes();
        // Kept so collectMessage can forward and cleanupTestCase can put it back.
        previousHandler = qInstallMessageHandler(collectMessage);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void init()
    {
        loader = new LoadTiff;
        worker = std::make_unique<WorkerThread>(loader, QStringLiteral("loader"));
        connect(&requester, &Requester::loadFiles, loader, &LoadTiff::loadTiffs);
        // The test takes ownership of each delivered image and deletes it once the fields are
        // copied.
        connect(loader, &LoadTiff::loaded, this, [this](TiffData* d, int fNo, int total, int no) {
            arrivals.append({ d->fileName, fNo, total, no, d->width, d->pixel(1, 1) });
            delete d;
        });
        connect(loader, &LoadTiff::finishLoadFiles, this,
            [this](EX_CMD_ID id, int no) { finishes.append(qMakePair(id, no)); });
        arrivals.clear();
        finishes.clear();
        // Discards messages logged before this test.
        takeMessages();
    }
    void cleanup()
    {
        // Stop comes before the thread is dropped, so a running load ends without reading the rest
        // of its queue.
        loader->stop();
        worker.reset();
        // Images still travelling towards this object are delivered (and deleted) now.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        loader = nullptr;
    }

    void indices_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("cutFirst");
        QTest::addColumn<int>("cutLast");
        QTest::addColumn<QList<int>>("expected");
        // Worked row: 10 files, cut 1 first and 2 last leaves indices 1 to 7; stepping by 2 gives
        // 1, 3, 5, 7.
        QTest::newRow("skip 2, cut 1 and 2 of 10") << 10 << 2 << 1 << 2 << QList<int> { 1, 3, 5, 7 };
        QTest::newRow("cut first 3 of 3") << 3 << 1 << 3 << 0 << QList<int> {};
        QTest::newRow("cut first 3 of 2") << 2 << 1 << 3 << 0 << QList<int> {};
        // Cuts that together overrun the list still keep the files after the first cut, as long as
        // that cut leaves any: here index 2 only.
        QTest::newRow("cuts past the end: first file only") << 4 << 1 << 2 << 5 << QList<int> { 2 };
        QTest::newRow("empty list") << 0 << 1 << 0 << 0 << QList<int> {};
        QTest::newRow("every file") << 3 << 1 << 0 << 0 << QList<int> { 0, 1, 2 };
        QTest::newRow("skip 0 reads as 1") << 3 << 0 << 0 << 0 << QList<int> { 0, 1, 2 };
        QTest::newRow("negative skip reads as 1") << 3 << -3 << 0 << 0 << QList<int> { 0, 1, 2 };
        QTest::newRow("negative cuts read as 0") << 3 << 1 << -2 << -5 << QList<int> { 0, 1, 2 };
        // A skip of INT_MAX steps past the end after the first kept index, with no overflow into
        // further indices.
        QTest::newRow("largest skip") << 5 << INT_MAX << 1 << 0 << QList<int> { 1 };
        QTest::newRow("largest cut first") << 5 << 1 << INT_MAX << 0 << QList<int> {};
        QTest::newRow("largest cut last") << 5 << 1 << 0 << INT_MAX << QList<int> { 0 };
        QTest::newRow("skip 3 to the last index") << 7 << 3 << 0 << 0 << QList<int> { 0, 3, 6 };
    }
    void indices()
    {
        QFETCH(int, count);
        QFETCH(int, skip);
        QFETCH(int, cutFirst);
        QFETCH(int, cutLast);
        QFETCH(QList<int>, expected);
        QCOMPARE(indicesToRead(count, skip, cutFirst, cutLast), expected);
        // readRange must be empty exactly when the index list is.
        QCOMPARE(readRange(count, skip, cutFirst, cutLast).isEmpty(), expected.isEmpty());
    }

    // The loader thread reads the formats, skips what it must and completes once.
    void loadsEveryFormatAndSkipsWhatItMust_data()
    {
        QTest::addColumn<bool>("ignoreLive");
        QTest::newRow("ignore Live") << true;
        QTest::newRow("read Live") << false;
    }
    void loadsEveryFormatAndSkipsWhatItMust()
    {
        QFETCH(bool, ignoreLive);
        // "Liver" is a directory name containing Live; with Live ignored, its file is skipped too,
        // while lowercase scanlive_001.tif is still read.
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Liver")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("測定データ")));
        const QStringList files = {
            path(QStringLiteral("a.tif")),
            path(QStringLiteral("b.img")),
            path(QStringLiteral("c.dat")),
            path(QStringLiteral("broken.tif")),
            path(QStringLiteral("missing.tif")),
            path(QStringLiteral("scanLive_001.tif")),
            path(QStringLiteral("Liver/d.tif")),
            path(QStringLiteral("scanlive_001.tif")),
            path(QStringLiteral("測定データ/画像.tif")),
        };
        // Each readable file gets its own width, 5 to 9, so an arrival shows which file and format
        // it came from.
        QVERIFY(writeTiffImage(files[0], 5, 4, 100));
        QVERIFY(writeRawImage(files[1], 6, 4, 200));
        QVERIFY(writeTextImage(files[2], 7, 4, 300));
        QVERIFY(writeBytesFile(files[3], QByteArray("this is no image at all")));
        QVERIFY(writeTiffImage(files[5], 4, 4, 1));
        QVERIFY(writeTiffImage(files[6], 4, 4, 1));
        QVERIFY(writeTiffImage(files[7], 8, 4, 400));
        QVERIFY(writeTiffImage(files[8], 9, 4, 500));

        // A fresh loader starts at load number 0, which every arrival and the finish must carry.
        send(files, 1, 0, 0, ignoreLive, &theErrPoints, EX_LOAD_I0_FILES);
        QVERIFY(waitForFinishes(1));
        // A short wait catches any extra finish or late image arriving after the first finish.
        QTest::qWait(20);
        QCOMPARE(finishes, (QList<QPair<EX_CMD_ID, int>> { { EX_LOAD_I0_FILES, 0 } }));

        // Indices 3 (not an image) and 4 (absent) never arrive; with Live ignored, 5 and 6 are
        // dropped as well.
        QList<int> expected = { 0, 1, 2, 5, 6, 7, 8 };
        if (ignoreLive)
            expected = { 0, 1, 2, 7, 8 };
        QList<int> got;
        for (const Arrival& a : std::as_const(arrivals)) {
            got.append(a.fNo);
            QCOMPARE(a.total, 9);
            QCOMPARE(a.name, files.at(a.fNo));
            QCOMPARE(a.loadNo, 0);
        }
        QCOMPARE(got, expected);
        QCOMPARE(arrivals.constFirst().width, 5);
        QCOMPARE(arrivals.at(1).width, 6);
        QCOMPARE(arrivals.at(2).width, 7);
        QCOMPARE(arrivals.constLast().width, 9);
        QCOMPARE(arrivals.constLast().pixel11, 500.0);

        const QStringList lines = takeMessages();
        // Each unreadable file is named once, by the reader, with its reason.
        QCOMPARE(countMentions(lines, QStringLiteral("broken.tif")), 1);
        QCOMPARE(countMentions(lines, QStringLiteral("missing.tif")), 1);
        // Two lines, one per skipped Live file, only when Live is ignored.
        QCOMPARE(countMentions(lines, QStringLiteral("ignoe")), ignoreLive ? 2 : 0);
        if (ignoreLive) {
            QCOMPARE(countMentions(lines, QStringLiteral("scanLive_001.tif")), 1);
            QCOMPARE(countMentions(lines, QStringLiteral("Liver")), 1);
        }
    }

    // The request's mask repairs the images read with it.
    void requestMaskRepairsImages()
    {
        const QString name = path(QStringLiteral("hot.tif"));
        // 5 x 5 samples of 100 with one hot sample at (1, 1), index 1 * 5 + 1 = 6.
        QList<quint16> samples(5 * 5, 100);
        samples[1 * 5 + 1] = 60000;
        QVERIFY(TiffWriter().write(name, 5, 5, samples.constData()));
        ErrPoints mask;
        mask.setPoints({ QPoint(1, 1) });
        mask.setUse(true);
        // Same file twice: the first request's mask flags (1, 1) and repairs it to 100, the second
        // has no mask and keeps 60000, so the mask travels with each request.
        send({ name }, 1, 0, 0, true, &mask);
        send({ name }, 1, 0, 0, true, nullptr);
        QVERIFY(waitForFinishes(2));
        QCOMPARE(arrivals.size(), 2);
        QCOMPARE(arrivals.at(0).pixel11, 100.0);
        QCOMPARE(arrivals.at(1).pixel11, 60000.0);
    }

    void skipAndCutsReachTheLoader()
    {
        // With skip 2 and cuts 1 and 2, total stays 10: it counts the whole list, not the files
        // read.
        const QStringList files = tiffs(QStringLiteral("s"), 10);
        send(files, 2, 1, 2);
        QVERIFY(waitForFinishes(1));
        QCOMPARE(arrivedNames(),
            QStringList({ QStringLiteral("s1.tif"), QStringLiteral("s3.tif"), QStringLiteral("s5.tif"),
                QStringLiteral("s7.tif") }));
        for (const Arrival& a : std::as_const(arrivals))
            QCOMPARE(a.total, 10);
    }

    // Nothing to read still completes, each request with its own id, in order.
    void requestsWithNothingToReadComplete()
    {
        const QStringList three = tiffs(QStringLiteral("n"), 3);
        // Three of the five requests read nothing: an empty list, cut 3 of 3, and cut 3 of 2; only
        // the fourth yields images.
        send({}, 1, 0, 0, true, &theErrPoints, EX_LOAD_I0_FILES);
        send(three, 1, 3, 0, true, &theErrPoints, EX_LOAD_I1_FILES);
        send(three.mid(0, 2), 1, 3, 0, true, &theErrPoints, EX_LOAD_I0_FILES);
        send(three, 1, 0, 0, true, &theErrPoints, EX_LOAD_I1_FILES);
        send({}, 1, 0, 0, true, &theErrPoints, EX_LOAD_I0_FILES);
        QVERIFY(waitForFinishes(5));
        QTest::qWait(20);
        QCOMPARE(finishes.size(), 5);
        const QList<EX_CMD_ID> ids
            = { EX_LOAD_I0_FILES, EX_LOAD_I1_FILES, EX_LOAD_I0_FILES, EX_LOAD_I1_FILES, EX_LOAD_I0_FILES };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(finishes.at(i).first, ids.at(i));
        QCOMPARE(arrivals.size(), 3);
        QVERIFY(!loader->isBusy());
    }

    // A stop made while a file is being read: no image of the abandoned load after it, a
    // request sent before the stop is dropped, only the new load completes.
    void stopAbandonsTheLoadAndOlderRequests()
    {
        const QStringList before = tiffs(QStringLiteral("old"), 4);
        // The reader blocks on held.tif until release, keeping the first load busy.
        HeldFile held(path(QStringLiteral("held.tif")));
        QVERIFY(held.isValid());
        const QStringList first = { before[0], path(QStringLiteral("held.tif")), before[1], before[2] };
        send(first);
        // old0.tif comes back before the reader reaches the held file.
        QVERIFY(QTest::qWaitFor([&] { return arrivals.size() == 1; }, 20000));
        QVERIFY(held.waitForReader());
        QVERIFY(loader->isBusy());

        send({ before[3] }); // still carries the number of the load about to be stopped
        // The stop takes effect at once: the loader is idle and its number moves from 0 to 1.
        loader->stop();
        QVERIFY(!loader->isBusy());
        QCOMPARE(loader->loadNumber(), 1);
        const QStringList after = tiffs(QStringLiteral("new"), 2);
        send(after);
        // Released only after the new request is queued; the abandoned read then ends without
        // delivering anything.
        held.release();

        QVERIFY(waitForFinishes(1));
        QTest::qWait(50);
        QCOMPARE(finishes, (QList<QPair<EX_CMD_ID, int>> { { EX_LOAD_I1_FILES, 1 } }));
        QCOMPARE(arrivedNames(),
            QStringList(
                { QStringLiteral("old0.tif"), QStringLiteral("new0.tif"), QStringLiteral("new1.tif") }));
        QCOMPARE(arrivals.at(0).loadNo, 0);
        QCOMPARE(arrivals.at(1).loadNo, 1);
        QCOMPARE(arrivals.at(2).loadNo, 1);
    }

    // A stop while idle is honoured by the next request without losing it.
    void stopWhileIdleKeepsTheNextRequest()
    {
        // Each stop raises the number, even while idle: 0 becomes 2, and the next request carries
        // 2.
        loader->stop();
        loader->stop();
        QCOMPARE(loader->loadNumber(), 2);
        send(tiffs(QStringLiteral("i"), 2));
        QVERIFY(waitForFinishes(1));
        QCOMPARE(arrivals.size(), 2);
        QCOMPARE(finishes.constFirst().second, 2);
    }

    // Teardown while a file is being read: the stop lets the thread end without reading the
    // rest of the queue.
    void teardownWhileReading()
    {
        QStringList files = tiffs(QStringLiteral("t"), 1);
        HeldFile held(path(QStringLiteral("held2.tif")));
        QVERIFY(held.isValid());
        files.append(path(QStringLiteral("held2.tif")));
        // Fifty files behind the held one, so reading on after the stop would show up as arrivals
        // or a finish.
        files += tiffs(QStringLiteral("u"), 50);
        send(files);
        QVERIFY(held.waitForReader());
        loader->stop();
        held.release();
        worker.reset();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        // Only t0.tif, read before the held file, may have arrived.
        QVERIFY(arrivals.size() <= 1);
        QVERIFY(finishes.isEmpty());
        loader = new LoadTiff; // cleanup stops this one
        worker = std::make_unique<WorkerThread>(loader);
    }
};

// The loader tests need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLoadTiff)
#include "tst_loadtiff.moc"
