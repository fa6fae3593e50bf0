// Batch files run end to end: the batch window loads the file, the interpreter works through it
// on its own thread and the main window carries each command out, offscreen. The stack is a set
// of 16 x 16 TIFF files whose absorption edge moves along x; the files the batch writes are read
// back and checked against the edge the fixture placed.

#include "analysis2dworkflow.h"
#include "analyzed2dres.h"
#include "analyzeproc.h"
#include "analyzer.h"
#include "batchctrl.h"
#include "batchdispatcher.h"
#include "body.h"
#include "calibworkflow.h"
#include "cmdtables.h"
#include "configstore.h"
#include "empheader.h"
#include "globals.h"
#include "imagefixtures.h"
#include "loadtiff.h"
#include "stackloading.h"
#include "tcpreceiver.h"
#include "tiffdata.h"
#include "tiffwriter.h"
#include "xafsspectrum.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace
{

constexpr int Side = 16;
constexpr int Energies = 40;
constexpr double E0 = 8960; // energy of the first image, 1 eV apart
constexpr double StdEdge = 8980; // edge of the calibration standard
constexpr int Timeout = 120000;

// The edge lies half an eV further up with every column.
double edgeAt(int x)
{
    return 8978 + 0.5 * x;
}

// A wider stack, 80 x 66: a run over all of it at bin 0 is still going when the next batch
// comes.
constexpr int WideW = 80;
constexpr int WideH = 66;
double wideEdgeAt(int x)
{
    return 8976 + x / 8.0;
}

double mu(double e, double edge)
{
    return 1 + 0.5 * (1 + std::tanh((e - edge) / 2));
}

// What the batch's quit found: the number of I1 images then.
struct QuitWatch {
    QSignalSpy finishing;
    qsizetype images = -1;
    QObject links;

    explicit QuitWatch(Body* body)
        : finishing(body, &Body::finishing)
    {
        QObject::connect(body, &Body::finishing, &links, [this, body] { images = body->i1Imgs.size(); });
    }
};

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

class TestBatchEndToEnd final : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<Body> body;
    CmdSerial lastLoadSerial = NoCmdSerial; // the command that made the last I1 load request

    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs hook on the interpreter's thread as each command goes out, before the window can
    // take it: the window's own link is made again behind the hook's.
    void hookCommandsSent(const std::function<void(const CmdLine&)>& hook)
    {
        BatchDispatcher* d = body->batchCtrl->dispatcher();
        QVERIFY(QObject::disconnect(d, &BatchDispatcher::execCmdSig, body.get(), &Body::execCmdSlot));
        QObject::connect(
            d, &BatchDispatcher::execCmdSig, d,
            [hook](const CmdLine& cmd, bool, const CmdTicket&) { hook(cmd); }, Qt::DirectConnection);
        QObject::connect(d, &BatchDispatcher::execCmdSig, body.get(), &Body::execCmdSlot);
    }
    // The setting up of a whole-image edge-position run over the wide stack, saved as x, y, value
    // text.
    static QString wideRunLines()
    {
        return energyLines()
            + QStringLiteral("Use_I0 1\n"
                             "load_I1_files_of_pattern new %1/wide/ i1_*.tif\n"
                             "load_I0_files_of_pattern new %1/wide/ i0_*.tif\n"
                             "set_band_w 0\n"
                             "set_band_h 0\n"
                             "select_region 0 0 80 66\n"
                             "analyzer_select_analysis_mode 5\n"
                             "analyzer_sub_mode 0 1 0 0 0 0\n"
                             "analyzer_dEdge_select_mode_midp\n"
                             "saveDataCfg_save_as_text\n"
                             "saveDataCfg_text_as_csv\n"
                             "saveDataCfg_text_as_xyz\n");
    }

    // Writes the batch file (%1 stands for the fixture directory) and runs it through the batch
    // window.
    void startBatch(const QString& name, const QString& text)
    {
        const QString file = path(name);
        QVERIFY(writeText(file, text.arg(dir.path()).toUtf8()));
        body->batchCtrl->setBatchFile(file);
        body->batchCtrl->execBatchSlot();
    }
    // The same, then waits until the batch's quit has closed the application.
    void runBatch(const QString& name, const QString& text)
    {
        QSignalSpy finishing(body.get(), &Body::finishing);
        startBatch(name, text);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(finishing.size() == 1, Timeout);
        QVERIFY2(!log().contains(QLatin1String("Err:")), qPrintable(log()));
        QVERIFY2(log().contains(QLatin1String("quit : ")), qPrintable(log()));
    }
    QString log() const { return body->batchCtrl->BatchLogs->toPlainText(); }
    // The load the batch waits for reads held: no quit may pass meanwhile, since no report is
    // due. Then held goes (read as an empty file: no image), the quit follows, and the load's
    // command got one report since reports began.
    void quitAfterHeldLoad(HeldFile& held, const QuitWatch& quit, const QSignalSpy& reports)
    {
        QTest::qWait(300);
        QCOMPARE(quit.finishing.size(), 0);
        held.release();
        QTRY_COMPARE_WITH_TIMEOUT(quit.finishing.size(), 1, Timeout);
        QVERIFY2(!log().contains(QLatin1String("Err:")), qPrintable(log()));
        QTest::qWait(200);
        QList<int> ids;
        for (const QList<QVariant>& r : reports) {
            if (r.at(1).toULongLong() == lastLoadSerial)
                ids.append(r.at(0).toInt());
        }
        QCOMPARE(ids, QList<int> { EX_LOAD_I1_FILES });
    }
    // The I1 files of a stack folder as batch arguments, each after a blank; %1 stands for the
    // fixture directory.
    static QString stackFiles(const QString& sub = QStringLiteral("stack"))
    {
        QString files;
        for (int i = 0; i < Energies; ++i)
            files += QStringLiteral(" %1/") + sub
                + QStringLiteral("/i1_%1.tif").arg(i, 2, 10, QLatin1Char('0'));
        return files;
    }

    // The I1 and I0 files of a w x h stack in the folder sub, one per energy from E0 up: the I1
    // images absorb with their edge at edge(x), the I0 images are flat.
    void writeStack(const QString& sub, int w, int h, const std::function<double(int)>& edge)
    {
        QVERIFY(QDir(dir.path()).mkpath(sub));
        TiffWriter writer;
        QList<quint16> i1(w * h);
        const QList<quint16> i0(w * h, 5000);
        for (int i = 0; i < Energies; ++i) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    i1[y * w + x] = quint16(std::lround(20000 * std::exp(-mu(E0 + i, edge(x)))));
            const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            QVERIFY(writer.write(path(QStringLiteral("%1/i1_%2.tif").arg(sub, n)), w, h, i1.constData()));
            QVERIFY(writer.write(path(QStringLiteral("%1/i0_%2.tif").arg(sub, n)), w, h, i0.constData()));
        }
    }
    // A text map saved as "x,y,value" lines: one line for each of the w x h points, the value
    // the edge's distance from the suggested element's edge energy.
    void checkEdgeMap(const QString& name, int w, int h, const std::function<double(int)>& edge)
    {
        QFile text(path(name));
        QVERIFY(text.open(QIODevice::ReadOnly));
        const double e0 = body->suggestElm().e0;
        QSet<int> points;
        while (!text.atEnd()) {
            const QByteArray line = text.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const QList<QByteArray> f = line.split(',');
            QCOMPARE(f.size(), 3);
            const int x = f[0].toInt();
            const int y = f[1].toInt();
            const double v = f[2].toDouble();
            QVERIFY2(std::fabs(v - (edge(x) - e0)) < 0.2, qPrintable(QString::fromLatin1(line)));
            points.insert(y * w + x);
        }
        QCOMPARE(points.size(), w * h);
    }

    // The energies of both stacks, 1 eV apart from E0, as the batch sets them.
    static QString energyLines()
    {
        QString s;
        for (const char* l : { "i1", "i0" })
            s += QStringLiteral("eng_by_calc_%1 1\neng_calc_even_in_eng_%1 1\neng_calc_base_%1 %2\n"
                                "eng_calc_delta_%1 1\n")
                     .arg(QLatin1String(l))
                     .arg(E0);
        return s;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        setCommandTablesInit(&initExCmdTables);
        writeStack(QStringLiteral("stack"), Side, Side, edgeAt);
        writeStack(QStringLiteral("wide"), WideW, WideH, wideEdgeAt);
        QByteArray standard;
        for (int e = 8900; e <= 9100; ++e)
            standard += QByteArray::number(e) + ' ' + QByteArray::number(mu(e, StdEdge), 'g', 12) + '\n';
        QVERIFY(writeText(path(QStringLiteral("std.dat")), standard));
    }
    void init()
    {
        initGlobals();
        theConfig = ConfigStore();
        // STARS points at a closed loopback port.
        const QString cfg = path(QStringLiteral("config.cfg"));
        QVERIFY(writeText(
            cfg, "STARS_IP 127.0.0.1\nSTARS_PORT " + QByteArray::number(freeLoopbackPort()) + "\n"));
        QVERIFY(theConfig.readFile(cfg));
        body = std::make_unique<Body>();
        lastLoadSerial = NoCmdSerial;
        QObject::connect(body.get(), &Body::loadI1Files, body.get(),
            [this] { lastLoadSerial = body->batchReports.current(); });
    }
    void cleanup() { body.reset(); }

    // Load both stacks, analyse the edge position over the whole image at bin 0, save the map
    // as text and as TIFF on a fixed scale, save the shown map, then three images by a loop.
    void edgeMapAndImages()
    {
        runBatch(QStringLiteral("edge.bat"),
            energyLines()
                + QStringLiteral("Use_I0 1\n"
                                 "load_I1_files_of_pattern new %1/stack i1_*.tif\n"
                                 "load_I0_files_of_pattern new %1/stack/ i0_*.tif\n"
                                 "set_band_w 0\n"
                                 "set_band_h 0\n"
                                 "select_region 0 0 16 16\n"
                                 "analyzer_select_analysis_mode 5\n"
                                 "analyzer_sub_mode 0 1 0 0 0 0\n"
                                 "analyzer_dEdge_select_mode_midp\n"
                                 "analyzer_exec_2da\n"
                                 "saveDataCfg_save_as_text\n"
                                 "saveDataCfg_text_as_csv\n"
                                 "saveDataCfg_text_as_xyz\n"
                                 "save_data %1/map.dat\n"
                                 "saveDataCfg_tiff_as_analyzed 1\n"
                                 "saveDataCfg_tiff_fix_scale 1\n"
                                 "saveDataCfg_tiff_scale_min -7\n"
                                 "saveDataCfg_tiff_scale_max 2\n"
                                 "save_data_as_tiff %1/map.tif\n"
                                 "select_disp_image_analyzed\n"
                                 "save_image %1/shown.png\n"
                                 "select_disp_image_i1\n"
                                 ":for L @n 0 38 19\n"
                                 "seek_image @n\n"
                                 "save_image %1/frame-@n.png\n"
                                 ":next L\n"
                                 "quit\n"));
        QCOMPARE(body->i1Imgs.size(), Energies);
        QCOMPARE(body->i0Imgs.size(), Energies);

        checkEdgeMap(QStringLiteral("map-0.dat"), Side, Side, edgeAt);

        TiffData tiff;
        QVERIFY(tiff.readTiff(path(QStringLiteral("map-0.tif"))));
        QCOMPARE(tiff.width, Side);
        QCOMPARE(tiff.height, Side);
        // Scaled from -7 to 2 eV: each sample follows the edge as the text map does.
        const double e0 = body->suggestElm().e0;
        for (int y = 0; y < Side; ++y) {
            for (int x = 0; x < Side; ++x) {
                const double expected = (edgeAt(x) - e0 + 7) / 9 * 65535;
                QVERIFY2(std::fabs(tiff.pixel(x, y) - expected) < 0.2 / 9 * 65535,
                    qPrintable(QStringLiteral("%1 %2: %3").arg(x).arg(y).arg(tiff.pixel(x, y))));
            }
        }

        QVERIFY(!QImage(path(QStringLiteral("shown.png"))).isNull());
        QVERIFY(QFile::exists(path(QStringLiteral("shown-cBar.png"))));
        QVERIFY(QFile::exists(path(QStringLiteral("shown.info"))));

        // Below and above the edge everywhere the I1 image is even; at 8979 eV the edge crosses
        // it, so the seek reached that image.
        const auto colours = [this](int n) {
            const QImage img(path(QStringLiteral("frame-%1.png").arg(n)));
            QSet<QRgb> c;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    c.insert(img.pixel(x, y));
            return c.size();
        };
        QCOMPARE(colours(0), 1);
        QVERIFY(colours(19) > 1);
        QCOMPARE(colours(38), 1);
    }

    // A batch stopped while its 2D run goes on, then a new batch that toggles the run off, on
    // again and saves the map: each toggle gets one report, and the stopped batch's call its
    // own, which the interpreter no longer takes; so the save waits for the second run's last
    // point and finds every point's value in the map.
    void stoppedRunThenNewBatch()
    {
        startBatch(QStringLiteral("first.bat"), wideRunLines() + QStringLiteral("analyzer_exec_2da\n"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(body->analysisRunning, Timeout);
        QCOMPARE(body->i1Imgs.size(), Energies);
        QSignalSpy reports(body.get(), &Body::finishBatchExec);
        body->batchCtrl->Stop->click();
        runBatch(QStringLiteral("second.bat"),
            QStringLiteral("analyzer_exec_2da\n"
                           "analyzer_exec_2da\n"
                           "save_data %1/t2.dat\n"
                           "quit\n"));
        // A run the batch left behind would report once more when it ends.
        QTRY_VERIFY_WITH_TIMEOUT(!body->analysisRunning, Timeout);
        QTest::qWait(200);
        int runReports = 0;
        for (const QList<QVariant>& r : reports)
            runReports += r.at(0).toInt() == EX_ANALYZER_EXEC_LCF ? 1 : 0;
        QCOMPARE(runReports, 3);

        checkEdgeMap(QStringLiteral("t2-0.dat"), WideW, WideH, wideEdgeAt);
    }

    // A run the window started ends while the GUI thread is busy and a batch meanwhile sends
    // analyzer_exec_2da: the window's run reports to no command, so the command waits for the
    // run it starts itself and the save after it finds every point analysed.
    void windowRunEndsAsABatchCommandWaits()
    {
        startBatch(QStringLiteral("setup.bat"), wideRunLines());
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(log().endsWith(QLatin1String("end")), Timeout);
        QCOMPARE(body->i1Imgs.size(), Energies);

        QuitWatch quit(body.get());
        QObject links; // the link below ends with the test
        bool held = false;
        QObject::connect(body->analyzer.get(), &Analyzer::finished, &links, [&] {
            int x = 0;
            int y = 0;
            const Analysis2DRun& run = body->analysis2D->run();
            if (held || !run.running() || run.peekNext(x, y))
                return;
            // The last point is with the analyzer: its answer comes while this thread is busy,
            // and so does the batch's command, behind it.
            held = true;
            // The worker has sent its answer once it takes a call queued behind the request.
            QMetaObject::invokeMethod(
                body->analyzer->proc, [] {}, Qt::BlockingQueuedConnection);
            startBatch(
                QStringLiteral("run.bat"), QStringLiteral("analyzer_exec_2da\nsave_data %1/t3.dat\nquit\n"));
            // The interpreter waits once it has sent the command.
            BatchDispatcher* d = body->batchCtrl->dispatcher();
            for (int wait = 0; wait < 1000; ++wait) {
                bool sent = false;
                QMetaObject::invokeMethod(
                    d, [&] { sent = d->isWaiting(); }, Qt::BlockingQueuedConnection);
                if (sent)
                    break;
                QThread::msleep(10);
            }
        });
        body->start2DAnalysis();
        QTRY_COMPARE_WITH_TIMEOUT(quit.finishing.size(), 1, Timeout);
        QVERIFY(held);
        QVERIFY2(!log().contains(QLatin1String("Err:")), qPrintable(log()));
        checkEdgeMap(QStringLiteral("t3-0.dat"), WideW, WideH, wideEdgeAt);
    }

    // Stop pressed while a batch's analyzer_exec_2da is on its way to the window, then a new
    // batch: the stopped batch's command is not carried out, so the new batch's run takes place
    // and its save waits for it.
    void stoppedBatchCommandOnItsWay()
    {
        std::atomic<bool> held { false }; // set on the interpreter's thread
        hookCommandsSent([this, &held](const CmdLine& cmd) {
            if (held || cmd.cmd != QLatin1String("analyzer_exec_2da"))
                return;
            held = true;
            // Queued to the window ahead of the command itself.
            QMetaObject::invokeMethod(
                body.get(),
                [this] {
                    body->batchCtrl->Stop->click();
                    QThread::msleep(50);
                    startBatch(QStringLiteral("second.bat"),
                        QStringLiteral("analyzer_exec_2da\nsave_data %1/t4.dat\nquit\n"));
                    QThread::msleep(200); // the new batch's command follows the stopped one's
                },
                Qt::QueuedConnection);
        });
        QuitWatch quit(body.get());
        startBatch(QStringLiteral("first.bat"), wideRunLines() + QStringLiteral("analyzer_exec_2da\n"));
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE_WITH_TIMEOUT(quit.finishing.size(), 1, Timeout);
        QVERIFY(held);
        QVERIFY2(!log().contains(QLatin1String("Err:")), qPrintable(log()));
        checkEdgeMap(QStringLiteral("t4-0.dat"), WideW, WideH, wideEdgeAt);
    }

    // A batch stopped while its calibration goes on, then a new batch that loads a new I1 stack,
    // which stops the calibration: the stopped batch's call gets no report, which would complete
    // the load at once. The load's first file is held, so no image arrives before the test lets
    // it go: the quit after the load must find the whole stack.
    void stoppedCalibrationThenLoad()
    {
        body->calibration->stepBudgetNs = 0; // one point per turn: 5,280 turns in all
        startBatch(QStringLiteral("calib.bat"),
            energyLines()
                + QStringLiteral("load_I1_files_of_pattern new %1/wide/ i1_*.tif\n"
                                 "load_I0_files_of_pattern new %1/wide/ i0_*.tif\n"
                                 "set_band_w 0\n"
                                 "set_band_h 0\n"
                                 "select_region 0 0 80 66\n"
                                 "calib_load_std %1/std.dat\n"
                                 "calib_exec\n"));
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(body->calibration->calibRun.isRunning(), Timeout);
        QCOMPARE(body->i1Imgs.size(), Energies);
        QSignalSpy reports(body.get(), &Body::finishBatchExec);
        QuitWatch quit(body.get());
        body->batchCtrl->Stop->click();

        HeldFile held(path(QStringLiteral("held.tif")));
        QVERIFY(held.isValid());
        startBatch(QStringLiteral("load.bat"),
            QStringLiteral("load_I1_files new %1/held.tif") + stackFiles(QStringLiteral("wide"))
                + QStringLiteral("\nquit\n"));
        QTRY_VERIFY_WITH_TIMEOUT(body->stackLoading->i1Loader()->isBusy(), Timeout);
        QVERIFY(held.waitForReader());
        QVERIFY(!body->calibration->calibRun.isRunning());
        quitAfterHeldLoad(held, quit, reports);
        QCOMPARE(quit.images, qsizetype(Energies));
    }

    // A batch stopped while its load of the I1 stack goes on, then a new batch that adds files
    // to the stack and quits: the stopped batch's load completes without a report, which the
    // interpreter would take for the new load's, so the quit finds both loads whole. Each load
    // begins with a held file, so the second is still going when the first completes.
    void stoppedLoadThenAddedLoad()
    {
        QSignalSpy requests(body.get(), &Body::loadI1Files);
        HeldFile first(path(QStringLiteral("held1.tif")));
        HeldFile second(path(QStringLiteral("held2.tif")));
        QVERIFY(first.isValid() && second.isValid());
        startBatch(QStringLiteral("first.bat"),
            QStringLiteral("load_I1_files new %1/held1.tif") + stackFiles() + QStringLiteral("\n"));
        QVERIFY(requests.wait(Timeout));
        QVERIFY(first.waitForReader());
        body->batchCtrl->Stop->click();

        QSignalSpy reports(body.get(), &Body::finishBatchExec);
        QuitWatch quit(body.get());
        startBatch(QStringLiteral("second.bat"),
            QStringLiteral("load_I1_files add %1/held2.tif") + stackFiles() + QStringLiteral("\nquit\n"));
        QVERIFY(requests.wait(Timeout));
        first.release(); // read as an empty file: no image
        QVERIFY(second.waitForReader()); // the first load is read whole: its completion follows
        quitAfterHeldLoad(second, quit, reports);
        QCOMPARE(quit.images, qsizetype(2 * Energies));
    }

    // The calibration runs to its end before the batch goes on: the map saved right after
    // calib_exec holds the shift of every pixel.
    void calibrationThenSave()
    {
        runBatch(QStringLiteral("calib.bat"),
            energyLines()
                + QStringLiteral("load_I1_files_of_pattern new %1/stack i1_*.tif\n"
                                 "load_I0_files_of_pattern new %1/stack i0_*.tif\n"
                                 "set_band_w 0\n"
                                 "set_band_h 0\n"
                                 "select_region 0 0 16 16\n"
                                 "calib_load_std %1/std.dat\n"
                                 "calib_type 0\n"
                                 "calib_exec\n"
                                 "calib_save_map %1/shift\n"
                                 "quit\n"));
        Analyzed2DRes map(QStringLiteral("read back"));
        EMPHeader header;
        body->loadMap(path(QStringLiteral("shift.emp")), map, header);
        QVERIFY(header.valid);
        QVERIFY(map.values);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const double v = map.values[size_t(y * map.area.w + x)];
                QVERIFY2(std::fabs(v - (edgeAt(x) - StdEdge)) < 0.2,
                    qPrintable(QStringLiteral("%1 %2: %3").arg(x).arg(y).arg(v)));
            }
    }
};

QTEST_MAIN(TestBatchEndToEnd)
#include "tst_batchendtoend.moc"
