// Statistics of a result map over an analysis area without a window: sums, histogram bins,
// limits, range statistics, the rule that an unchanged input is not recalculated, areas far
// larger than the map against a walk of every point, and the overlay's points in a range.
#include "chcoord.h"
#include "mapfixtures.h"
#include "statscalc.h"

#include <QLoggingCategory>
#include <QPoint>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <climits>
#include <cmath>
#include <limits>

namespace
{

using Values = QList<double>;

// A one-row map of the given values, walked point by point.
std::unique_ptr<Analyzed2DRes> rowMap(const Values& v)
{
    return makeMap(int(v.size()), 1, [&v](int x, int) { return v[x]; });
}

AnalyzeCond rowArea(int n)
{
    return areaOf(n, 1, 0, 0, QRectF(0, 0, n, 1));
}

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A 7 x 5 map of negative, zero and positive values.
std::unique_ptr<Analyzed2DRes> mixedMap()
{
    return makeMap(7, 5, [](int x, int y) { return (x * 3 + y * 7) % 11 - 4 + 0.25 * x; });
}

// The area over rect with the given halves and steps, advanced `skip` points from its start.
AnalyzeCond walkFrom(const QRectF& rect, int hx, int hy, int stepX, int stepY, int skip)
{
    AnalyzeCond a;
    a.set(7, 5, hx, hy, rect, stepX, stepY);
    for (int i = 0; i < skip; ++i)
        a.next();
    return a;
}

// The values of every point of a walk of area, one by one: the reference for areas small
// enough to walk.
QList<double> walkedValues(const Analyzed2DRes& map, AnalyzeCond area)
{
    QList<double> values;
    do
        values.append(statsValueAt(map, area.curX, area.curY));
    while (area.next());
    return values;
}

using Corners = QSet<QPair<int, int>>;

// A screen axis stretching image coordinates by `scale` from `offset`, over a 100-pixel view.
ScreenAxis axisOf(double scale, double offset, int half)
{
    const int size = toPixel(scale * 2 * half);
    return { [=](qint64 v) { return toPixel(scale * (double(v) - half) + offset); }, -2 - std::max(size, 0),
        101 - std::min(size, 0) };
}

} // namespace

class TestStatsCalc final : public QObject
{
    Q_OBJECT

private slots:
    void histogram_data()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("bins");
        QTest::addColumn<QList<quint64>>("counts");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sigma");

        QTest::newRow("equal values in bin 0")
            << Values { 3, 3, 3 } << 4 << QList<quint64> { 3, 0, 0, 0 } << 3.0 << 0.0;
        QTest::newRow("largest in the last bin") << Values { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 } << 10
                                                 << QList<quint64>(10, 1) << 4.5 << std::sqrt(8.25);
        QTest::newRow("inner edge to the upper bin")
            << Values { 0, 5, 10 } << 2 << QList<quint64> { 1, 2 } << 5.0 << std::sqrt(50.0 / 3);
        QTest::newRow("one bin") << Values { -1, 1 } << 1 << QList<quint64> { 2 } << 0.0 << 1.0;
        // Not-a-number values have no bin; infinities fall into the end bins.
        QTest::newRow("nan skipped") << Values { 0, NaN, 2 } << 2 << QList<quint64> { 1, 1 } << NaN << 0.0;
        QTest::newRow("infinities at the ends")
            << Values { -Inf, 0, Inf } << 3 << QList<quint64> { 2, 0, 1 } << NaN << 0.0;
    }
    void histogram()
    {
        QFETCH(Values, values);
        QFETCH(int, bins);
        QFETCH(QList<quint64>, counts);
        QFETCH(double, mean);
        QFETCH(double, sigma);
        auto map = rowMap(values);
        StatsCalc s;
        QVERIFY(s.calcStats(map.get(), rowArea(int(values.size())), bins));
        QCOMPARE(s.pointCount, quint64(values.size()));
        QCOMPARE(s.binCounts, counts);
        QCOMPARE(s.maxCount, *std::max_element(counts.cbegin(), counts.cend()));
        if (std::isnan(mean))
            QVERIFY(std::isnan(s.valMean));
        else
            QCOMPARE(s.valMean, mean);
        QCOMPARE(s.valSigma, sigma);
        QVERIFY(s.valVariance >= 0);
    }

    // Points of the area outside the map count with the value 0.
    void pointsOutsideTheMap()
    {
        auto map = makeMap(2, 2, [](int, int) { return 4.0; });
        StatsCalc s;
        QVERIFY(s.calcStats(map.get(), areaOf(2, 2, 0, 0, QRectF(0, 0, 4, 1)), 2));
        QCOMPARE(s.pointCount, 4u);
        QCOMPARE(s.valMin, 0.0);
        QCOMPARE(s.valMax, 4.0);
        QCOMPARE(s.valMean, 2.0);
        QCOMPARE(s.binCounts, (QList<quint64> { 2, 2 }));
    }

    // Values far from 0 with a small spread: sum2 / n - mean² loses every digit there.
    void varianceFarFromZero()
    {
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
        QCOMPARE(s.selCount, 1000u);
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
        QCOMPARE(s.selLower, expLow);
        QCOMPARE(s.selUpper, expHigh);
    }

    void rangeStats_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<quint64>("count");
        QTest::addColumn<double>("mean");
        QTest::addColumn<double>("sigma");
        // Values 0, 1, 1, 3 over 4 bins of width 0.75: edges 0, 0.75, 1.5, 2.25 with counts
        // 1, 2, 0, 1.
        QTest::newRow("no edge in range") << 0.1 << 0.7 << quint64(0) << 0.0 << 0.0;
        QTest::newRow("one point: its edge") << -0.1 << 0.1 << quint64(1) << 0.0 << 0.0;
        QTest::newRow("two bins") << 0.0 << 0.8 << quint64(3) << 0.5 << std::sqrt(0.125);
        QTest::newRow("all") << 0.0 << 3.0 << quint64(4) << 3.75 / 4
                             << std::sqrt((0 + 2 * 0.5625 + 5.0625) / 4 - 0.87890625);
        QTest::newRow("reversed limits hold nothing") << 3.0 << 0.0 << quint64(0) << 0.0 << 0.0;
    }
    void rangeStats()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(quint64, count);
        QFETCH(double, mean);
        QFETCH(double, sigma);
        auto map = rowMap({ 0, 1, 1, 3 });
        StatsCalc s;
        s.calcStats(map.get(), rowArea(4), 4);
        QCOMPARE(s.binCounts, (QList<quint64> { 1, 2, 0, 1 }));
        s.limitLow = low;
        s.limitHigh = high;
        s.calcRangeStats();
        QCOMPARE(s.selCount, count);
        QCOMPARE(s.selMean, mean);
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
        QVERIFY(!s.calcStats(nullptr, area, 10));
        QVERIFY(s.calcStats(map.get(), area, 10));
        QVERIFY(!s.calcStats(map.get(), area, 10));
        QVERIFY(s.calcStats(map.get(), area, 5)); // bins
        QVERIFY(!s.calcStats(map.get(), area, 5));
        map->setData(2, 0, 0, 0, 7); // values
        QVERIFY(s.calcStats(map.get(), area, 5));
        QCOMPARE(s.valMax, 7.0);
        // Nothing is read while the map reports no change: a value written behind its back
        // stays unseen.
        map->values[0] = 100;
        QVERIFY(!s.calcStats(map.get(), area, 5));
        QCOMPARE(s.valMax, 7.0);
        QVERIFY(s.calcStats(map.get(), rowArea(3), 5)); // area
        QVERIFY(s.calcStats(other.get(), rowArea(3), 5)); // map
        QVERIFY(!s.calcStats(other.get(), rowArea(3), 5));
        s.limitLow = 1.5; // a dragged limit
        QVERIFY(s.calcStats(other.get(), rowArea(3), 5));
        QVERIFY(!s.calcStats(other.get(), rowArea(3), 5));
        // The map deleted: the calculation forgets it rather than dangle.
        other.reset();
        QVERIFY(s.statMap.isNull());
    }

    // A bin count above the bound is lowered to it, and the calculation says so; the bound
    // itself is the same input.
    void binsAboveTheBound()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.mainwindow.warning=true"));
        auto map = rowMap({ 1, 2, 3 });
        StatsCalc s;
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^Statistics: 1073741824 bins asked for, 10000 used$")));
        QVERIFY(s.calcStats(map.get(), rowArea(3), 1 << 30));
        QCOMPARE(s.binCount, StatsCalc::MaxBins);
        QCOMPARE(s.binCounts.size(), StatsCalc::MaxBins);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("bins asked for")));
        QVERIFY(!s.calcStats(map.get(), rowArea(3), StatsCalc::MaxBins));
        QVERIFY(s.calcStats(map.get(), rowArea(3), 7));
    }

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
        QTest::newRow("huge") << QStringLiteral("2000000000") << 2000000000;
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
        QTest::newRow("not a number") << NaN << -1;
    }
    void binsAndTicks()
    {
        QFETCH(double, v);
        QFETCH(int, bin);
        auto map = rowMap({ 0, 10 });
        StatsCalc s;
        s.calcStats(map.get(), rowArea(2), 5);
        QCOMPARE(s.binOf(v), bin);
        QCOMPARE(s.tickStep(), 1); // fewer than 10 bins
        QCOMPARE(s.countRatioAt(10.0), 1);
        QCOMPARE(s.countRatioAt(5.0), 0);
        QCOMPARE(s.countRatioAt(NaN), 1); // bin 0
    }

    void valueAtReal()
    {
        auto map = makeMap(3, 2, [](int x, int y) { return 10 * y + x; });
        QCOMPARE(statsValueAtReal(*map, 2.9, 1.2), 12.0);
        QCOMPARE(statsValueAtReal(*map, -0.5, 0.0), 0.0); // truncated to column 0
        QCOMPARE(statsValueAtReal(*map, 3.0, 0.0), 0.0);
        QCOMPARE(statsValueAtReal(*map, NaN, 0.0), 0.0);
        QCOMPARE(statsValueAtReal(*map, 1e20, -Inf), 0.0);
    }

    void limitGrab()
    {
        StatsCalc s;
        s.limitLow = 10;
        s.limitHigh = 12;
        const auto pixel = [](double v) { return v * 10; }; // 100 and 120
        QCOMPARE(s.limitNear(95, 20, pixel), &s.limitLow);
        QCOMPARE(s.limitNear(110, 20, pixel), &s.limitHigh); // both near: the upper one
        QCOMPARE(s.limitNear(200, 20, pixel), nullptr);
        s.limitLow = 13;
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
        QVERIFY(r.select(NaN, 2, true));
        QVERIFY(!r.select(NaN, 2, true));
    }

    // Areas inside, across and around the map, and far from it, walked from their start or from
    // within a row: the numbers of a walk of every point.
    void againstWalk_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("hx");
        QTest::addColumn<int>("hy");
        QTest::addColumn<int>("stepX");
        QTest::addColumn<int>("stepY");
        QTest::addColumn<int>("skip");
        QTest::addColumn<int>("bins");
        QTest::addColumn<bool>("grid");
        QTest::newRow("inside") << QRectF(1, 1, 4, 3) << 0 << 0 << -1 << -1 << 0 << 10 << true;
        QTest::newRow("the map") << QRectF(0, 0, 7, 5) << 0 << 0 << -1 << -1 << 0 << 4 << true;
        QTest::newRow("across left and top") << QRectF(-3, -2, 6, 4) << 0 << 0 << -1 << -1 << 0 << 10 << true;
        QTest::newRow("across right and bottom")
            << QRectF(5, 3, 6, 5) << 0 << 0 << -1 << -1 << 0 << 3 << true;
        QTest::newRow("around") << QRectF(-10, -8, 30, 20) << 0 << 0 << -1 << -1 << 0 << 100 << true;
        QTest::newRow("far away") << QRectF(100, 100, 20, 10) << 0 << 0 << -1 << -1 << 0 << 10 << true;
        QTest::newRow("far below zero") << QRectF(-1000, -50, 30, 20) << 0 << 0 << -1 << -1 << 0 << 1 << true;
        QTest::newRow("halves 1") << QRectF(-4, -4, 15, 12) << 1 << 1 << -1 << -1 << 0 << 10 << true;
        QTest::newRow("half 2 across") << QRectF(-6, 0, 20, 5) << 2 << 0 << -1 << -1 << 0 << 7 << true;
        QTest::newRow("steps 2, 3") << QRectF(-5, -5, 16, 14) << 1 << 1 << 2 << 3 << 0 << 10 << true;
        QTest::newRow("inside out") << QRectF(5, 4, -5, -4) << 0 << 0 << -1 << -1 << 0 << 10 << true;
        QTest::newRow("empty: one point") << QRectF(2, 2, 0, 0) << 0 << 0 << -1 << -1 << 0 << 10 << true;
        QTest::newRow("first point past the edge")
            << QRectF(-1, -1, 2, 2) << 3 << 3 << -1 << -1 << 0 << 10 << true;
        QTest::newRow("from within a row") << QRectF(-3, -2, 12, 8) << 0 << 0 << -1 << -1 << 5 << 10 << true;
        QTest::newRow("from the last point of a row")
            << QRectF(-3, -2, 12, 8) << 0 << 0 << -1 << -1 << 11 << 10 << true;
        QTest::newRow("from within the last row")
            << QRectF(-3, -2, 12, 8) << 0 << 0 << -1 << -1 << 90 << 10 << true;
        QTest::newRow("map without grid") << QRectF(-3, -2, 12, 8) << 0 << 0 << -1 << -1 << 0 << 10 << false;
    }
    void againstWalk()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, hx);
        QFETCH(int, hy);
        QFETCH(int, stepX);
        QFETCH(int, stepY);
        QFETCH(int, skip);
        QFETCH(int, bins);
        QFETCH(bool, grid);
        auto map = grid ? mixedMap() : std::make_unique<Analyzed2DRes>(QStringLiteral("no grid"));
        const AnalyzeCond area = walkFrom(rect, hx, hy, stepX, stepY, skip);
        const QList<double> walked = walkedValues(*map, area);

        StatsCalc s;
        QVERIFY(s.calcStats(map.get(), area, bins));
        double sum = 0, lo = 1e300, hi = -1e300;
        for (double v : walked) {
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        QCOMPARE(s.pointCount, quint64(walked.size()));
        QCOMPARE(s.valMin, lo);
        QCOMPARE(s.valMax, hi);
        QCOMPARE(s.valMean, sum / walked.size());
        double deviations = 0;
        QList<quint64> counts(bins, 0);
        for (double v : walked) {
            deviations += (v - s.valMean) * (v - s.valMean);
            counts[s.binOf(v)]++;
        }
        const double variance = deviations / walked.size();
        QVERIFY2(std::fabs(s.valVariance - variance) <= 1e-12 * variance,
            qPrintable(QString::number(s.valVariance - variance)));
        QCOMPARE(s.binCounts, counts);
        QCOMPARE(s.maxCount, *std::max_element(counts.cbegin(), counts.cend()));
        QCOMPARE(s.selCount, quint64(walked.size())); // the first range is all of it
    }

    // Areas too large to walk, with numbers checked by hand: the map 1 .. 16 on a 4 x 4 grid
    // and points off it counted with the value 0.
    void hugeAreas_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<quint64>("count");
        QTest::addColumn<QList<double>>("onMap"); // the values of the points on the map
        const QRectF intRange(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0);
        // (2^32 - 1)^2 points, one per int pair but the last.
        QTest::newRow("int range") << intRange << 0 << true << quint64(18446744065119617025ULL)
                                   << QList<double> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 };
        // Every third int from INT_MIN + 1: those on the map are 2 (mod 3), the point (2, 2).
        QTest::newRow("int range, halves 1")
            << intRange << 1 << true << quint64(1431655765ULL * 1431655765ULL) << QList<double> { 11 };
        QTest::newRow("far away") << QRectF(1e9, 1e9, 1e10, 1e10) << 0 << true
                                  << quint64(1147483647ULL * 1147483647ULL) << QList<double> {};
        QTest::newRow("map without grid")
            << intRange << 0 << false << quint64(18446744065119617025ULL) << QList<double> {};
    }
    void hugeAreas()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QFETCH(bool, grid);
        QFETCH(quint64, count);
        QFETCH(QList<double>, onMap);
        auto map = grid ? makeMap(4, 4, [](int x, int y) { return x + 4 * y + 1; })
                        : std::make_unique<Analyzed2DRes>(QStringLiteral("no grid"));
        StatsCalc s;
        QVERIFY(s.calcStats(map.get(), areaOf(4, 4, half, half, rect), 4));
        double sum = 0, sum2 = 0, hi = 0;
        for (double v : onMap) {
            sum += v;
            sum2 += v * v;
            hi = std::max(hi, v);
        }
        const quint64 off = count - quint64(onMap.size());
        QCOMPARE(s.pointCount, count);
        QCOMPARE(s.valMin, 0.0);
        QCOMPARE(s.valMax, hi);
        const double mean = sum / double(count);
        QCOMPARE(s.valMean, mean);
        const double variance = sum2 / double(count) - mean * mean;
        QVERIFY(std::fabs(s.valVariance - variance) <= 1e-12 * variance);
        // Bins of a quarter of the range: 0 and the points off the map in the first.
        QList<quint64> counts(4, 0);
        counts[0] = off;
        for (double v : onMap)
            counts[std::min(int(v / (hi / 4)), 3)]++;
        QCOMPARE(s.binCounts, counts);
        QCOMPARE(s.maxCount, counts[0]);
        QCOMPARE(s.selCount, count);
    }

    // The corners the overlay draws: those of a walk of every point in the range, each once,
    // within the view, at zooms from far in to far out and with the rows turned over.
    void cornersInRange_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("half");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::newRow("1:1 inside") << QRectF(1, 1, 4, 3) << 0 << 1.0 << 10.0 << -1.0 << 2.0;
        QTest::newRow("around, zero in range") << QRectF(-10, -8, 30, 20) << 0 << 3.0 << 30.0 << -1.0 << 2.0;
        QTest::newRow("around, zero out of range")
            << QRectF(-10, -8, 30, 20) << 0 << 3.0 << 30.0 << 1.0 << 3.0;
        QTest::newRow("only zero") << QRectF(-10, -8, 30, 20) << 0 << 3.0 << 30.0 << 0.0 << 0.0;
        QTest::newRow("nothing in range") << QRectF(-10, -8, 30, 20) << 0 << 3.0 << 30.0 << 50.0 << 60.0;
        QTest::newRow("zoomed in, halves 1") << QRectF(-4, -4, 15, 12) << 1 << 7.0 << 20.0 << -2.0 << 0.5;
        QTest::newRow("zoomed out") << QRectF(-60, -40, 150, 100) << 0 << 0.3 << 40.0 << -1.0 << 1.0;
        QTest::newRow("zoomed far out") << QRectF(-300, -300, 700, 600) << 0 << 0.01 << 50.0 << -1.0 << 1.0;
        QTest::newRow("far out, zero out of range")
            << QRectF(-300, -300, 700, 600) << 0 << 0.01 << 50.0 << 1.0 << 3.0;
        QTest::newRow("rows turned over") << QRectF(-10, -8, 30, 20) << 1 << -2.0 << 90.0 << -1.0 << 2.0;
        QTest::newRow("partly beside the view")
            << QRectF(-10, -8, 60, 50) << 0 << 4.0 << -20.0 << -1.0 << 2.0;
        QTest::newRow("wholly beside the view")
            << QRectF(-10, -8, 30, 20) << 0 << 1.0 << -500.0 << -5.0 << 5.0;
    }
    void cornersInRange()
    {
        QFETCH(QRectF, rect);
        QFETCH(int, half);
        QFETCH(double, scale);
        QFETCH(double, offset);
        QFETCH(double, lower);
        QFETCH(double, upper);
        auto map = mixedMap();
        const AnalyzeCond area = areaOf(7, 5, half, half, rect);
        const ScreenAxis axis = axisOf(scale, offset, half);
        Corners expected;
        AnalyzeCond a = area;
        do {
            const double v = statsValueAt(*map, a.curX, a.curY);
            const int px = axis.corner(a.curX);
            const int py = axis.corner(a.curY);
            if (lower <= v && v <= upper && axis.lo <= px && px <= axis.hi && axis.lo <= py && py <= axis.hi)
                expected.insert({ px, py });
        } while (a.next());
        Corners seen;
        int visits = 0;
        forEachCornerInRange(*map, area, lower, upper, axis, axis, [&](int x, int y) {
            seen.insert({ x, y });
            ++visits;
        });
        QCOMPARE(seen, expected);
        QCOMPARE(visits, seen.size());
    }

    // The int range squeezed into a 100-pixel view: one corner per pixel while 0 is in the
    // range, else only where the map lies.
    void cornersOfTheIntRange()
    {
        auto map = makeMap(4, 4, [](int x, int y) { return x + 4 * y + 1; });
        const AnalyzeCond area = areaOf(4, 4, 0, 0, QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0));
        const ScreenAxis axis = axisOf(100 / 4294967296.0, 50, 0);
        Corners seen;
        int visits = 0;
        const auto visit = [&](int x, int y) {
            seen.insert({ x, y });
            ++visits;
        };
        forEachCornerInRange(*map, area, 0, 16, axis, axis, visit);
        QCOMPARE(visits, 100 * 100);
        QCOMPARE(seen.size(), 100 * 100);
        for (const auto& c : std::as_const(seen))
            QVERIFY(c.first >= 0 && c.first < 100 && c.second >= 0 && c.second < 100);
        seen.clear();
        visits = 0;
        forEachCornerInRange(*map, area, 1, 16, axis, axis, visit);
        QCOMPARE(seen, (Corners { { 50, 50 } }));
        QCOMPARE(visits, 1);
    }
};

QTEST_GUILESS_MAIN(TestStatsCalc)
#include "tst_statscalc.moc"
