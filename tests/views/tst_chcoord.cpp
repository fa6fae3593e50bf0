/*
 * Checks ChCoord, which maps real data coordinates to screen pixels and back, along with its
 * helpers: tickStep and tickValues for axis ticks, and toPixel for rounding to whole pixels. Each
 * slot builds its own ChCoord, so no state passes between slots. The data-driven slots pair a
 * _data table with a slot that fetches one row at a time. The cases cover flipped screen pairs,
 * margins, clamping, border zones, unusable or huge intervals and zero-width ranges.
 */
#include "chcoord.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace
{
// NaN and Inf are used as inputs in the data rows of the interval and pixel tests.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
} // namespace

class TestChCoord final : public QObject
{
    Q_OBJECT

private slots:
    void defaultMapsUnitOntoUnit()
    {
        ChCoord c;
        for (double v : { 0.0, 0.25, 1.0, -3.0 }) {
            QCOMPARE(c.realToScreenX(v), v);
            QCOMPARE(c.realToScreenY(v), v);
            QCOMPARE(c.screenToRealX(v), v);
            QCOMPARE(c.screenToRealY(v), v);
        }
    }

    void flippedScreenAndMargins()
    {
        ChCoord c;
        // The screen pair runs from 300 down to 0, so real y -1 lands on screen row 300 and real y
        // 1 on row 0.
        c.setScreenRect(0, 300, 500, 0);
        c.setRealRange(10, -1, 20, 1);
        QCOMPARE(c.realToScreenY(-1), 300.0);
        QCOMPARE(c.realToScreenY(1), 0.0);
        QCOMPARE(c.screenToRealY(150), 0.0);

        // The margins take 10% at the low end of each screen pair and 5% at the high end: 50 and
        // 475 on the 500 px width, 270 and 15 on the 300 px height. A real width of 10 over 425 px
        // makes 2 units 85 px, and the offset is measured from plotArea.x0, so 135 - 50 = 85 px
        // gives 2.
        c.applyMargins();
        QCOMPARE(c.plotArea.x0, 50.0);
        QCOMPARE(c.plotArea.x1, 475.0);
        QCOMPARE(c.plotArea.y0, 270.0);
        QCOMPARE(c.plotArea.y1, 15.0);
        QCOMPARE(c.realToScreenY(-1), 270.0);
        QCOMPARE(c.realToScreenY(1), 15.0);
        QCOMPARE(c.realToScreenX(10), 50.0);
        QCOMPARE(c.realToScreenDX(2), 85.0);
        QCOMPARE(c.screenToRealDX(85), 2.0);
        QCOMPARE(c.screenToRealOffsetX(135), 2.0);
        // The screen rectangle itself is untouched by the margins.
        QCOMPARE(c.screenRect.y0, 300.0);

        ChCoord narrow;
        // On a 99 px width the margins are truncated to whole pixels: 9.9 becomes 9, and 4.95
        // becomes 4, giving 99 - 4 = 95.
        narrow.setScreenRect(0, 0, 99, 10);
        narrow.applyMargins();
        QCOMPARE(narrow.plotArea.x0, 9.0);
        QCOMPARE(narrow.plotArea.x1, 95.0);
    }

    void clampedConversionKeepsTheEdgeValue()
    {
        ChCoord c;
        c.setScreenRect(0, 0, 100, 100);
        c.setRealXRange(5, 15);
        QCOMPARE(c.screenToRealClampedX(-20), 5.0);
        QCOMPARE(c.screenToRealClampedX(200), 15.0);
        // With a reversed range, screen 0 maps to 15, so clamping keeps the value belonging to
        // that edge, and the midpoint 50 still maps to 10.
        c.setRealXRange(15, 5); // reversed range
        QCOMPARE(c.screenToRealClampedX(-20), 15.0);
        QCOMPARE(c.screenToRealClampedX(50), 10.0);
    }

    void borderTests()
    {
        ChCoord c;
        // The default border zone is a tenth of each side. The test is strict, so a point exactly
        // 20 px from the edge is outside the zone.
        c.setScreenRect(0, 100, 200, 0); // border zone 20 px in x, 10 px in y
        QVERIFY(!c.nearScreenBorderX(180)); // exactly at max - c
        QVERIFY(c.nearScreenBorderX(180.5));
        QVERIFY(c.nearScreenBorderX(19));
        QVERIFY(!c.nearScreenBorderX(100));
        QVERIFY(c.nearScreenBorderX(-5)); // beyond the pair
        QVERIFY(c.nearScreenBorderY(95)); // flipped pair
        QVERIFY(!c.nearScreenBorderY(50));
        // With this set to 0.25, both plot-area checks use a quarter of each 100 px side, so 120
        // and 80 fall inside the zone and 130 falls outside.
        c.borderFraction[1] = 0.25;
        c.setPlotArea(100, 0, 200, 100);
        QVERIFY(c.nearPlotBorderX(120));
        QVERIFY(!c.nearPlotBorderX(130));
        QVERIFY(c.nearPlotBorderY(80));
    }

    void tickStep_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("last");
        // The step follows the span: 1 gives 0.2, 15 gives 2, 39.5 gives 5. first is the smallest
        // multiple of the step not below a, and last is the largest not above b, for example 5 and
        // 40 for the interval 2.5 to 42.
        QTest::newRow("0-1") << 0.0 << 1.0 << 0.2 << 0.0 << 1.0;
        QTest::newRow("895-910") << 895.0 << 910.0 << 2.0 << 896.0 << 910.0;
        QTest::newRow("2.5-42") << 2.5 << 42.0 << 5.0 << 5.0 << 40.0;
        QTest::newRow("leading 5") << 0.0 << 5.5 << 1.0 << 0.0 << 5.0;
        QTest::newRow("leading 9") << -1.0 << 8.0 << 2.0 << 0.0 << 8.0;
        QTest::newRow("span 10 exactly") << 0.0 << 10.0 << 2.0 << 0.0 << 10.0;
    }
    void tickStep()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        double step = 0, first = 0, last = 0;
        const double ret = ChCoord::tickStep(a, b, step, first, last);
        QTEST(step, "step");
        QTEST(first, "first");
        QTEST(last, "last");
        // tickStep returns the last tick, and tickValues must list the same first and last ticks
        // with 4 to 16 entries.
        QCOMPARE(ret, last);
        const QList<double> ticks = tickValues(a, b);
        QVERIFY(!ticks.isEmpty());
        QCOMPARE(ticks.first(), first);
        QCOMPARE(ticks.last(), last);
        QVERIFY(ticks.size() >= 4 && ticks.size() <= 16);
    }

    // Intervals without a usable step must give no ticks, and a loop over them must end.
    void tickStepOfUnusableIntervals_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("empty") << 3.0 << 3.0;
        QTest::newRow("reversed") << 10.0 << 1.0;
        QTest::newRow("NaN") << NaN << 1.0;
        QTest::newRow("infinite") << 0.0 << Inf;
        QTest::newRow("both infinite") << -Inf << Inf;
        QTest::newRow("span overflows") << -1e308 << 1e308;
        QTest::newRow("span underflows") << 0.0 << 4.9e-324;
    }
    void tickStepOfUnusableIntervals()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        // step starts at -1 so the check proves that tickStep writes 0. With a zero step, only
        // first > last keeps drawn at 0; the guard of 1000 ends the loop if that does not hold.
        double step = -1, first = 0, last = 0;
        ChCoord::tickStep(a, b, step, first, last);
        QCOMPARE(step, 0.0);
        int drawn = 0;
        for (double t = first; t <= last && drawn < 1000; t += step)
            ++drawn;
        QCOMPARE(drawn, 0);
        QVERIFY(tickValues(a, b).isEmpty());
    }

    // At 1e18 a double moves in steps of 128, so the step of 20 chosen for a span of 128 no
    // longer moves "t += step"; the ticks are counted, not accumulated, and still end.
    void ticksOfAHugeOffsetEnd()
    {
        const double a = 1e18;
        const double b = 1e18 + 128;
        double step = 0, first = 0, last = 0;
        ChCoord::tickStep(a, b, step, first, last);
        // This confirms that the step really vanishes at this magnitude before tickValues is shown
        // to end.
        QCOMPARE(first + step, first);
        const QList<double> ticks = tickValues(a, b);
        QVERIFY(!ticks.isEmpty());
        QVERIFY(ticks.size() <= 16);
    }

    void degenerateRangesStayFinite()
    {
        ChCoord c;
        c.setScreenRect(0, 100, 200, 0);
        // With a zero-width real range, every value maps to the centre of the screen pair: 100 on
        // 0..200 and 50 on 100..0. Deltas become 0.
        c.setRealRange(5, 7, 5, 7); // zero-width data range: a flat profile
        QCOMPARE(c.realToScreenX(5), 100.0);
        QCOMPARE(c.realToScreenX(9), 100.0);
        QCOMPARE(c.realToScreenY(7), 50.0);
        QCOMPARE(c.realToScreenDX(3), 0.0);

        c.setRealRange(0, 0, 10, 10);
        // With an empty plot area, every screen position, offset and clamped value maps to the
        // middle of the real range, which is 5, and deltas are 0.
        c.setPlotArea(30, 30, 30, 30); // empty plot area
        QCOMPARE(c.screenToRealX(12), 5.0);
        QCOMPARE(c.screenToRealY(-4), 5.0);
        QCOMPARE(c.screenToRealDY(8), 0.0);
        QCOMPARE(c.screenToRealOffsetX(8), 5.0);
        QCOMPARE(c.screenToRealClampedX(8), 5.0);
    }

    void toPixel_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("pixel");
        // toPixel truncates toward zero, turns NaN into 0, and clamps infinities and very large
        // values to plus or minus 16777216.
        QTest::newRow("truncates") << 12.7 << 12;
        QTest::newRow("toward zero") << -0.5 << 0;
        QTest::newRow("negative") << -3.9 << -3;
        QTest::newRow("NaN") << NaN << 0;
        QTest::newRow("+inf") << Inf << 16777216;
        QTest::newRow("-inf") << -Inf << -16777216;
        QTest::newRow("huge") << 1e300 << 16777216;
    }
    void toPixel()
    {
        QFETCH(double, v);
        QTEST(::toPixel(v), "pixel");
    }
};

// No application object is created, since these tests build no widgets.
QTEST_APPLESS_MAIN(TestChCoord)
#include "tst_chcoord.moc"
