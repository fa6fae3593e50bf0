// The main window's energy calibration and map file: the panel and its links, a run over a
// stack with its blocks, progress and end signal, start/stop, the map saved through the window
// and read back by the batch command with its report, refused files that change nothing, the
// analyzer's map reads, clearing and smoothing the map.

#include "analysis2dworkflow.h"
#include "analyzed2dres.h"
#include "analyzer.h"
#include "batchctrl.h"
#include "body.h"
#include "calibctrl.h"
#include "calibworkflow.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "cmdtickets.h"
#include "configstore.h"
#include "globals.h"
#include "imgdispa.h"
#include "memoryimages.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "totali0fixtures.h"
#include "walktally.h"
#include "xafsfileselect.h"

#include "../debuglog.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// A smooth shift over the grid, a few eV across it.
double shiftAt(int x, int y)
{
    return 0.25 * x - 0.125 * y + 0.01 * x * y - 1.5;
}

// Fills the window's map over a w x h raster of single-pixel blocks with shiftAt.
void fillShiftMap(Body& body, int w, int h)
{
    AnalyzeCond c;
    c.set(w, h, 0, 0, QRectF(0, 0, w, h), -1, -1);
    body.calibration->calibCond = c;
    body.calibration->eShiftMap.setAnalyzeCond(c);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            body.calibration->eShiftMap.setData(x, y, 0, 0, shiftAt(x, y));
}

double mapAt(const Analyzed2DRes& map, int x, int y)
{
    return map.values[size_t(x + map.area.w * y)];
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Absorption of the test edge at e eV, edge at 8980.5 eV.
double edgeMu(double e)
{
    return 0.7 + std::atan((e - 8980.5) / 3.0) / M_PI;
}

void energiesFrom(SelectDataFiles* p, double start)
{
    p->setEngByCalc(true);
    p->setEvenInEng(true);
    p->setEngCalcStart(start);
    p->setEngCalcDelta(1);
}

} // namespace

class TestCalibWorkflow final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setCommandTablesInit(&initExCmdTables);
        QVERIFY(dir.isValid());
        // A Stop logs on the batch thread; QtTest's logger must not meet it as a row starts.
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.batch.debug=false"));
    }
    void init()
    {
        initGlobals();
        theConfig = ConfigStore();
        body = std::make_unique<Body>();
        panel = body->calibration->panel();
    }
    void cleanup() { body.reset(); }

    void panelAndLinks()
    {
        QVERIFY(panel);
        QVERIFY(panel->parent() == nullptr);
        QVERIFY(!panel->isVisible());
        QCOMPARE(body->eShiftMap.no, 0);
        QCOMPARE(body->eShiftMap.name, QStringLiteral("a2d esm"));
        body->OpenCalibCtrl->click();
        QVERIFY(panel->isVisible());
    }

    // Saved through the window and read back by the batch command: every shift to six
    // significant digits, the geometry and offsets from the file, one report of 142 to the
    // command.
    void saveAndLoad()
    {
        fillShiftMap(*body, 7, 5);
        panel->setEdgeEV(QStringLiteral("8979"));
        panel->showMapGeometry(7, 5, 12, -3);
        const QString path = dir.filePath(QStringLiteral("round"));
        {
            const TestLog::Capture log;
            body->saveEMap(path);
            QCOMPARE(log.count(QStringLiteral("\"EMap Write Start : \"")), 1);
            QCOMPARE(log.count(QStringLiteral("\"EMap Write End   : \"")), 1);
        }
        QCOMPARE(panel->EMPFileName->text(), path);
        QVERIFY(QFile::exists(path + QStringLiteral(".emp")));

        body->clearShiftMap();
        QCOMPARE(panel->Width->text(), QStringLiteral("0"));
        QCOMPARE(panel->XOffset->text(), QStringLiteral("0"));
        QVERIFY(!body->eShiftMap.values);

        QSignalSpy done(body.get(), &Body::finishBatchExec);
        body->execCmdSlot(CmdLine(QStringLiteral("calib_load_map ") + path + QStringLiteral(".emp")), false,
            nextTicket(body->batchReports));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 142);
        QCOMPARE(done.at(0).at(1).toULongLong(), lastTicketSerial());
        QCOMPARE(body->eShiftMap.area.w, 7);
        QCOMPARE(body->eShiftMap.area.h, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                QVERIFY2(std::fabs(mapAt(body->eShiftMap, x, y) - shiftAt(x, y))
                        <= 1e-5 * (1 + std::fabs(shiftAt(x, y))),
                    qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        QCOMPARE(body->eMapX0, 12);
        QCOMPARE(body->eMapY0, -3);
        QCOMPARE(panel->Width->text(), QStringLiteral("7"));
        QCOMPARE(panel->YOffset->text(), QStringLiteral("-3"));
        QCOMPARE(panel->EMPFileName->text(), path + QStringLiteral(".emp"));
        QVERIFY(body->eShiftMap.imgValid);
    }

    // A file that is refused leaves map, fields, offsets and raster as they were; the batch
    // command still reports 142 once. The panel's load reports to no command.
    void refusedFiles_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not a map") << QByteArray("hello\n");
        QTest::newRow("no end marker") << QByteArray("###PMKT\nWidth [pix]             : 2\n");
        QTest::newRow("data ends early") << QByteArray("###PMKT\n"
                                                       "Std Edge Energy [eV]    : 8979\n"
                                                       "Spacing [nm]            : 3.1355316\n"
                                                       "X Offset [pix]          : 99\n"
                                                       "Width [pix]             : 2\n"
                                                       "Height [pix]            : 2\n"
                                                       "##-----------------\n"
                                                       "0 0 0\n");
        QTest::newRow("missing file") << QByteArray();
    }
    void refusedFiles()
    {
        QFETCH(QByteArray, text);
        fillShiftMap(*body, 4, 3);
        panel->setEdgeEV(QStringLiteral("8979"));
        panel->showMapGeometry(4, 3, 5, 6);
        body->calibration->eMapX0 = 5;
        body->calibration->eMapY0 = 6;
        const QString good = dir.filePath(QStringLiteral("good.emp"));
        body->saveEMap(good);
        QSignalSpy done(body.get(), &Body::finishBatchExec);
        body->loadEMap(good);
        QCOMPARE(done.count(), 0);
        const AnalyzeCond before = body->calibration->calibCond;

        const QString bad = dir.filePath(QStringLiteral("bad.emp"));
        QFile::remove(bad);
        if (!text.isEmpty())
            writeText(bad, text);
        EMPHeader h;
        body->loadMap(bad, body->calibration->eShiftMap, h);
        QVERIFY(!h.valid);
        body->execCmdSlot(
            CmdLine(QStringLiteral("calib_load_map ") + bad), false, nextTicket(body->batchReports));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toInt(), 142);
        QCOMPARE(body->eShiftMap.area.w, 4);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                QVERIFY(std::fabs(mapAt(body->eShiftMap, x, y) - shiftAt(x, y)) < 1e-4);
        QCOMPARE(panel->Width->text(), QStringLiteral("4"));
        QCOMPARE(panel->XOffset->text(), QStringLiteral("5"));
        QCOMPARE(body->eMapX0, 5);
        QCOMPARE(body->eMapY0, 6);
        QCOMPARE(body->calibration->calibCond.w, before.w);
        QCOMPARE(body->calibration->calibCond.x1, before.x1);
        QCOMPARE(panel->EMPFileName->text(), good);
    }

    // The analyzer's operand maps are read within its call, which reports to no batch command;
    // the window's own map, offsets and fields stay.
    void analyzerReadsAMap()
    {
        fillShiftMap(*body, 3, 2);
        panel->setEdgeEV(QStringLiteral("8979"));
        panel->showMapGeometry(3, 2, 7, 8);
        body->calibration->eMapX0 = 1;
        const QString path = dir.filePath(QStringLiteral("operand.emp"));
        body->saveEMap(path);

        Analyzed2DRes operand(QStringLiteral("operand"));
        EMPHeader h;
        QSignalSpy done(body.get(), &Body::finishBatchExec);
        emit body->analyzer->loadMap(path, operand, h);
        QVERIFY(h.valid);
        QCOMPARE(done.count(), 0);
        QCOMPARE(operand.area.w, 3);
        QVERIFY(std::fabs(mapAt(operand, 2, 1) - shiftAt(2, 1)) < 1e-4);
        QCOMPARE(body->eMapX0, 1);
        QCOMPARE(panel->XOffset->text(), QStringLiteral("7"));
    }

    // A save with no edge energy to take the angles at would lose every shift: refused, the
    // old file and the shown name kept.
    void saveWithoutEdgeEnergy()
    {
        fillShiftMap(*body, 2, 2);
        panel->EMPFileName->setText(QStringLiteral("before"));
        const QString path = dir.filePath(QStringLiteral("noedge.emp"));
        writeText(path, "old");
        body->saveEMap(path);
        QCOMPARE(panel->EMPFileName->text(), QStringLiteral("before"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old"));
    }

    // "NES" replaces a shift far off the map's mean by its neighbours' mean.
    void normalizeButton()
    {
        fillShiftMap(*body, 5, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                body->calibration->eShiftMap.setData(x, y, 0, 0, 2.0);
        body->calibration->eShiftMap.setData(2, 2, 0, 0, 500.0);
        body->NormalizeEShift->click();
        QVERIFY(std::fabs(mapAt(body->eShiftMap, 2, 2) - 2.0) < 1e-9);
        QVERIFY(body->eShiftMap.imgValid);
    }

    // A standard that loads becomes the one in use; one that does not keeps it.
    void standardInUse()
    {
        panel->loadStd(writeStandard(QStringLiteral("std.dat")));
        QVERIFY(std::fabs(body->calibration->calibStd.midx - 8980.5) < 0.05);
        const QString missing = dir.filePath(QStringLiteral("missing.dat"));
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Can not load the standard spectrum : ") + missing));
        panel->loadStd(missing);
        QVERIFY(std::fabs(body->calibration->calibStd.midx - 8980.5) < 0.05);
    }

    // Every point of a stack whose edge lies 1.5 eV above the standard's on the right half:
    // 5 x 5 blocks at analyze bin 2, progress per row then 100, one end signal.
    void calibrationRun()
    {
        setUpStepRun();
        QSignalSpy ended(body.get(), &Body::calibEnded);
        QSignalSpy progress(body.get(), &Body::calibProgress);
        body->execCalibration();
        QVERIFY(body->calibration->calibRun.isRunning());
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(!body->calibration->calibRun.isRunning());
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                QVERIFY2(std::fabs(mapAt(body->eShiftMap, x, y) - (x >= 5 ? 1.5 : 0.0)) < 0.1,
                    qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(mapAt(body->eShiftMap, x, y))));
        QCOMPARE(progress.count(), 3); // one per raster row, then the end
        QCOMPARE(progress.at(2).at(0).toDouble(), 100.0);
        QCOMPARE(panel->Progress->text(), QStringLiteral("100.0"));
        QVERIFY(std::fabs(panel->DEMax->text().toDouble() - 1.5) < 0.1);
        QVERIFY(std::fabs(panel->DEAvr->text().toDouble() - 0.75) < 0.1);
        QCOMPARE(panel->Width->text(), QStringLiteral("10"));
        QVERIFY(body->eShiftMap.imgValid);
    }

    // The window's Q.S. Fitted switch reaches the end of a run: the spread is then taken over the
    // map's quadratic surface, which cannot follow a checkerboard of 5 x 5 points (analyze bin 1:
    // points at odd pixels) at 0 and 1.5 eV, so it comes out clearly below the map's own (about
    // 0.75 around the mean); without the switch both runs would show the same.
    void quadSurfaceSwitchReachesSummary()
    {
        setUpStepRun([](int x, int y) { return (x / 2 + y / 2) % 2 ? 1.5 : 0.0; });
        body->aHWidth_->setText(QStringLiteral("1"));
        body->aVWidth_->setText(QStringLiteral("1"));
        QSignalSpy ended(body.get(), &Body::calibEnded);
        body->QuadSurfFittedEShift->setChecked(false);
        body->execCalibration();
        QTRY_COMPARE(ended.count(), 1);
        const double plain = panel->DESigma->text().toDouble();
        QVERIFY2(std::fabs(plain - 0.75) < 0.1, qPrintable(panel->DESigma->text()));

        body->QuadSurfFittedEShift->setChecked(true);
        body->execCalibration();
        QTRY_COMPARE(ended.count(), 2);
        const double fitted = panel->DESigma->text().toDouble();
        QVERIFY2(fitted < plain - 0.1, qPrintable(panel->DESigma->text()));
    }

    // A run builds every spectrum with the total-I0 file in use when it started: a file chosen,
    // replaced or cleared after its first point leaves the map equal to that of a run without
    // the change; the next run takes the new file.
    void totalI0KeptForTheRun_data()
    {
        QTest::addColumn<int>("atStart"); // the step of the file's I0 at this image; 0 no file
        QTest::addColumn<int>("meanwhile");
        QTest::newRow("chosen") << 0 << 75;
        QTest::newRow("replaced") << 75 << 90;
        QTest::newRow("cleared") << 75 << 0;
    }
    void totalI0KeptForTheRun()
    {
        QFETCH(int, atStart);
        QFETCH(int, meanwhile);
        setUpStepRun();
        const auto use
            = [&](int step) { QVERIFY(chooseStepTotalI0File(*body, dir.path(), 201, 5000, step)); };
        QSignalSpy ended(body.get(), &Body::calibEnded);
        const auto runMap = [&](std::vector<double>& values) {
            const auto before = ended.count();
            body->execCalibration();
            QTRY_COMPARE(ended.count(), before + 1);
            const Analyzed2DRes& m = body->eShiftMap;
            values.assign(m.values.get(), m.values.get() + size_t(m.area.w) * size_t(m.area.h));
        };
        std::vector<double> changed;
        std::vector<double> unchanged;
        use(meanwhile);
        runMap(changed);
        use(atStart);
        runMap(unchanged);
        // The file makes a difference at the three points after the first.
        for (const auto& [x, y] : { std::pair(7, 2), std::pair(2, 7), std::pair(7, 7) })
            QVERIFY(mapAt(body->eShiftMap, x, y) != changed[size_t(y * 10 + x)]);

        QObject links; // the link below ends with the test
        int slices = 0; // one at the start, then one after each point but the last
        connect(body->calibration.get(), &CalibWorkflow::nextSliceDue, &links, [&] {
            if (++slices == 2)
                use(meanwhile);
        });
        std::vector<double> kept;
        runMap(kept);
        QCOMPARE(slices, 4);
        QVERIFY(kept == unchanged);
        std::vector<double> next;
        runMap(next);
        QVERIFY(next == changed);
    }

    // Start, stop, start: the second request stops (the map keeps what was done, a queued step
    // does nothing), the third starts over on a zeroed map; clearing the stack stops a run.
    void startStopStart()
    {
        panel->loadStd(writeStandard(QStringLiteral("std.dat")));
        loadEdgeStack(10, 10, [](int, int) { return 1.5; });
        body->aHWidth_->setText(QStringLiteral("0"));
        body->aVWidth_->setText(QStringLiteral("0"));
        body->dispA->viewW = QRectF(0, 0, 10, 10);
        body->calibration->stepBudgetNs = 0;
        QSignalSpy ended(body.get(), &Body::calibEnded);
        body->execCalibration();
        body->execCalibration();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!body->calibration->calibRun.isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(mapAt(body->eShiftMap, 9, 9), 0.0);

        body->execCalibration();
        QVERIFY(body->calibration->calibRun.isRunning());
        QCoreApplication::processEvents();
        body->clearI1Files();
        QCOMPARE(ended.count(), 2);
        QVERIFY(!body->calibration->calibRun.isRunning());
    }

    // A calib_exec call gets one report (141), to itself: at the end of the run it started,
    // however it ends, or at once when it stops a run; whatever happened meanwhile. A run from
    // the window reports nothing. The interpreter, not this window, decides that a report to a
    // stopped batch's call is stale.
    void reportsPerCall_data()
    {
        QTest::addColumn<bool>("fromBatch"); // who starts the run
        QTest::addColumn<QString>("meanwhile"); // the batch window's Stop, another command, or nothing
        QTest::addColumn<QString>("end"); // the run's own end, a window or batch toggle, a stack change
        QTest::addColumn<QString>("reportedTo"); // the starting call, the ending call
        const QString none;
        const QString stop = QStringLiteral("Stop");
        const QString command = QStringLiteral("command");
        const QString complete = QStringLiteral("complete");
        const QString window = QStringLiteral("window");
        const QString batch = QStringLiteral("batch");
        const QString clear = QStringLiteral("clear");
        const QString load = QStringLiteral("load"); // a batch load of a new I1 stack
        const QString start = QStringLiteral("start");
        const QString both = QStringLiteral("start end");
        QTest::newRow("batch run to its end") << true << none << complete << start;
        QTest::newRow("window run to its end") << false << none << complete << none;
        QTest::newRow("batch run, window toggle") << true << none << window << start;
        QTest::newRow("batch run, batch toggle") << true << none << batch << both;
        QTest::newRow("batch run, stack cleared") << true << none << clear << start;
        QTest::newRow("window run, batch toggle") << false << none << batch << QStringLiteral("end");
        QTest::newRow("window run, window toggle") << false << none << window << none;
        QTest::newRow("batch stopped, run to its end") << true << stop << complete << start;
        QTest::newRow("batch stopped, window toggle") << true << stop << window << start;
        QTest::newRow("batch stopped, batch toggle") << true << stop << batch << both;
        QTest::newRow("batch stopped, new stack loaded") << true << stop << load << start;
        QTest::newRow("another command, run to its end") << true << command << complete << start;
        QTest::newRow("another command, stack cleared") << true << command << clear << start;
    }
    void reportsPerCall()
    {
        QFETCH(bool, fromBatch);
        QFETCH(QString, meanwhile);
        QFETCH(QString, end);
        QFETCH(QString, reportedTo);
        setUpStepRun();
        body->calibration->stepBudgetNs = 0; // one point per turn: the run outlasts the calls below
        QSignalSpy done(body.get(), &Body::finishBatchExec);
        QSignalSpy ended(body.get(), &Body::calibEnded);
        const auto exec = [this](const QString& line) {
            body->execCmdSlot(CmdLine(line), false, nextTicket(body->batchReports));
            return lastTicketSerial();
        };
        QList<CmdSerial> expected;
        if (fromBatch) {
            const CmdSerial starter = exec(QStringLiteral("calib_exec"));
            if (reportedTo.contains(QLatin1String("start")))
                expected.append(starter);
        } else {
            body->execCalibration();
        }
        QVERIFY(body->calibration->calibRun.isRunning());
        if (meanwhile == QLatin1String("Stop"))
            body->batchCtrl->Stop->click();
        else if (meanwhile == QLatin1String("command"))
            exec(QStringLiteral("calib_type 0"));
        if (end == QLatin1String("window")) {
            body->execCalibration();
        } else if (end == QLatin1String("batch")) {
            const CmdSerial ender = exec(QStringLiteral("calib_exec"));
            if (reportedTo.contains(QLatin1String("end")))
                expected.append(ender);
        } else if (end == QLatin1String("clear")) {
            body->clearI1Files();
        } else if (end == QLatin1String("load")) {
            exec(QStringLiteral("load_I1_files new ") + dir.filePath("none.tif"));
        }
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(!body->calibration->calibRun.isRunning());
        QTest::qWait(100); // queued steps and loads after the end
        QList<CmdSerial> calibReports;
        for (const QList<QVariant>& r : std::as_const(done)) {
            if (r.at(0).toInt() == EX_CALIB_EXEC)
                calibReports.append(r.at(1).toULongLong());
        }
        QCOMPARE(calibReports, expected);
    }

    // A calibration and a 2D analysis over the same stack and view walk the same raster: the
    // same image size, bins, edges and steps. The window's image size may lag behind the stack
    // (a load that shows no image refreshes it only at its end); the first image's size counts.
    void sameRasterAsTheAnalysis_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("aH");
        QTest::addColumn<int>("aV");
        QTest::addColumn<bool>("staleSize");
        QTest::newRow("view window, bin 2") << false << QRectF(0, 0, 10, 10) << 2 << 2 << false;
        QTest::newRow("selection, bins 1 x 3") << true << QRectF(2, 1, 6, 7) << 1 << 3 << false;
        QTest::newRow("window size left from before the stack")
            << true << QRectF(1, 1, 8, 6) << 1 << 1 << true;
    }
    void sameRasterAsTheAnalysis()
    {
        QFETCH(bool, selected);
        QFETCH(QRectF, area);
        QFETCH(int, aH);
        QFETCH(int, aV);
        QFETCH(bool, staleSize);
        panel->loadStd(writeStandard(QStringLiteral("std.dat")));
        // A size taken before the stack (as from a map file) must not shape the raster.
        if (staleSize)
            body->stackLoading->adoptImageSize(4, 4);
        loadEdgeStack(10, 10, [](int, int) { return 0.0; });
        body->dispA->selected = selected;
        (selected ? body->dispA->selectedArea : body->dispA->viewW) = area;
        body->aHWidth_->setText(QString::number(aH));
        body->aVWidth_->setText(QString::number(aV));

        body->execCalibration();
        QVERIFY(body->calibration->calibRun.isRunning());
        const AnalyzeCond calib = body->calibration->calibRun.raster();
        body->execCalibration();
        QVERIFY(!body->calibration->calibRun.isRunning());

        Analyzer& a = *body->analyzer;
        for (QCheckBox* box : { a.Sel2DAMLCFA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DFVA })
            box->setChecked(false);
        a.Sel2DA->setChecked(true);
        a.Sel2DADEdgeA->setChecked(true);
        body->start2DAnalysis();
        QVERIFY(body->analysis2D->running());
        const AnalyzeCond run = body->analysis2D->run().aCond;
        body->stop2DAnalysis();

        QCOMPARE(calib.w, 10);
        QCOMPARE(calib.h, 10);
        const auto geometry = [](const AnalyzeCond& c) {
            return QList<int> { c.w, c.h, c.halfX, c.halfY, c.x0, c.x1, c.stepX, c.y0, c.y1, c.stepY };
        };
        QCOMPARE(geometry(calib), geometry(run));
        QCOMPARE(calib.x0, int(area.x()));
        QCOMPARE(calib.halfY, aV);
    }

    // A selection reaching far past the image calibrates the map the image's own area gives,
    // point for point, and ends as promptly: the points off the image cost nothing. Its map
    // file differs only in the area it names. NES after it gives the same map as well.
    void farSelection_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("bin");
        const double lo = INT_MIN, span = double(INT_MAX) - INT_MIN;
        QTest::newRow("-20000 to 20000, bin 0") << QRectF(-20000, -20000, 40000, 40000) << 0;
        // 5 divides 20000: the raster points on the image are those of the image's own area.
        QTest::newRow("-20000 to 20000, bin 2") << QRectF(-20000, -20000, 40000, 40000) << 2;
        QTest::newRow("int range, bin 0") << QRectF(lo, lo, span, span) << 0;
    }
    void farSelection()
    {
        QFETCH(QRectF, area);
        QFETCH(int, bin);
        panel->loadStd(writeStandard(QStringLiteral("std.dat")));
        loadEdgeStack(8, 6, [](int x, int y) { return 0.3 * x - 0.2 * y; });
        body->aHWidth_->setText(QString::number(bin));
        body->aVWidth_->setText(QString::number(bin));
        body->vHWidth_->setText(QStringLiteral("0"));
        body->vVWidth_->setText(QStringLiteral("0"));
        body->dispA->selected = true;
        QSignalSpy ended(body.get(), &Body::calibEnded);
        // Calibrates over a, saves the map as file; the map with its range and the panel's
        // statistics and geometry.
        const auto calibrate = [&](const QRectF& a, const QString& file) {
            body->dispA->selectedArea = a;
            const qsizetype before = ended.count();
            body->execCalibration();
            if (!QTest::qWaitFor([&] { return ended.count() > before; }, 10000))
                return QList<double>();
            body->saveEMap(dir.filePath(file));
            const Analyzed2DRes& m = body->eShiftMap;
            QList<double> shown = QList<double>(m.values.get(), m.values.get() + 8 * 6)
                << m.dataMin << m.dataMax;
            for (QLineEdit* e : { panel->DEMin, panel->DEMax, panel->DEAvr, panel->DESigma, panel->Width,
                     panel->Height, panel->XOffset, panel->YOffset })
                shown << e->text().toDouble();
            // NES deglitches the map over its area: the points on the image, however far it reaches.
            body->NormalizeEShift->click();
            shown += QList<double>(m.values.get(), m.values.get() + 8 * 6) << m.dataMin << m.dataMax;
            return shown;
        };
        // The map file's lines but for its date and the area it names.
        const auto fileLines = [&](const QString& file) {
            QFile f(dir.filePath(file));
            QList<QByteArray> lines;
            if (f.open(QIODevice::ReadOnly))
                lines = f.readAll().split('\n');
            lines.removeIf(
                [](const QByteArray& l) { return l.startsWith("Record Date") || l.startsWith("Area "); });
            return lines;
        };

        const QList<double> expected = calibrate(QRectF(0, 0, 8, 6), QStringLiteral("own.emp"));
        QCOMPARE(expected.size(), 2 * 8 * 6 + 12);
        {
            // The calibration, its map file and NES step through the 48 points on the image a
            // few times; a walk stepping through the area's points stops at once.
            const WalkTally tally(1000);
            QCOMPARE(calibrate(area, QStringLiteral("far.emp")), expected);
            QVERIFY2(!tally.cutShort(), qPrintable(QString::number(tally.steps())));
        }
        QCOMPARE(fileLines(QStringLiteral("far.emp")), fileLines(QStringLiteral("own.emp")));
        QVERIFY(fileLines(QStringLiteral("own.emp")).size() > 20);
        const AnalyzeCond& c = body->calibration->calibCond;
        QCOMPARE((QList<int> { c.x0, c.x1, c.y0, c.y1 }),
            (QList<int> { int(area.left()), int(area.right()), int(area.top()), int(area.bottom()) }));
    }

    // No stack, or no standard: nothing starts, the end signal still comes.
    void refusedStarts()
    {
        QSignalSpy ended(body.get(), &Body::calibEnded);
        // Said at warning level, so a batch log without debug lines shows why nothing ran.
        QTest::ignoreMessage(QtWarningMsg, "No calibration : no I1 image is loaded");
        body->execCalibration();
        QCOMPARE(ended.count(), 1);
        loadEdgeStack(4, 4, [](int, int) { return 0.0; });
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^No calibration : no standard spectrum")));
        body->execCalibration();
        QCOMPARE(ended.count(), 2);
        QVERIFY(!body->calibration->calibRun.isRunning());
        QVERIFY(!body->eShiftMap.values);
    }

private:
    // A two-column standard whose edge lies at 8980.5 eV.
    QString writeStandard(const QString& name)
    {
        const QString path = dir.filePath(name);
        QByteArray text;
        for (double e = 8900; e <= 9100; e += 1.0)
            text += QByteArray::number(e, 'g', 10) + ' ' + QByteArray::number(edgeMu(e), 'g', 10) + '\n';
        writeText(path, text);
        return path;
    }

    // Stacks of w x h images from 8900 eV in steps of 1 eV whose edge at (x, y) lies shift(x, y)
    // above the standard's, delivered as the loaders deliver them.
    void loadEdgeStack(int w, int h, const std::function<double(int, int)>& shift)
    {
        energiesFrom(body->SelectI1Files, 8900);
        energiesFrom(body->SelectI0Files, 8900);
        const int n = 201;
        for (int i = 0; i < n; ++i) {
            const double e = 8900 + i;
            body->loadedI1(
                memoryImage(w, h, [&](int x, int y) { return 5000 * std::exp(-edgeMu(e - shift(x, y))); }), i,
                n);
        }
        for (int i = 0; i < n; ++i)
            body->loadedI0(flatImage(w, h, 5000), i, n);
        body->finishedLoadI1Files();
        body->finishedLoadI0Files();
    }

    // The standard and a 10 x 10 stack whose edge lies shift(x, y) above it (by default 1.5 eV on
    // the right half), calibrated at analyze bin 2 (5 x 5 blocks) over the whole view, one point
    // per queued step.
    void setUpStepRun(
        const std::function<double(int, int)>& shift = [](int x, int) { return x >= 5 ? 1.5 : 0.0; })
    {
        panel->loadStd(writeStandard(QStringLiteral("std.dat")));
        loadEdgeStack(10, 10, shift);
        body->aHWidth_->setText(QStringLiteral("2"));
        body->aVWidth_->setText(QStringLiteral("2"));
        body->vHWidth_->setText(QStringLiteral("0"));
        body->vVWidth_->setText(QStringLiteral("0"));
        body->dispA->viewW = QRectF(0, 0, 10, 10);
        body->dispA->selected = false;
        body->calibration->stepBudgetNs = 0;
    }

    QTemporaryDir dir;
    std::unique_ptr<Body> body;
    CalibCtrl* panel = nullptr;
};

QTEST_MAIN(TestCalibWorkflow)
#include "tst_calibworkflow.moc"
