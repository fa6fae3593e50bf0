// Loading through the main window: the panels' selections, the two loader threads, the images
// as they arrive, the end of each load and its report to the batch command that asked for it,
// stale images of a stopped load, the picture shown at the end of a load, and teardown in the
// middle of a load.

#include "../../views/viewevents.h"
#include "batchctrl.h"
#include "body.h"
#include "calibctrl.h"
#include "calibworkflow.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "cmdtickets.h"
#include "colorbar.h"
#include "configstore.h"
#include "filelistfixtures.h"
#include "globals.h"
#include "imagefixtures.h"
#include "imgdispa.h"
#include "loadends.h"
#include "loadtiff.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "tiffdata.h"
#include "tiffwriter.h"

#include "../debuglog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <thread>
#include <vector>

class TestStackLoading final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Body> body;
    int serial = 0;

    QStringList tiffs(int n, int w = 6, int h = 5)
    {
        QStringList names;
        for (int i = 0; i < n; ++i) {
            names.append(dir.filePath(QStringLiteral("img%1.tif").arg(++serial)));
            if (!writeTiffImage(names.last(), w, h, quint16(100 + i)))
                qFatal("cannot write fixture");
        }
        return names;
    }
    static QStringList names(const QList<TiffData*>& imgs)
    {
        QStringList n;
        for (const TiffData* d : imgs)
            n.append(d->fileName);
        return n;
    }
    // An energy-map file of a w x h map, every angle 0.
    QString mapFile(int w, int h)
    {
        const QString path = dir.filePath(QStringLiteral("map%1.emp").arg(++serial));
        QByteArray text = "###PMKT\n"
                          "Std Edge Energy [eV]    : 8979\n"
                          "Spacing [nm]            : 3.1355316\n"
                          "Width [pix]             : "
            + QByteArray::number(w) + "\nHeight [pix]            : " + QByteArray::number(h)
            + "\n##-----------------\n";
        for (int y = 0; y < h; ++y)
            text += QByteArray("0 ").repeated(w) + "\n";
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write fixture");
        return path;
    }
    static QSize sizeOf(const StackLoading& s) { return QSize(s.geometry().w, s.geometry().h); }
    // n files of w x h samples, each image its own picture: a ramp shifted by the file number.
    QStringList distinctTiffs(int n, int w, int h)
    {
        QStringList names;
        std::vector<quint16> samples(size_t(w) * h);
        for (int i = 0; i < n; ++i) {
            for (size_t k = 0; k < samples.size(); ++k)
                samples[k] = quint16((k * 7 + size_t(i) * 131) % 1000);
            names.append(dir.filePath(QStringLiteral("ramp%1.tif").arg(++serial)));
            if (!TiffWriter().write(names.last(), unsigned(w), h, samples.data()))
                qFatal("cannot write fixture");
        }
        return names;
    }
    static QList<double> energies(const QList<TiffData*>& imgs)
    {
        QList<double> e;
        for (const TiffData* d : imgs)
            e.append(d->energy);
        return e;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A Stop logs on the batch thread; QtTest's logger must not meet it as a row starts.
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.batch.debug=false"));
        setCommandTablesInit(&initExCmdTables); // the batch lines some tests send
    }
    void init() { body = bodyWithNumberedEnergies(); }
    void cleanup() { body.reset(); }

    void wiring()
    {
        QCOMPARE(body->SelectI1Files->Select->text(), QStringLiteral("I1 Data"));
        QCOMPARE(body->SelectI0Files->Select->text(), QStringLiteral("I0 Data"));
        QCOMPARE(body->SelectI0Files->eofSetup->windowTitle(), QStringLiteral("I0 Data"));
        QVERIFY(body->stackLoading->i1LoadThread()->isRunning());
        QVERIFY(body->stackLoading->i0LoadThread()->isRunning());
        QCOMPARE(body->stackLoading->i1Loader()->thread(), body->stackLoading->i1LoadThread());
        QVERIFY(body->stackLoading->i0LoadThread() != body->stackLoading->i1LoadThread());
        for (const char* name : { "ErrPoints*", "TiffData*", "EX_CMD_ID" })
            QVERIFY2(QMetaType::fromName(name).isValid(), name);
        QVERIFY(body->i1Imgs.isEmpty());
        QCOMPARE(body->imgW, -1);
    }

    // The road of a selection, or of a batch command's load: request, images with colour bar
    // and energy, the file list, the stack's size; for the command its report before the end of
    // the load, none for the selection.
    void selectionLoadsTheStack_data()
    {
        QTest::addColumn<bool>("showLatest");
        QTest::addColumn<bool>("fromBatch");
        QTest::newRow("show latest") << true << false;
        QTest::newRow("silently") << false << false;
        QTest::newRow("batch command") << true << true;
    }
    void selectionLoadsTheStack()
    {
        QFETCH(bool, showLatest);
        QFETCH(bool, fromBatch);
        SelectDataFiles* panel = body->SelectI1Files;
        panel->setShowLatest(showLatest);
        panel->setSkip(2);
        panel->setCutF(1);
        const QStringList files = tiffs(8, 7, 3);
        QStringList expTimeAtRelay;
        QSignalSpy done(body.get(), &Body::finishBatchExec);
        connect(
            body.get(), &Body::finishBatchExec, this, [&] { expTimeAtRelay.append(panel->ExpTime->text()); });
        const LoadEnds ends(*body->stackLoading, true);
        if (fromBatch)
            body->execCmdSlot(CmdLine(QStringLiteral("load_I1_files new ") + files.join(u' ')), false,
                nextTicket(body->batchReports));
        else
            emit panel->fileDialog->filesSelected(files);
        QVERIFY(ends.waitFor(1));
        QTest::qWait(50);
        QCOMPARE(ends.count(), 1);
        if (fromBatch) {
            QCOMPARE(done.size(), 1);
            QCOMPARE(done.at(0).at(0).toInt(), int(EX_LOAD_I1_FILES));
            QCOMPARE(done.at(0).at(1).toULongLong(), lastTicketSerial());
            QCOMPARE(expTimeAtRelay, QStringList { QStringLiteral("50") }); // the end of the load ran after
        } else {
            QCOMPARE(done.size(), 0);
        }

        QCOMPARE(names(body->i1Imgs), (QStringList { files[1], files[3], files[5], files[7] }));
        QCOMPARE(energies(body->i1Imgs), (QList<double> { 8001, 8003, 8005, 8007 }));
        for (const TiffData* d : std::as_const(body->i1Imgs))
            QCOMPARE(d->colorBar, static_cast<ColorMapping*>(body->CBar));
        QCOMPARE(panel->Selected->count(), 4);
        QCOMPARE(panel->Count->text(), QStringLiteral("4"));
        QCOMPARE(panel->Selected->itemData(3).toDouble(), 8007.0);
        QCOMPARE(panel->Selected->currentIndex(), 3);
        QCOMPARE(body->imgW, 7);
        QCOMPARE(body->imgH, 3);
        QCOMPARE(body->SeekBar->maximum(), 3);
        QCOMPARE(panel->ExpTime->text(), QStringLiteral("100"));
        QCOMPARE(panel->ExpTime->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
        QVERIFY(body->i0Imgs.isEmpty());
    }

    void exposureTimesAreChecked()
    {
        QStringList files;
        for (const char* t : { "100 ms", "100 ms", "100.0001 ms" }) {
            files.append(dir.filePath(QStringLiteral("exp%1.img").arg(++serial)));
            QVERIFY(writeRawImage(files.last(), 4, 4, 10, QByteArray("ExposureTime=") + t));
        }
        const LoadEnds ends(*body->stackLoading, false);
        body->readI0Files(files, true);
        QVERIFY(ends.waitFor(1));
        QCOMPARE(body->i0Imgs.size(), 3);
        QCOMPARE(body->SelectI0Files->ExpTime->text(), QStringLiteral("100"));
        QCOMPARE(body->SelectI0Files->ExpTime->styleSheet(),
            QStringLiteral("background-color: rgb(255, 192, 192);"));
        QCOMPARE(body->imgW, -1); // the I0 stack sets no image size
    }

    // The image size has one writer, the loading: a map file read (with its size checked)
    // while no image is loaded hands its size over, and the first image of a stack loaded
    // later replaces it; a map of another size is then refused and the size stays.
    void mapFileSizesAnEmptyStack()
    {
        const StackLoading& loading = *body->stackLoading;
        QSignalSpy done(body.get(), &Body::finishBatchExec);
        const LoadEnds ends(loading, true);
        const QString map = mapFile(8, 6);
        body->loadEMap(map); // size not checked: taken from nowhere
        QCOMPARE(sizeOf(loading), QSize(-1, -1));
        body->calibration->panel()->CheckSize->setChecked(true);
        body->loadEMap(map);
        QCOMPARE(sizeOf(loading), QSize(8, 6));
        QCOMPARE(body->imgW, 8);
        QCOMPARE(body->imgH, 6);
        QCOMPARE(body->eShiftMap.area.w, 8);

        body->readI1Files(tiffs(2, 7, 3), true);
        QVERIFY(ends.waitFor(1));
        QCOMPARE(sizeOf(loading), QSize(7, 3));
        QCOMPARE(body->imgW, 7);

        EMPHeader header;
        body->loadMap(map, body->calibration->eShiftMap, header);
        QVERIFY(!header.valid); // refused
        QCOMPARE(sizeOf(loading), QSize(7, 3));
        QCOMPARE(done.size(), 0); // the window's own work moves no batch on

        // Offered directly while images are loaded, a size is refused with a warning.
        const TestLog::Capture log;
        body->stackLoading->adoptImageSize(8, 6);
        QCOMPARE(sizeOf(loading), QSize(7, 3));
        QCOMPARE(log.messages(QtWarningMsg).size(), 1);
    }

    // An unreadable file: one image fewer, the others keep their numbers and energies.
    void unreadableFileAndAdd()
    {
        QStringList files = tiffs(4);
        QVERIFY(writeBytesFile(files[1], "no image"));
        const LoadEnds ends(*body->stackLoading, true);
        body->readI1Files(files, true);
        QVERIFY(ends.waitFor(1));
        QCOMPARE(energies(body->i1Imgs), (QList<double> { 8000, 8002, 8003 }));
        QCOMPARE(body->SelectI1Files->Count->text(), QStringLiteral("3"));
        for (int i = 0; i < body->SelectI1Files->Selected->count(); ++i)
            QVERIFY(body->SelectI1Files->Selected->itemText(i) != files[1]);

        // "Add": behind the first, numbered from its own list.
        const QStringList more = tiffs(2);
        body->readI1Files(more, false);
        QVERIFY(ends.waitFor(2));
        QCOMPARE(energies(body->i1Imgs), (QList<double> { 8000, 8002, 8003, 8000, 8001 }));
        QCOMPARE(body->SeekBar->maximum(), 4);

        // Nothing to read still completes once.
        body->SelectI1Files->setCutF(5);
        body->readI1Files(more, false);
        QVERIFY(ends.waitFor(3));
        QCOMPARE(body->i1Imgs.size(), 5);

        body->SelectI1Files->Clear->click();
        QVERIFY(body->i1Imgs.isEmpty());
        QCOMPARE(body->SelectI1Files->Count->text(), QStringLiteral("0"));
        QTest::qWait(50);
        QCOMPARE(ends.count(), 3); // a clear ends no load of its own
    }

    // A new selection while a load runs: no image of the old selection joins the new stack,
    // and only the new load completes.
    void newSelectionMidLoad()
    {
        const QStringList old = tiffs(3);
        HeldFile held(dir.filePath(QStringLiteral("held%1.tif").arg(++serial)));
        QVERIFY(held.isValid());
        const LoadEnds ends(*body->stackLoading, true);
        body->readI1Files(
            { old[0], dir.filePath(QStringLiteral("held%1.tif").arg(serial)), old[1], old[2] }, true);
        QVERIFY(held.waitForReader());
        QVERIFY(QTest::qWaitFor([&] { return body->i1Imgs.size() == 1; }, 20000));
        const int oldLoad = body->stackLoading->i1LoadNumber();

        const QStringList fresh = tiffs(2);
        body->readI1Files(fresh, true);
        QVERIFY(body->i1Imgs.isEmpty());
        QVERIFY(body->dispA->tiffData == nullptr);
        // An image the stopped loader sent before the stop, arriving now.
        auto* late = new TiffData;
        late->fileName = old[0];
        body->stackLoading->loadedI1(late, 0, 4, oldLoad);
        QVERIFY(body->i1Imgs.isEmpty());
        held.release();

        QVERIFY(ends.waitFor(1));
        QTest::qWait(50);
        QCOMPARE(ends.count(), 1);
        QCOMPARE(names(body->i1Imgs), fresh);
        QCOMPARE(energies(body->i1Imgs), (QList<double> { 8000, 8001 }));
        QCOMPARE(body->SelectI1Files->Count->text(), QStringLiteral("2"));
    }

    // Each request completes on its own, in order, and reports to the batch command that asked
    // for it, whatever happened meanwhile; a load the window asked for reports to none. A request
    // a new selection abandons reports then. The interpreter, not this window, decides that a
    // report to a stopped batch's command is stale. The first load waits on a held file, so it
    // is still going when the batch moves on.
    void reportsPerCall_data()
    {
        QTest::addColumn<bool>("fromBatch"); // who asks for the held I1 load
        QTest::addColumn<QString>("meanwhile"); // the batch window's Stop, another command, or nothing
        QTest::addColumn<QString>("then"); // a load sent next (%1: a fresh file), or nothing
        QTest::addColumn<QStringList>("expectedReports"); // "<id> <first|then>": id, to which request
        const QString none;
        const QString stop = QStringLiteral("Stop");
        const QString command = QStringLiteral("command");
        const QString addI1 = QStringLiteral("load_I1_files x %1");
        const QString newI0 = QStringLiteral("load_I0_files new %1");
        const QString window = QStringLiteral("window"); // a new I1 selection in the window
        const QStringList first { QStringLiteral("4 first") };
        QTest::newRow("window load") << false << none << none << QStringList();
        QTest::newRow("batch load") << true << none << none << first;
        QTest::newRow("window load, batch stopped") << false << stop << none << QStringList();
        QTest::newRow("window load, another command") << false << command << none << QStringList();
        QTest::newRow("batch stopped") << true << stop << none << first;
        QTest::newRow("another command") << true << command << none << first;
        QTest::newRow("another load behind it")
            << true << none << addI1 << (first + QStringList { QStringLiteral("4 then") });
        QTest::newRow("batch stopped, an I0 load")
            << true << stop << newI0 << QStringList { QStringLiteral("5 then"), QStringLiteral("4 first") };
        QTest::newRow("window load, a batch load behind it")
            << false << none << addI1 << QStringList { QStringLiteral("4 then") };
        QTest::newRow("batch load, replaced by a selection") << true << none << window << first;
    }
    void reportsPerCall()
    {
        QFETCH(bool, fromBatch);
        QFETCH(QString, meanwhile);
        QFETCH(QString, then);
        QFETCH(QStringList, expectedReports);
        const QString heldName = dir.filePath(QStringLiteral("held%1.tif").arg(++serial));
        HeldFile held(heldName);
        QVERIFY(held.isValid());
        const QStringList files = QStringList { heldName } + tiffs(1);
        QSignalSpy done(body.get(), &Body::finishBatchExec);
        const auto exec = [this](const QString& line) {
            body->execCmdSlot(CmdLine(line), false, nextTicket(body->batchReports));
            return lastTicketSerial();
        };
        const CmdSerial firstSerial
            = fromBatch ? exec(QStringLiteral("load_I1_files new ") + files.join(u' ')) : NoCmdSerial;
        if (!fromBatch)
            body->readI1Files(files, true);
        QVERIFY(held.waitForReader());
        if (meanwhile == QLatin1String("Stop"))
            body->batchCtrl->Stop->click();
        else if (meanwhile == QLatin1String("command"))
            exec(QStringLiteral("seek_image 0"));
        const QString window = QStringLiteral("window");
        CmdSerial thenSerial = NoCmdSerial;
        const LoadEnds i0Ends(*body->stackLoading, false);
        if (then == window)
            body->readI1Files(tiffs(1), true);
        else if (!then.isEmpty())
            thenSerial = exec(then.arg(tiffs(1).constFirst()));
        // An I0 load runs beside the held one: its end comes first.
        if (then.startsWith(QLatin1String("load_I0")))
            QVERIFY(i0Ends.waitFor(1));
        held.release();
        // The held file reads as empty: one image of the first load, one of the next.
        const qsizetype images = then.isEmpty() ? 1 : then == window ? 1 : 2;
        QTRY_COMPARE_WITH_TIMEOUT(body->i1Imgs.size() + body->i0Imgs.size(), images, 20000);
        QTest::qWait(300); // the completions after the last image
        QStringList loadReports;
        for (const QList<QVariant>& r : std::as_const(done)) {
            const int id = r.at(0).toInt();
            const CmdSerial to = r.at(1).toULongLong();
            if (id == EX_LOAD_I1_FILES || id == EX_LOAD_I0_FILES)
                loadReports.append(
                    QStringLiteral("%1 %2").arg(id).arg(to == firstSerial ? QStringLiteral("first")
                            : to == thenSerial                            ? QStringLiteral("then")
                                                                          : QStringLiteral("?")));
        }
        QCOMPARE(loadReports, expectedReports);
    }

    // With ShowLatest the view skips pictures replaced before a screen refresh, yet the window
    // shows the last image of the load once the load is over, drawn as a paint of that image
    // draws it.
    void showLatestEndsOnTheLastImage()
    {
        body->resize(900, 700);
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        ImgDispA* view = body->dispA;
        QList<const TiffData*> painted;
        PaintWatch paints(view, [&] { painted.append(view->tiffData); });
        const LoadEnds ends(*body->stackLoading, true);
        body->readI1Files(distinctTiffs(40, 64, 48), true);
        QVERIFY(ends.waitFor(1));
        QCOMPARE(body->i1Imgs.size(), 40);
        const TiffData* last = body->i1Imgs.constLast();
        QTRY_VERIFY(!painted.isEmpty() && painted.constLast() == last);
        QVERIFY(painted.size() < 40);

        // The window's own pixels against a fresh paint of the view, then against the image
        // before the last, which must look different for the comparison to mean anything.
        const QImage shown = shownPixels(view);
        QVERIFY(!shown.isNull());
        paints.stop();
        QCOMPARE(shown, freshPixels(view));
        view->setTiffData(body->i1Imgs.at(38));
        QVERIFY(shown != freshPixels(view));
    }

    // Closing the window while a file is being read and an image waits in the event queue:
    // the threads end first, the waiting image is deleted with the rest.
    void teardownMidLoad()
    {
        QStringList files = tiffs(1);
        const QString heldName = dir.filePath(QStringLiteral("held%1.tif").arg(++serial));
        HeldFile held(heldName);
        QVERIFY(held.isValid());
        files.append(heldName);
        files += tiffs(20);
        body->readI1Files(files, true);
        body->readI0Files(tiffs(30), true);
        // No event of this thread is handled from here on: the first image stays queued.
        QVERIFY(held.waitForReader());
        std::thread releaser([&held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            held.release();
        });
        body->close();
        body.reset();
        releaser.join();
    }
};

QTEST_MAIN(TestStackLoading)
#include "tst_stackloading.moc"
