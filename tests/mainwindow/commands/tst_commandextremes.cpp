// Integers at the ends of the int range through the batch line, into a real main window: loads
// with such skips and cuts, 2D runs and calibrations over bins and areas at those ends, cursor
// positions, and statistics over a selection of the whole int range. Each command ends with its
// one report and nothing is read outside the images.

#include "analyzer.h"
#include "batchctrl.h"
#include "calibworkflow.h"
#include "commandfixture.h"
#include "mapfixtures.h"
#include "mapstatistics.h"
#include "tcpreceiver.h"
#include "tiffdata.h"
#include "walktally.h"

#include <QPlainTextEdit>
#include <QTest>

#include <cmath>

class TestCommandExtremes final : public QObject, public CommandFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(prepareFixtures()); }
    // Every test gets a fresh window.
    void init() { makeBody(freeLoopbackPort()); }
    void cleanup() { dropBody(); }

    // Integers at the ends of the int range through the batch line: loads with such skips and
    // cuts end with their one report, the view takes such positions without overflow.
    void extremeIntegers_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("loaded");
        QTest::newRow("skip int max") << "skip_i1 2147483647" << 1;
        QTest::newRow("skip negative") << "skip_i1 -5" << 4;
        QTest::newRow("cut first int max") << "cut_f_i1 2147483647" << 0;
        QTest::newRow("cut last int max") << "cut_l_i1 2147483647" << 1; // the first file is always read
        QTest::newRow("cuts int min") << "cut_f_i1 -2147483648;cut_l_i1 -2147483648" << 4;
        QTest::newRow("count 0, unit int min")
            << "eng_calc_num_i1 0;eng_calc_disp_unit_i1 -2147483648;eng_calc_base_i1 1e999" << 4;
    }
    void extremeIntegers()
    {
        QFETCH(QString, settings);
        QFETCH(int, loaded);
        for (const QString& s : settings.split(QLatin1Char(';')))
            exec(s);
        const QStringList files = tiffs(QStringLiteral("x"), 4);
        reports->clear();
        exec(QStringLiteral("load_I1_files_of_pattern new %1 *.tif").arg(dir.filePath(QStringLiteral("x"))));
        QVERIFY(reports->wait(20000));
        QCOMPARE(reportedIds(), QList<int> { 4 });
        QCOMPARE(body->i1Imgs.size(), loaded);
        for (const TiffData* d : std::as_const(body->i1Imgs))
            QVERIFY(std::isfinite(d->energy));
    }

    // Bins and areas at the ends of the int range, or turned inside out, then a 2D run or a
    // calibration over the stack through the batch line: each ends with its one report, reads
    // nothing outside the images, steps through the points on them alone and leaves no run
    // behind.
    void extremeRuns_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("run");
        QTest::addColumn<int>("report");
        const QString analysis = QStringLiteral("analyzer_exec_2da");
        const QString calib = QStringLiteral("calib_exec");
        QTest::newRow("2D bins int max") << "set_band_w 2147483647;set_band_h 2147483647" << analysis << 116;
        QTest::newRow("2D bins negative") << "set_analyze_w -5;set_analyze_h -1" << analysis << 116;
        QTest::newRow("2D bins int min")
            << "set_analyze_w -2147483648;set_analyze_h -2147483648" << analysis << 116;
        QTest::newRow("2D region inside out") << "select_region 10 10 5 5" << analysis << 116;
        QTest::newRow("2D region int range")
            << "select_region -2147483648 -2147483648 2147483647 2147483647" << analysis << 116;
        QTest::newRow("calibration bins int max")
            << "set_band_w 2147483647;set_band_h -2147483648" << calib << 141;
        QTest::newRow("calibration bins negative") << "set_analyze_w -5;set_view_h -3" << calib << 141;
        QTest::newRow("calibration region inside out") << "select_region 3 2 1 0" << calib << 141;
        QTest::newRow("calibration region far")
            << "set_analyze_w 0;set_analyze_h 0;select_region -20000 -20000 20000 20000" << calib << 141;
        QTest::newRow("calibration region int range")
            << "select_region -2147483648 -2147483648 2147483647 2147483647" << calib << 141;
    }
    void extremeRuns()
    {
        QFETCH(QString, settings);
        QFETCH(QString, run);
        QFETCH(int, report);
        QVERIFY(runPrep(QStringLiteral("@stack")));
        QVERIFY(runPrep(QStringLiteral("calib_load_std %1/std.dat")));
        QVERIFY(runPrep(QStringLiteral("analyzer_select_analysis_mode 5")));
        for (const QString& line : settings.split(QLatin1Char(';')))
            exec(line);
        reports->clear();
        {
            // A walk over the 4 x 3 images steps through 12 points: a few such walks at most,
            // however far the area reaches; one stepping through the area's points stops at once.
            const WalkTally tally(1000);
            exec(run);
            QTRY_COMPARE_WITH_TIMEOUT(reports->size(), 1, 20000);
            QTest::qWait(100);
            QVERIFY2(!tally.cutShort(), qPrintable(QString::number(tally.steps())));
        }
        QCOMPARE(reportedIds(), QList<int> { report });
        QVERIFY(!body->analysisRunning && !body->calibration->calibRun.isRunning());
        QVERIFY2(!batchLog().contains(QLatin1String("Err:")), qPrintable(batchLog()));
    }

    // Positions and bins at the ends of the int range over a loaded stack: the display and the
    // spectrum at the cursor read nothing outside the images.
    void extremePositions()
    {
        const QStringList files = tiffs(QStringLiteral("pos"), 3);
        exec(QStringLiteral("load_I1_files new %1 %2 %3").arg(files[0], files[1], files[2]));
        QVERIFY(reports->wait(20000));
        for (const char* line :
            { "seek_image -1", "seek_image 2147483647", "seek_image 1", "set_band_w 2147483647",
                "set_band_h -2147483648", "move_position 1 1", "move_position 2147483647 -2147483648",
                "select_region -2147483648 -2147483648 2147483647 2147483647", "set_i1_dark_area",
                "clear_i1_dark_area", "select_disp_image_i0", "cbar_set_all", "Suggesting_Edge 3" })
            exec(QString::fromLatin1(line));
        QCOMPARE(reportedIds(), (QList<int> { 4, 63, 63, 63, 52, 53, 69, 69, 73, 49, 51, 60, 72, 44 }));
        QVERIFY2(!batchLog().contains(QLatin1String("Err:")), qPrintable(batchLog()));
    }

    // A selection of the whole int range over a loaded stack, painted in the shown window: the
    // repaint ends, the statistics count every point of the selection, those off the map with
    // the value 0, and the outline of a range holding 0 over that selection ends as well.
    void statisticsOverTheIntRange()
    {
        QVERIFY(runPrep(QStringLiteral("@stack")));
        Analyzed2DRes* map = body->analyzer->currentResMap();
        QVERIFY(map);
        map->setAnalyzeCond(areaOf(4, 3, 0, 0, QRectF(0, 0, 4, 3)));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                map->setData(x, y, 0, 0, x + 4 * y + 1);
        for (const char* line : { "set_analyze_w 0", "set_analyze_h 0", "stats_bins 12", "stats_over_image 1",
                 "select_region -2147483648 -2147483648 2147483647 2147483647" })
            exec(QString::fromLatin1(line));
        body->show();
        QVERIFY(QTest::qWaitForWindowExposed(body.get()));
        body->dispA->repaint();

        const StatsCalc& s = body->statistics->stats.stats();
        const quint64 count = 18446744065119617025ULL; // (2^32 - 1)^2
        QCOMPARE(s.pointCount, count);
        QCOMPARE(s.valMin, 0.0);
        QCOMPARE(s.valMax, 12.0);
        QCOMPARE(s.valMean, 78.0 / double(count));
        // Bins of width 1: 0 and the points off the map, then 1 .. 10, then 11 and 12.
        QList<quint64> bins(12, 1);
        bins[0] = count - 12;
        bins[11] = 2;
        QCOMPARE(s.binCounts, bins);
        QVERIFY(body->statistics->range.on);
        QCOMPARE(body->statistics->range.lower, 0.0);
        QCOMPARE(body->statistics->range.upper, 12.0);
        body->dispA->repaint(); // now with the outline
        body->hide();
    }
};

QTEST_MAIN(TestCommandExtremes)
#include "tst_commandextremes.moc"
