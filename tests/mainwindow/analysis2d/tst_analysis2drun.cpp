// 2D runs on a real main window with its analyzer window and analysis thread: the points of the
// raster, the blocks they write, Progress, exactly one completion report per batch call, to that
// call, and none for the window's; then the statistics and the sum-up over the run's area.

#include "analysis2dworkflow.h"
#include "analyzer.h"
#include "analyzerport.h"
#include "batchctrl.h"
#include "body.h"
#include "calibworkflow.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "cmdtickets.h"
#include "configstore.h"
#include "filedialogs.h"
#include "globals.h"
#include "imagedisplay.h"
#include "imgdispa.h"
#include "mapstatistics.h"
#include "memoryimages.h"
#include "selectdatafiles.h"
#include "sumupctrl.h"
#include "tiffdata.h"
#include "totali0fixtures.h"
#include "xafsfileselect.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int W = 64;
constexpr int H = 48;
constexpr int Energies = 60;
constexpr double E0 = 8950;
constexpr int RunDone = 116;
constexpr int Timeout = 60000;

// The edge moves with the column, so points of different columns get different answers.
double edgeAt(int x)
{
    return 8975 + x / 6.0;
}

double i1Sample(int x, double e)
{
    const double mu = 1 + 0.5 * (1 + std::tanh((e - edgeAt(x)) / 2));
    return 5000 * std::exp(-mu);
}

// Who calls the toggle: the analyzer window's button, or a batch command.
enum class Caller { Window, Batch };

} // namespace

Q_DECLARE_METATYPE(Caller)

class TestAnalysis2DRun final : public QObject
{
    Q_OBJECT

    std::unique_ptr<Body> body;
    std::unique_ptr<QSignalSpy> done;
    QStringList progress; // Progress after every finished() of the analyzer
    int points = 0; // finished() of the analyzer

    Analyzer& analyzer() { return *body->analyzer; }
    const Analysis2DRun& run() { return body->analysis2D->run(); }

    void loadStacks()
    {
        for (SelectDataFiles* p : { body->SelectI1Files, body->SelectI0Files }) {
            p->setEngByCalc(true);
            p->setEvenInEng(true);
            p->setEngCalcStart(E0);
            p->setEngCalcDelta(1);
        }
        for (int i = 0; i < Energies; ++i) {
            const double e = E0 + i;
            body->loadedI1(memoryImage(W, H, [e](int x, int) { return i1Sample(x, e); }), i, Energies);
            body->loadedI0(flatImage(W, H, 5000), i, Energies);
        }
        body->finishedLoadI1Files();
        body->finishedLoadI0Files();
        // The cursor spectra the load analysed live are done before a run is counted.
        QTRY_COMPARE_WITH_TIMEOUT(analyzer().pendingCount(), 0, Timeout);
        QTest::qWait(50);
        points = 0;
        progress.clear();
        done->clear();
    }
    void select(const QRectF& area, int bin)
    {
        body->dispA->selected = true;
        body->dispA->selectedArea = area;
        body->aHWidth_->setText(QString::number(bin));
        body->aVWidth_->setText(QString::number(bin));
        body->vHWidth_->setText(QStringLiteral("1"));
        body->vVWidth_->setText(QStringLiteral("1"));
    }
    void onlyEdgeMode()
    {
        for (QCheckBox* box :
            { analyzer().Sel2DAMLCFA, analyzer().Sel2DAElemA, analyzer().Sel2DARAA, analyzer().Sel2DFVA })
            box->setChecked(false);
        analyzer().Sel2DA->setChecked(true);
        analyzer().Sel2DADEdgeA->setChecked(true);
    }
    // The serial of the batch command, none from the window.
    CmdSerial toggle(Caller c)
    {
        if (c == Caller::Window) {
            body->start2DAnalysis();
            return NoCmdSerial;
        }
        body->execCmdSlot(
            CmdLine(QStringLiteral("analyzer_exec_2da")), false, nextTicket(body->batchReports));
        return lastTicketSerial();
    }
    // The commands the 2D runs reported to, in order (a load reports its own id).
    QList<CmdSerial> reported() const
    {
        QList<CmdSerial> serials;
        for (const QList<QVariant>& args : *done) {
            if (args.at(0).toInt() == RunDone)
                serials.append(args.at(1).toULongLong());
        }
        return serials;
    }
    int reports() const { return int(reported().size()); }
    // The end of a run however it ends: the run flag's fall.
    void waitForRunEnd() { QTRY_VERIFY_WITH_TIMEOUT(!body->analysisRunning, Timeout); }
    // A finished run over the 63 x 42 area at bin 10 (six points), its edge map shown.
    void runShowingEdgeMap()
    {
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        body->start2DAnalysis();
        waitForRunEnd();
        analyzer().ShowDEdge->setChecked(true);
    }
    double cell(const Analyzed2DRes& m, int x, int y) const { return m.values[size_t(y * m.area.w + x)]; }
    // Lets queued answers still under way arrive, so a stray report would be seen.
    static void settle() { QTest::qWait(300); }

private slots:
    void initTestCase()
    {
        // A Stop logs on the batch thread; QtTest's logger must not meet it as a row starts.
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.batch.debug=false"));
        // The batch lines a test runs are looked up in the tables initGlobals fills.
        setCommandTablesInit(&initExCmdTables);
    }
    void init()
    {
        initGlobals();
        theConfig = ConfigStore();
        body = std::make_unique<Body>();
        done = std::make_unique<QSignalSpy>(body.get(), &Body::finishBatchExec);
        progress.clear();
        points = 0;
        // After the main window's own link, so Progress is read as the point left it.
        connect(body->analyzer.get(), &Analyzer::finished, this, [this] {
            ++points;
            progress.append(analyzer().Progress->text());
        });
        onlyEdgeMode();
    }
    void cleanup()
    {
        // No command is reported twice, and none reports with the window's no-serial.
        const QList<CmdSerial> serials = reported();
        QVERIFY(!serials.contains(NoCmdSerial));
        QCOMPARE(QSet<CmdSerial>(serials.cbegin(), serials.cend()).size(), serials.size());
        done.reset();
        body.reset();
    }

    // A 63 x 42 area at bin 10: six points, 21 x 21 blocks, Progress 73.81 at the second row and
    // 100.00 at the end; one report to a batch call that started it, there when the run flag
    // falls, none for the window.
    void exampleRun_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<int>("expectedReports");
        QTest::newRow("window") << Caller::Window << 0;
        QTest::newRow("batch") << Caller::Batch << 1;
    }
    void exampleRun()
    {
        QFETCH(Caller, caller);
        QFETCH(int, expectedReports);
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        AnalyzeCond ac;
        emit analyzer().askAnalyzeCond(ac);
        QCOMPARE(ac.curX, 10);
        QCOMPARE(ac.stepX, 21);
        toggle(caller);
        QVERIFY(body->analysisRunning);
        QVERIFY(analyzer().inRun());
        QCOMPARE(analyzer().Progress->text(), QStringLiteral(" 0.00"));
        waitForRunEnd();
        QCOMPARE(reports(), expectedReports);
        settle();
        QCOMPARE(reports(), expectedReports);
        QCOMPARE(points, 6);
        QCOMPARE(progress.at(1), QStringLiteral(" 0.00"));
        QCOMPARE(progress.at(2), QStringLiteral("73.81"));
        QCOMPARE(progress.at(5), QStringLiteral("100.00"));
        QVERIFY(!body->analysisRunning);
        QVERIFY(!analyzer().inRun());

        const Analyzed2DRes& m = analyzer().dEdgeMap;
        QCOMPARE(m.area.w, W);
        QCOMPARE(run().maps.dEdge.data(), &m);
        // Each block carries its point's own answer: equal along a column, different across.
        for (int x : { 0, 20 })
            for (int y : { 0, 20, 21, 41 })
                QCOMPARE(cell(m, x, y), cell(m, 10, 10));
        QVERIFY(cell(m, 10, 10) != cell(m, 31, 10));
        QVERIFY(cell(m, 31, 10) != cell(m, 52, 10));
        QCOMPARE(cell(m, 62, 41), cell(m, 52, 31));
        QCOMPARE(cell(m, 63, 0), 0.0);
        QCOMPARE(cell(m, 0, 42), 0.0);
        QCOMPARE(body->dispA->map, analyzer().currentResMap());
    }

    // A second toggle stops at once and a third starts anew: the stopped run's point in flight
    // is neither recorded nor reported, and every batch call gets one report: the call that
    // started the run and the one that stopped it at the stop, the third when its run ends.
    // From the window nothing is reported.
    void stopThenStart_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::newRow("window") << Caller::Window;
        QTest::newRow("batch") << Caller::Batch;
    }
    void stopThenStart()
    {
        QFETCH(Caller, caller);
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        const CmdSerial first = toggle(caller);
        const CmdSerial second = toggle(caller);
        QVERIFY(!body->analysisRunning);
        QVERIFY(!analyzer().inRun());
        const bool batch = caller == Caller::Batch;
        const QList<CmdSerial> atStop { first, second };
        QCOMPARE(reported(), batch ? atStop : QList<CmdSerial>());
        const CmdSerial third = toggle(caller);
        waitForRunEnd();
        settle();
        const QList<CmdSerial> atEnd { first, second, third };
        QCOMPARE(reported(), batch ? atEnd : QList<CmdSerial>());
        // The stopped run's point gets no finished(): the new run's six points alone.
        QCOMPARE(points, 6);
        QCOMPARE(progress.last(), QStringLiteral("100.00"));
    }

    // A run builds the next point's spectrum while the worker analyses the current one. A new
    // run must not take a spectrum the stopped run built ahead: here the stopped run built
    // (31, 10) before an energy shift was set, and (31, 10) is the new run's first point.
    void newRunBuildsItsOwnFirstSpectrum()
    {
        loadStacks();
        const QRectF second(21, 0, 42, 42); // first point (31, 10)
        select(second, 10);
        body->start2DAnalysis();
        waitForRunEnd();
        const double unshifted = cell(analyzer().dEdgeMap, 31, 10);

        select(QRectF(0, 0, 63, 42), 10); // first point (10, 10), then (31, 10)
        body->start2DAnalysis();
        body->start2DAnalysis();
        QVERIFY(!body->analysisRunning);

        constexpr double Shift = 5;
        AnalyzeCond whole;
        whole.set(W, H, 0, 0, QRectF(0, 0, W, H), -1, -1);
        body->calibration->eShiftMap.setAnalyzeCond(whole);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                body->calibration->eShiftMap.setData(x, y, 0, 0, Shift);

        select(second, 10);
        body->start2DAnalysis();
        waitForRunEnd();
        QVERIFY(std::abs(cell(analyzer().dEdgeMap, 31, 10) - (unshifted - Shift)) < 1e-6);
    }

    // A cursor spectrum in flight when the run starts: its answers are not taken for the first
    // point's, which gets its own.
    void startDuringCursorAnalysis()
    {
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        body->display->setCursor(60, 40);
        body->showXafsSpectrum();
        QVERIFY(analyzer().pendingCount() > 0);
        body->start2DAnalysis();
        waitForRunEnd();
        settle();
        QCOMPARE(points, 6);
        const Analyzed2DRes& m = analyzer().dEdgeMap;
        QCOMPARE(cell(m, 10, 10), cell(m, 10, 31));
        QVERIFY(cell(m, 10, 10) != cell(m, 52, 10));
    }

    // A run builds every point with the total-I0 file in use when it started: a file chosen,
    // replaced or cleared as the first point is done (a further point already built ahead) leaves
    // the run's map equal to that of a run without the change; the next run takes the new file.
    void totalI0KeptForTheRun_data()
    {
        QTest::addColumn<int>("atStart"); // the step of the file's I0 at this image; 0 no file
        QTest::addColumn<int>("meanwhile");
        QTest::newRow("chosen") << 0 << 20;
        QTest::newRow("replaced") << 20 << 45;
        QTest::newRow("cleared") << 20 << 0;
    }
    void totalI0KeptForTheRun()
    {
        QFETCH(int, atStart);
        QFETCH(int, meanwhile);
        QTemporaryDir tmp;
        QVERIFY(tmp.isValid());
        // The I0 of the 3 x 3 box of the I0 stack with a step: a second edge in every spectrum.
        const auto use
            = [&](int step) { QVERIFY(chooseStepTotalI0File(*body, tmp.path(), Energies, 9 * 5000, step)); };
        const Analyzed2DRes& m = analyzer().dEdgeMap;
        const auto runMap = [&](std::vector<double>& values) {
            // The cursor spectrum the file's choice analysed live is done first.
            QTRY_COMPARE_WITH_TIMEOUT(analyzer().pendingCount(), 0, Timeout);
            body->start2DAnalysis();
            waitForRunEnd();
            values.assign(m.values.get(), m.values.get() + size_t(W) * size_t(H));
        };
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        std::vector<double> changed;
        std::vector<double> unchanged;
        use(meanwhile);
        runMap(changed);
        use(atStart);
        runMap(unchanged);
        // The file makes a difference at the points built after the change.
        for (int x : { 10, 31, 52 })
            QVERIFY(cell(m, x, 31) != changed[size_t(31 * W + x)]);

        QObject links; // the link below ends with the test
        int runPoints = 0;
        connect(body->analyzer.get(), &Analyzer::finished, &links, [&] {
            if (body->analysisRunning && ++runPoints == 1)
                use(meanwhile);
        });
        std::vector<double> kept;
        runMap(kept);
        QCOMPARE(runPoints, 5); // the last point is finished after the run flag fell
        QVERIFY(kept == unchanged);
        std::vector<double> next;
        runMap(next);
        QVERIFY(next == changed);
    }

    // Bin 0 visits every pixel of the area; a negative bin acts as its size.
    void bins_data()
    {
        QTest::addColumn<int>("bin");
        QTest::addColumn<int>("expected");
        QTest::newRow("0") << 0 << 60;
        QTest::newRow("-1") << -1 << 6;
        QTest::newRow("-2") << -2 << 2;
    }
    void bins()
    {
        QFETCH(int, bin);
        QFETCH(int, expected);
        loadStacks();
        select(QRectF(0, 0, 10, 6), bin);
        toggle(Caller::Batch);
        QTRY_COMPARE_WITH_TIMEOUT(reports(), 1, Timeout);
        settle();
        QCOMPARE(reports(), 1);
        QCOMPARE(points, expected);
    }

    // Refused starts: a batch call gets its report at once, a click none.
    void refused_data()
    {
        QTest::addColumn<bool>("images");
        QTest::addColumn<int>("uncheck"); // 0 nothing, 1 the main mode Sel2DA, 2 every mode box
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<int>("expectedReports");
        QTest::newRow("no image, window") << false << 0 << Caller::Window << 0;
        QTest::newRow("no image, batch") << false << 0 << Caller::Batch << 1;
        QTest::newRow("main mode off, window") << true << 1 << Caller::Window << 0;
        QTest::newRow("main mode off, batch") << true << 1 << Caller::Batch << 1;
        QTest::newRow("no mode box, batch") << true << 2 << Caller::Batch << 1;
    }
    void refused()
    {
        QFETCH(bool, images);
        QFETCH(int, uncheck);
        QFETCH(Caller, caller);
        QFETCH(int, expectedReports);
        if (images)
            loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        if (uncheck == 1)
            analyzer().SelProcMaps->setChecked(true); // the other main mode
        if (uncheck == 2)
            analyzer().Sel2DADEdgeA->setChecked(false);
        // Said at warning level: a batch log without debug lines shows why nothing ran.
        QTest::ignoreMessage(QtWarningMsg,
            images ? "2D analysis not started: no analysis mode is checked"
                   : "2D analysis not started: no I1 image is loaded");
        toggle(caller);
        QVERIFY(!body->analysisRunning);
        QVERIFY(!analyzer().inRun());
        QCOMPARE(reports(), expectedReports);
        settle();
        QCOMPARE(reports(), expectedReports);
        QCOMPARE(points, 0);
    }

    // An edge shift that compares with a reference it does not have (a step that cannot be
    // made, no file, a file that failed to load after a good one) is refused with a warning and
    // its report to a batch call; the maps keep the last run's values. A step that can be made
    // runs.
    void comparisonReference_data()
    {
        QTest::addColumn<bool>("stepTarget");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("fileLoaded");
        QTest::addColumn<QString>("failedLoad"); // after the file: "command", "dialog" or none
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<bool>("runs");
        QTest::newRow("step 0 after a file, batch") << true << "0" << true << "" << Caller::Batch << false;
        QTest::newRow("step 0 after a file, window") << true << "0" << true << "" << Caller::Window << false;
        QTest::newRow("step not a number, batch") << true << "x" << false << "" << Caller::Batch << false;
        QTest::newRow("no file, batch") << false << "0.01" << false << "" << Caller::Batch << false;
        QTest::newRow("file, then a missing one by command, batch")
            << false << "0" << true << "command" << Caller::Batch << false;
        QTest::newRow("file, then a missing one in the dialog, window")
            << false << "0" << true << "dialog" << Caller::Window << false;
        QTest::newRow("step, batch") << true << "0.01" << true << "" << Caller::Batch << true;
        QTest::newRow("file, batch") << false << "0" << true << "" << Caller::Batch << true;
    }
    void comparisonReference()
    {
        QFETCH(bool, stepTarget);
        QFETCH(QString, step);
        QFETCH(bool, fileLoaded);
        QFETCH(QString, failedLoad);
        QFETCH(Caller, caller);
        QFETCH(bool, runs);
        // Batch-thread lines logged while the next row starts would crash QtTest's logger.
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.analyzer.warning=true\n"
                                                        "plomvexard.mainwindow.warning=true\n"
                                                        "plomvexard.batch.debug=false"));
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        body->start2DAnalysis(); // at the mid point: no reference needed
        waitForRunEnd();
        settle();
        const Analyzed2DRes& m = analyzer().dEdgeMap;
        const std::vector<double> before(
            m.values.get(), m.values.get() + size_t(m.area.w) * size_t(m.area.h));
        QVERIFY(cell(m, 31, 10) != 0.0);
        points = 0;
        done->clear();

        QTemporaryDir tmp;
        if (fileLoaded) {
            const QString path = tmp.filePath(QStringLiteral("comparison.dat"));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Text));
            for (int i = 0; i < Energies; ++i)
                f.write(QByteArray::number(E0 + i) + ' '
                    + QByteArray::number(-std::log(i1Sample(30, E0 + i) / 5000)) + '\n');
            f.close();
            analyzer().DEdgeCWFileSelect->load(path);
            QVERIFY(analyzer().dEdgeRef.count() > 0);
        }
        if (!failedLoad.isEmpty()) {
            const QString missing = tmp.filePath(QStringLiteral("missing.dat"));
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^Can't load the comparison spectrum ")));
            if (failedLoad == QLatin1String("command"))
                body->execCmdSlot(CmdLine(QStringLiteral("analyzer_dEdge_comp_file_name ") + missing), false,
                    nextTicket(body->batchReports));
            else
                emit analyzer().DEdgeCWFileSelect->fileDialog->fileSelected(missing);
            QCOMPARE(analyzer().DEdgeCWFileSelect->Selected->text(), missing);
        }
        analyzer().selectDEdgeMode(1);
        analyzer().selectDEdgeCompTarget(stepTarget ? 1 : 0);
        analyzer().DEdgeCWStepAt->setText(QStringLiteral("8980"));
        analyzer().DEdgeCWStepWeV->setText(QStringLiteral("100"));
        analyzer().DEdgeCWStepDEeV->setText(step);
        if (stepTarget && !(step.toDouble() > 0))
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^No comparison step made: ")));
        if (!runs)
            QTest::ignoreMessage(QtWarningMsg,
                "2D analysis not started: the edge shift has no reference spectrum to compare with");
        toggle(caller);
        if (runs) {
            QTRY_COMPARE_WITH_TIMEOUT(reports(), 1, Timeout);
            QCOMPARE(points, 6);
            return;
        }
        QVERIFY(!body->analysisRunning);
        QVERIFY(!analyzer().inRun());
        QCOMPARE(reports(), caller == Caller::Batch ? 1 : 0);
        settle();
        QCOMPARE(points, 0);
        QCOMPARE(reports(), caller == Caller::Batch ? 1 : 0);
        QVERIFY(std::equal(before.begin(), before.end(), m.values.get()));
    }

    // Clearing or replacing the I1 stack ends a run; a run a batch call started reports then.
    void stackDropped_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<int>("expectedReports");
        QTest::newRow("cleared, window") << Caller::Window << false << 0;
        QTest::newRow("cleared, batch") << Caller::Batch << false << 1;
        QTest::newRow("replaced, batch") << Caller::Batch << true << 1;
    }
    void stackDropped()
    {
        QFETCH(Caller, caller);
        QFETCH(bool, replace);
        QFETCH(int, expectedReports);
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        // Dropped as the first point is done, after the main window has sent the second.
        QMetaObject::Connection once;
        once = connect(body->analyzer.get(), &Analyzer::finished, this, [&] {
            disconnect(once);
            if (replace)
                body->readI1Files(QStringList(), true);
            else
                body->clearI1Files();
        });
        toggle(caller);
        QTRY_VERIFY_WITH_TIMEOUT(points >= 1, Timeout);
        QVERIFY(!body->analysisRunning);
        QVERIFY(!analyzer().inRun());
        QCOMPARE(reports(), expectedReports);
        settle();
        QCOMPARE(reports(), expectedReports);
        // The second point, in flight when the stack went, is not recorded.
        QCOMPARE(cell(analyzer().dEdgeMap, 31, 10), 0.0);
    }

    // However a run ends, the batch call that started it gets one report, and so does a batch
    // call that stops it (also at the last point, whose answer still in flight adds nothing),
    // each with its own serial, whatever happened meanwhile; the window's calls get none. The
    // interpreter, not this window, decides that a report to a stopped batch's call is stale.
    void reportsPerCall_data()
    {
        QTest::addColumn<Caller>("starter");
        QTest::addColumn<QString>("meanwhile"); // after the start: the batch window's Stop, a command
        QTest::addColumn<QString>("end"); // the window's toggle or stop, a batch toggle, the stack cleared
        QTest::addColumn<int>("atPoint"); // the end comes as this point is done
        QTest::addColumn<QString>("reportedTo"); // the starting call, the ending call
        const Caller batch = Caller::Batch;
        const Caller window = Caller::Window;
        const QString none;
        const QString stopped = QStringLiteral("Stop");
        const QString command = QStringLiteral("command");
        const QString complete = QStringLiteral("complete");
        const QString start = QStringLiteral("start");
        const QString both = QStringLiteral("start end");
        const QString ender = QStringLiteral("end");
        QTest::newRow("batch run to its end") << batch << none << complete << 0 << start;
        QTest::newRow("window run to its end") << window << none << complete << 0 << none;
        QTest::newRow("batch run, window stop") << batch << none << "stop" << 1 << start;
        QTest::newRow("batch run, window toggle") << batch << none << "window" << 1 << start;
        QTest::newRow("batch run, batch toggle") << batch << none << "batch" << 1 << both;
        QTest::newRow("batch run, batch toggle at the last point") << batch << none << "batch" << 5 << both;
        QTest::newRow("window run, batch toggle") << window << none << "batch" << 1 << ender;
        QTest::newRow("window run, window toggle") << window << none << "window" << 1 << none;
        QTest::newRow("window run, window stop") << window << none << "stop" << 1 << none;
        QTest::newRow("window run, stack cleared") << window << none << "clear" << 1 << none;
        QTest::newRow("window run, batch stopped, run to its end")
            << window << stopped << complete << 0 << none;
        QTest::newRow("window run, another command, run to its end")
            << window << command << complete << 0 << none;
        QTest::newRow("batch stopped, run to its end") << batch << stopped << complete << 0 << start;
        QTest::newRow("batch stopped, window stop") << batch << stopped << "stop" << 1 << start;
        QTest::newRow("batch stopped, batch toggle") << batch << stopped << "batch" << 1 << both;
        QTest::newRow("another command, run to its end") << batch << command << complete << 0 << start;
        QTest::newRow("another command, stack cleared") << batch << command << "clear" << 1 << start;
    }
    void reportsPerCall()
    {
        QFETCH(Caller, starter);
        QFETCH(QString, meanwhile);
        QFETCH(QString, end);
        QFETCH(int, atPoint);
        QFETCH(QString, reportedTo);
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        QObject links; // the link below ends with the test
        bool ended = false;
        CmdSerial ender = NoCmdSerial;
        connect(body->analyzer.get(), &Analyzer::finished, &links, [&] {
            if (points != atPoint || ended)
                return;
            ended = true;
            if (end == QLatin1String("window"))
                ender = toggle(Caller::Window);
            else if (end == QLatin1String("stop"))
                body->stop2DAnalysis();
            else if (end == QLatin1String("batch"))
                ender = toggle(Caller::Batch);
            else
                body->clearI1Files();
        });
        const CmdSerial starterSerial = toggle(starter);
        if (meanwhile == QLatin1String("Stop"))
            body->batchCtrl->Stop->click();
        else if (meanwhile == QLatin1String("command"))
            body->execCmdSlot(
                CmdLine(QStringLiteral("analyzer_set_fixed_scale 0")), false, nextTicket(body->batchReports));
        if (end == QLatin1String("complete"))
            waitForRunEnd();
        else
            QTRY_VERIFY_WITH_TIMEOUT(ended, Timeout);
        QVERIFY(!body->analysisRunning);
        QList<CmdSerial> expected;
        if (reportedTo.contains(QLatin1String("start")))
            expected.append(starterSerial);
        if (reportedTo.contains(QLatin1String("end")))
            expected.append(ender);
        QCOMPARE(reported(), expected);
        body->stop2DAnalysis();
        settle();
        QCOMPARE(reported(), expected);
        if (end == QLatin1String("complete"))
            QCOMPARE(points, 6);
    }

    // A run in progress is the run's own flag: every reader of it (the main window's name for
    // it, the display's, the workflow's and the run's, the analyzer's run flag directly and
    // through its port) says so from the start, at each point the main window takes but the
    // last, and none after any kind of end, the point in flight answered included.
    void runFlagReaders_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("last point") << QStringLiteral("complete");
        QTest::newRow("toggled") << QStringLiteral("toggle");
        QTest::newRow("stopped") << QStringLiteral("stop");
        QTest::newRow("stack cleared") << QStringLiteral("clear");
    }
    void runFlagReaders()
    {
        QFETCH(QString, end);
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        const auto readers = [this] {
            return QList<bool> { body->analysisRunning, body->analysis2D->running(), run().running(),
                analyzer().inRun(), body->analyzerPort.runInProgress() };
        };
        const QList<bool> on(5, true);
        const QList<bool> off(5, false);
        QCOMPARE(readers(), off);
        QObject links; // the links below end with the test
        QList<QList<bool>> atPoints; // as each point left them
        connect(body->analyzer.get(), &Analyzer::finished, &links, [&] { atPoints.append(readers()); });
        QList<bool> afterEnd;
        QMetaObject::Connection once;
        if (end != QLatin1String("complete")) {
            // Ended as the first point is done, with the second in flight.
            once = connect(body->analyzer.get(), &Analyzer::finished, &links, [&] {
                disconnect(once);
                if (end == QLatin1String("toggle"))
                    body->start2DAnalysis();
                else if (end == QLatin1String("stop"))
                    body->stop2DAnalysis();
                else
                    body->clearI1Files();
                afterEnd = readers();
            });
        }
        body->start2DAnalysis();
        QCOMPARE(readers(), on);
        if (end == QLatin1String("complete")) {
            QTRY_COMPARE_WITH_TIMEOUT(atPoints.size(), 6, Timeout);
            for (qsizetype i = 0; i + 1 < atPoints.size(); ++i)
                QCOMPARE(atPoints[i], on);
            QCOMPARE(atPoints.last(), off);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!afterEnd.isEmpty(), Timeout);
            QCOMPARE(atPoints.first(), on);
            QCOMPARE(afterEnd, off);
        }
        settle();
        QCOMPARE(readers(), off);
    }

    // A selection wholly off the image: the run ends at once, reported to a batch call.
    void noPointOnImage_data()
    {
        QTest::addColumn<Caller>("caller");
        QTest::addColumn<int>("expectedReports");
        QTest::newRow("window") << Caller::Window << 0;
        QTest::newRow("batch") << Caller::Batch << 1;
    }
    void noPointOnImage()
    {
        QFETCH(Caller, caller);
        QFETCH(int, expectedReports);
        loadStacks();
        select(QRectF(200, 200, 30, 30), 2);
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^2D analysis: no point on the image")));
        toggle(caller);
        QCOMPARE(reports(), expectedReports);
        QVERIFY(!body->analysisRunning);
        QCOMPARE(analyzer().Progress->text(), QStringLiteral("100.00"));
    }

    void deglitch()
    {
        body->deglitch(); // no map shown: nothing
        runShowingEdgeMap();
        if (QTest::currentTestFailed())
            return;
        Analyzed2DRes* m = analyzer().currentResMap();
        QCOMPARE(m, &analyzer().dEdgeMap);
        body->DeGlitchFactor->setText(QStringLiteral("3"));
        body->DeGlitchRatio->setText(QStringLiteral("0.2"));
        body->DeGlitch->click();
        QCOMPARE(m->deglitchF, 3.0);
        QCOMPARE(m->deglitchR, 0.2);
        QVERIFY(m->useProcImg);
    }

    // The statistics of the run's map over the same area, the range they report, and a repaint
    // that asks for them again without starting a cycle.
    void statistics()
    {
        runShowingEdgeMap();
        if (QTest::currentTestFailed())
            return;
        MapStatistics& st = *body->statistics;
        QSignalSpy ranges(&st.stats, &Stats::rangeSelected);
        body->ShowStatistics->click();
        QVERIFY(st.stats.isVisible());
        QCOMPARE(st.stats.stats().pointCount, 6u);
        const Analyzed2DRes& m = analyzer().dEdgeMap;
        QCOMPARE(st.stats.stats().valMin, std::min({ cell(m, 10, 10), cell(m, 31, 10), cell(m, 52, 10) }));
        QVERIFY(st.range.on);
        QCOMPARE(st.range.lower, st.stats.selLower());
        QCOMPARE(st.range.upper, st.stats.selUpper());
        st.stats.setOverImage(true);
        QVERIFY(st.range.shown);
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        body->dispA->repaint();
        QTest::qWait(200);
        const auto settled = ranges.count();
        QTest::qWait(300);
        QCOMPARE(ranges.count(), settled);
        st.stats.hide();
    }

    // A repaint of the view asks the statistics window again, over the area as it is now, but
    // not while a run is writing the map.
    void repaintAsksStatisticsOutsideRun()
    {
        runShowingEdgeMap();
        if (QTest::currentTestFailed())
            return;
        MapStatistics& st = *body->statistics;
        body->ShowStatistics->click();
        const auto points = [&st] { return st.stats.stats().pointCount; };
        QCOMPARE(points(), 6u);
        QImage canvas(body->dispA->size(), QImage::Format_ARGB32);
        const auto repaint = [&] {
            QPainter p(&canvas);
            body->draw(&p);
        };
        // One row of three points from here on.
        select(QRectF(0, 0, 63, 21), 10);
        QList<decltype(points())> whileRunning;
        QObject links; // the link below ends with the test
        connect(body->analyzer.get(), &Analyzer::finished, &links, [&] {
            if (!body->analysisRunning)
                return;
            repaint();
            whileRunning.append(points());
        });
        body->start2DAnalysis();
        waitForRunEnd();
        QCOMPARE(whileRunning, QList<decltype(points())>(2, 6u));
        repaint();
        QCOMPARE(points(), 3u);
        st.stats.hide();
    }

    // The panel's ranges summed over the area into the analyzer's sum map and its image file;
    // without images the map is empty.
    void sumUp()
    {
        loadStacks();
        select(QRectF(0, 0, 63, 42), 10);
        SumUpCtrl* panel = analyzer().findChild<SumUpCtrl*>(QStringLiteral("SumUpC"));
        QCOMPARE(panel, body->sumUpPanel);
        panel->SumUpFrom->setText(QStringLiteral("2"));
        panel->SumUpTo->setText(QStringLiteral("4"));
        panel->AddSumUp->click();
        QFile::remove(QStringLiteral("sumUpImg.png"));
        analyzer().AskSumUp->click();
        const Analyzed2DRes& m = analyzer().sumUpMap;
        const double expected
            = body->i1Imgs[2]->sumAround(31, 10, 10, 10) + body->i1Imgs[3]->sumAround(31, 10, 10, 10);
        QCOMPARE(cell(m, 31, 10), expected);
        QCOMPARE(cell(m, 21, 0), expected);
        QVERIFY(QFileInfo::exists(QStringLiteral("sumUpImg.png")));
        body->clearI1Files();
        analyzer().AskSumUp->click();
        QVERIFY(!m.hasGrids() || m.area.w * m.area.h == 0);
    }
};

QTEST_MAIN(TestAnalysis2DRun)
#include "tst_analysis2drun.moc"
