// Statistics of a result map over an analysis area without a window: sums, histogram bins,
// limits, range statistics, and the rule that an unchanged input is not recalculated.
#include "mapfixtures.h"
#include "statscalc.h"

#include <QPoint>
#include <QTest>

#include <cmath>
#include <limits>

namespace
{

using Values = QList<double>;

// A one-row map of the given values, walked point by point.
std::unique_ptr<Analyzed2DRes> rowMap(const Values& v)
{
    // Builds a map one point high whose width is the number of values; the lambda returns the
    // value at position x.
    return makeMap(int(v.size()), 1, [&v](int x, int) { return v[x]; });
}

AnalyzeCond rowArea(int n)
{
    // An area whose rectangle covers the whole row, n points wide and one high.
    return areaOf(n, 1, 0, 0, QRectF(0, 0, n, 1));
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

class TestStatsCalc final : public QObject
{
    Q_OBJECT

private slots:
    void histogram_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("bins");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sigma");

        // All values are equal, so the range has zero width: every point goes to bin 0 and sigma
        // is 0.
        QTest::newRow("equal values in bin 0")
            << Values { 3, 3, 3 } << 4 << QList<int> { 3, 0, 0, 0 } << 3.0 << 0.0;
        // The largest value, 9, goes into the last bin, not past it. Variance = 285/10 − 4.5² =
        // 28.5 − 20.25 = 8.25.
        QTest::newRow("largest in the last bin")
            << Values { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } << 10 << QList<int>(10, 1) << 4.5 << std::sqrt(8.25);
        // Range 0..10 in two bins of width 5: the 5 on the inner edge goes to the upper bin,
        // giving {1, 2}; variance = (25 + 0 + 25)/3.
        QTest::newRow("inner edge to the upper bin")
            << Values { 0, 5, 10 } << 2 << QList<int> { 1, 2 } << 5.0 << std::sqrt(50.0 / 3);
        QTest::newRow("one bin") << Values { -1, 1 } << 1 << QList<int> { 2 } << 0.0 << 1.0;
        // Not-a-number values have no bin; infinities fall into the end bins.
        QTest::newRow("nan skipped") << Values { 0, NaN, 2 } << 2 << QList<int> { 1, 1 } << NaN << 0.0;
        // −Inf and 0 both land in bin 0 and +Inf in the last bin; the mean is NaN.
        QTest::newRow("infinities at the ends")
            << Values { -Inf, 0, Inf } << 3 << QList<int> { 2, 0, 1 } << NaN << 0.0;
    }
    void histogram()
    {
        QFETCH(Values, values);
        QFETCH(int, bins);
        QFETCH(QList<int>, counts);
        QFETCH(double, mean);
        QFETCH(double, sigma);
        auto map = rowMap(values);
        StatsCalc s;
        // A first call with a map always reports a change, so calcStats must return true here.
        QVERIFY(s.calcStats(map.get(), rowArea(int(values.size())), bins));
        QCOMPARE(s.pointCount, int(values.size()));
        QCOMPARE(s.binCounts, counts);
        // maxCount is the largest bin count, which the scaling in countRatioAt depends on.
        QCOMPARE(s.maxCount, *std::max_element(counts.cbegin(), counts.cend()));
        if (std::isnan(mean))
            QVERIFY(std::isnan(s.valMean));
        else
            QCOMPARE(s.valMean, mean);
        QCOMPARE(s.valSigma, sigma);
        // Whatever the input, the variance is never negative, even when rounding would make it so.
        QVERIFY(s.valVariance >= 0);
    }

    // Points of the area outside the map count with the value 0.
    void pointsOutsideTheMap()
    {
        // A 2×2 map under an area four points wide: columns 2 and 3 lie off the map and count as
        // 0, so min 0, mean (4+4+0+0)/4 = 2, and bins {2, 2} over 0..4.
        auto map = makeMap(2, 2, [](int, int) { return 4.0; });
        StatsCalc s;
        QVERIFY(s.calcStats(map.get(), areaOf(2, 2, 0, 0, QRectF(0, 0, 4, 1)), 2));
        QCOMPARE(s.pointCount, 4);
        QCOMPARE(s.valMin, 0.0);
        QCOMPARE(s.valMax, 4.0);
        QCOMPARE(s.valMean, 2.0);
        QCOMPARE(s.binCounts, (QList<int> { 2, 2 }));
    }

    // Values far from 0 with a small spread: sum2 / n - mean² loses every digit there.
    void varianceFarFromZero()
    {
        // Values 1e9 plus steps of 0.25 from 0 to 1.5; the reference uses two passes in long
        // double, so it keeps the digits that a one-pass formula loses.
        Values v;
        long double sum = 0;
        for (int i = 0; i < 1000; i++) {
            v.append(1e9 + (i % 7) * 0.25);
            sum += v.last();
        }
        const long double mean = sum / v.size();
        long double dev = 0;
        for (double x : v)
            dev += (x - mean) * (x - mean);
        const double reference = double(dev / v.size());
        auto map = rowMap(v);
        StatsCalc s;
        s.calcStats(map.get(), rowArea(int(v.size())), 100);
        // A relative tolerance of 1e-9 against the reference.
        QVERIFY(std::fabs(s.valVariance - reference) <= 1e-9 * reference);

        // The range statistics of the same values (their bin edges) against the same reference.
        s.limitLow = -Inf;
        s.limitHigh = Inf;
        s.calcRangeStats();
        long double sx = 0, n = 0;
        for (int i = 0; i < s.binCount; i++) {
            n += s.binCounts[i];
            sx += s.binCounts[i] * (long double)(s.valMin + i * s.binWidth);
        }
        const long double rmean = sx / n;
        long double rdev = 0;
        for (int i = 0; i < s.binCount; i++) {
            const long double e = s.valMin + i * s.binWidth;
            rdev += s.binCounts[i] * (e - rmean) * (e - rmean);
        }
        QCOMPARE(s.selCount, 1000);
        QVERIFY(std::fabs(s.selVariance - double(rdev / n)) <= 1e-9 * double(rdev / n));
    }

    void limits_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("expLow");
        QTest::addColumn<double>("expHigh");
        // New values 10 .. 20.
        QTest::newRow("first calculation") << 1e300 << -1e300 << 10.0 << 20.0;
        // An old range that misses the new data wholly is reset to the data range; one that
        // overlaps is clipped to it; one inside it is kept; a NaN limit resets both.
        QTest::newRow("old range wholly below") << 0.0 << 5.0 << 10.0 << 20.0;
        QTest::newRow("old range wholly above") << 30.0 << 40.0 << 10.0 << 20.0;
        QTest::newRow("overlap clipped below") << 5.0 << 15.0 << 10.0 << 15.0;
        QTest::newRow("overlap clipped above") << 12.0 << 25.0 << 12.0 << 20.0;
        QTest::newRow("inside kept") << 12.0 << 18.0 << 12.0 << 18.0;
        QTest::newRow("not a number reset") << NaN << 18.0 << 10.0 << 20.0;
    }
    void limits()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, expLow);
        QFETCH(double, expHigh);
        auto map = rowMap({ 10, 15, 20 });
        StatsCalc s;
        s.limitLow = low;
        s.limitHigh = high;
        s.calcStats(map.get(), rowArea(3), 10);
        QCOMPARE(s.limitLow, expLow);
        QCOMPARE(s.limitHigh, expHigh);
        // After calcStats, the selected range equals the (possibly adjusted) limits.
        QCOMPARE(s.selLower, expLow);
        QCOMPARE(s.selUpper, expHigh);
    }

    void rangeStats_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sigma");
        // Values 0, 1, 1, 3 over 4 bins of width 0.75: edges 0, 0.75, 1.5, 2.25 with counts
        // 1, 2, 0, 1.
        QTest::newRow("no edge in range") << 0.1 << 0.7 << 0 << 0.0 << 0.0;
        // −0.1..0.1 contains only the edge 0, which holds one point, so the mean is 0.
        QTest::newRow("one point: its edge") << -0.1 << 0.1 << 1 << 0.0 << 0.0;
        // Edges 0 and 0.75 with counts 1 and 2: mean 1.5/3 = 0.5, variance (2·0.5625)/3 − 0.25 =
        // 0.125.
        QTest::newRow("two bins") << 0.0 << 0.8 << 3 << 0.5 << std::sqrt(0.125);
        // All edges: mean (0 + 2·0.75 + 2.25)/4 = 0.9375, and 0.9375² = 0.87890625.
        QTest::newRow("all") << 0.0 << 3.0 << 4 << 3.75 / 4
                             << std::sqrt((0 + 2 * 0.5625 + 5.0625) / 4 - 0.87890625);
        // With low above high, no edge qualifies, and the limits are still reported as given.
        QTest::newRow("reversed limits hold nothing") << 3.0 << 0.0 << 0 << 0.0 << 0.0;
    }
    void rangeStats()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, count);
        QFETCH(double, mean);
        QFETCH(double, sigma);
        auto map = rowMap({ 0, 1, 1, 3 });
        StatsCalc s;
        s.calcStats(map.get(), rowArea(4), 4);
        QCOMPARE(s.binCounts, (QList<int> { 1, 2, 0, 1 }));
        s.limitLow = low;
        s.limitHigh = high;
        s.calcRangeStats();
        QCOMPARE(s.selCount, count);
        QCOMPARE(s.selMean, mean);
        // Sigma comes from a square root of a difference, so it is compared within 1e-12.
        QVERIFY(std::fabs(s.selSigma - sigma) < 1e-12);
        QCOMPARE(s.selLower, low);
        QCOMPARE(s.selUpper, high);
    }

    // A calculation runs only on a change; otherwise nothing moves (and nothing is signalled).
    void recalculationOnlyOnChange()
    {
        auto map = rowMap({ 1, 2, 3, 4 });
        auto other = rowMap({ 1, 2, 3, 4 });
        const AnalyzeCond area = rowArea(4);
        StatsCalc s;
        // A null map is no calculation and returns false.
        QVERIFY(!s.calcStats(nullptr, area, 10));
        QVERIFY(s.calcStats(map.get(), area, 10));
        QVERIFY(!s.calcStats(map.get(), area, 10));
        // A changed bin count alone is a change.
        QVERIFY(s.calcStats(map.get(), area, 5)); // bins
        QVERIFY(!s.calcStats(map.get(), area, 5));
        map->values[2] = 7; // values
        QVERIFY(s.calcStats(map.get(), area, 5));
        QVERIFY(s.calcStats(map.get(), rowArea(3), 5)); // area
        // A different map object counts as a change even though its values equal the first map's.
        QVERIFY(s.calcStats(other.get(), rowArea(3), 5)); // map
        QVERIFY(!s.calcStats(other.get(), rowArea(3), 5));
        // Moving a limit triggers a recalculation, just like new data.
        s.limitLow = 2; // a dragged limit
        QVERIFY(s.calcStats(other.get(), rowArea(3), 5));
        QVERIFY(!s.calcStats(other.get(), rowArea(3), 5));
        // A bin count beyond the cap is the cap, the same input as the cap itself.
        QVERIFY(s.calcStats(other.get(), rowArea(3), 1 << 30));
        QCOMPARE(s.binCount, StatsCalc::MaxBins);
        QCOMPARE(s.binCounts.size(), StatsCalc::MaxBins);
        QVERIFY(!s.calcStats(other.get(), rowArea(3), StatsCalc::MaxBins));
        // The map deleted: the calculation forgets it rather than dangle.
        other.reset();
        QVERIFY(s.statMap.isNull());
    }

    // Text that is not a positive int falls back to 100: words, zero, negatives, and 99999999999,
    // which overflows int. 2000000000 fits in an int and is cut to MaxBins.
    void binsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bins");
        QTest::newRow("default") << QStringLiteral("100") << 100;
        QTest::newRow("small") << QStringLiteral("7") << 7;
        QTest::newRow("not a number") << QStringLiteral("abc") << 100;
        QTest::newRow("zero") << QStringLiteral("0") << 100;
        QTest::newRow("negative") << QStringLiteral("-5") << 100;
        QTest::newRow("beyond int") << QStringLiteral("99999999999") << 100;
        QTest::newRow("huge capped") << QStringLiteral("2000000000") << StatsCalc::MaxBins;
    }
    void binsText()
    {
        QFETCH(QString, text);
        QFETCH(int, bins);
        QCOMPARE(statsBinsOf(text), bins);
    }

    void binsAndTicks_data()
    {
        QTest::addColumn<double>("v");
        QTest::addColumn<int>("bin");
        // Values 0 .. 10 in 5 bins of width 2.
        QTest::newRow("lowest") << 0.0 << 0;
        QTest::newRow("edge to upper bin") << 2.0 << 1;
        QTest::newRow("largest") << 10.0 << 4;
        QTest::newRow("below range") << -1e300 << 0;
        QTest::newRow("above range") << 1e300 << 4;
        QTest::newRow("infinite") << Inf << 4;
        QTest::newRow("minus infinite") << -Inf << 0;
        // NaN belongs to no bin: −1.
        QTest::newRow("not a number") << NaN << -1;
    }
    // The values 0 and 10 fill bins 0 and 4 once each, so maxCount is 1.
    void binsAndTicks()
    {
        QFETCH(double, v);
        QFETCH(int, bin);
        auto map = rowMap({ 0, 10 });
        StatsCalc s;
        s.calcStats(map.get(), rowArea(2), 5);
        QCOMPARE(s.binOf(v), bin);
        QCOMPARE(s.tickStep(), 1); // fewer than 10 bins
        // countRatioAt gives 1 for the bins holding 0 and 10 and 0 for the empty middle bin of
        // 5.0.
        QCOMPARE(s.countRatioAt(10.0), 1);
        QCOMPARE(s.countRatioAt(5.0), 0);
        QCOMPARE(s.countRatioAt(NaN), 1); // bin 0
    }

    void valueAtReal()
    {
        // The value at column x, row y is 10·y + x.
        auto map = makeMap(3, 2, [](int x, int y) { return 10 * y + x; });
        // Coordinates are truncated: (2.9, 1.2) reads column 2, row 1, which is 12.
        QCOMPARE(statsValueAtReal(*map, 2.9, 1.2), 12.0);
        QCOMPARE(statsValueAtReal(*map, -0.5, 0.0), 0.0); // truncated to column 0
        // Column 3 is past the width of 3, and NaN or infinite coordinates also read as 0.
        QCOMPARE(statsValueAtReal(*map, 3.0, 0.0), 0.0);
        QCOMPARE(statsValueAtReal(*map, NaN, 0.0), 0.0);
        QCOMPARE(statsValueAtReal(*map, 1e20, -Inf), 0.0);
    }

    void limitGrab()
    {
        StatsCalc s;
        s.limitLow = 10;
        s.limitHigh = 12;
        // The value-to-pixel mapping is value × 10, so the limits sit at pixels 100 and 120.
        const auto pixel = [](double v) { return v * 10; }; // 100 and 120
        // Pixel 95 is within 20 of the lower limit only.
        QCOMPARE(s.limitNear(95, 20, pixel), &s.limitLow);
        QCOMPARE(s.limitNear(110, 20, pixel), &s.limitHigh); // both near: the upper one
        // Pixel 200 is farther than 20 from both limits, so neither is grabbed.
        QCOMPARE(s.limitNear(200, 20, pixel), nullptr);
        s.limitLow = 13;
        // The crossed limits 13 and 12 are swapped back into order.
        s.orderLimits();
        QCOMPARE(s.limitLow, 12.0);
        QCOMPARE(s.limitHigh, 13.0);
    }

    // The main window repaints only when the outlined range, or whether it shows, changed.
    void overlayRange()
    {
        StatsRange r;
        QVERIFY(r.select(0, 1, false)); // the first report switches the outline on
        QVERIFY(r.on);
        QVERIFY(!r.select(0, 1, false));
        QVERIFY(r.select(0, 2, false));
        QVERIFY(r.select(0, 2, true));
        QVERIFY(!r.select(0, 2, true));
        // Even though NaN never equals NaN, a change to NaN counts once and repeating it does not.
        QVERIFY(r.select(NaN, 2, true));
        QVERIFY(!r.select(NaN, 2, true));
    }

    // The points of the area whose value lies in the range, in raster order; 0 off the map.
    void pointsInRange()
    {
        // Values are x + 10·y on a 6×3 map; the area's rectangle is nine points wide.
        auto map = makeMap(6, 3, [](int x, int y) { return x + 10 * y; });
        QList<QPoint> seen;
        const AnalyzeCond area = areaOf(6, 3, 1, 1, QRectF(0, 0, 9, 3));
        forEachPointInRange(*map, area, 0, 4, [&](int x, int y) { seen.append(QPoint(x, y)); });
        // Row 0's values 0..4 are not reported, so the walk does not meet every point of the
        // rectangle; (7, 1) lies off the map and counts as 0.
        QCOMPARE(seen, QList<QPoint> { QPoint(7, 1) }); // off the map: 0
        seen.clear();
        forEachPointInRange(*map, area, 11, 14, [&](int x, int y) { seen.append(QPoint(x, y)); });
        // Row 1's 12 and 13 are not reported, only 11 and 14.
        QCOMPARE(seen, (QList<QPoint> { { 1, 1 }, { 4, 1 } }));
        seen.clear();
        // A range with equal ends is inclusive: 14 alone still matches.
        forEachPointInRange(*map, area, 14, 14, [&](int x, int y) { seen.append(QPoint(x, y)); });
        QCOMPARE(seen, QList<QPoint> { QPoint(4, 1) });
    }
};

// No widgets are involved, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestStatsCalc)
#include "tst_statscalc.moc"
