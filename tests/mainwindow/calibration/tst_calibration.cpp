// The energy calibration without a window: the shift of a point, the refusals of a start, the
// progress, and runs over small rasters whose point spectra have known edge shifts.

#include "analyzed2dres.h"
#include "calibration.h"
#include "walktally.h"

#include <QPoint>
#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

namespace
{

constexpr double StdEdge = 8980.0;

// An absorption edge at `edge` eV on a 1 eV grid from 8900 to 9100 eV: a smooth step of
// height 1 over a gently sloping background.
Spectrum edgeSpectrum(double edge)
{
    Spectrum s;
    for (double e = 8900; e <= 9100; e += 1.0)
        s.append(e, 0.2 + 1e-4 * (e - 8900) + 0.5 + std::atan((e - edge) / 3.0) / M_PI);
    return s;
}

XafsSpectrum standard()
{
    return XafsSpectrum(edgeSpectrum(StdEdge), QStringLiteral("std"), 1, 0, SuggestElm());
}

// Generated shift of the point (x, y), eV.
double shiftAt(int x, int y)
{
    return 0.1 * x - 0.15 * y + 0.5;
}

Spectrum pointSpectrum(int x, int y)
{
    return edgeSpectrum(StdEdge + shiftAt(x, y));
}

AnalyzeCond raster(int w, int h, int half, const QRectF& area)
{
    AnalyzeCond c;
    c.set(w, h, half, half, area, -1, -1);
    return c;
}

// Runs to the end point by point; the progress values reported on the way.
QList<double> runAll(CalibRun& run, Analyzed2DRes& map)
{
    QList<double> progress;
    CalibRun::Step st = CalibRun::Step::More;
    int guard = 0;
    while (st == CalibRun::Step::More && ++guard < 100000)
        st = run.step(pointSpectrum, map, [&](double p) { progress << p; });
    return progress;
}

// The raster positions first + k * step (k = 0, or k > 0 below end) that lie in 0 .. size - 1:
// the columns or the rows of a raster on its image, from the raster's numbers alone.
QList<int> onImage(qint64 first, qint64 end, qint64 step, qint64 size)
{
    QList<int> at;
    for (qint64 k = first >= 0 ? 0 : (-first + step - 1) / step;; ++k) {
        const qint64 p = first + k * step;
        if (p >= size || (k > 0 && p >= end))
            return at;
        at << int(p);
    }
}

// The points of a raster whose centre lies on its w x h image, in raster order.
QList<QPoint> pointsOnImage(const AnalyzeCond& r)
{
    QList<QPoint> points;
    for (int y : onImage(qint64(r.y0) + r.halfY, r.y1, r.stepY, r.h))
        for (int x : onImage(qint64(r.x0) + r.halfX, r.x1, r.stepX, r.w))
            points << QPoint(x, y);
    return points;
}

QList<int> geometry(const AnalyzeCond& c)
{
    return { c.w, c.h, c.halfX, c.halfY, c.x0, c.x1, c.stepX, c.y0, c.y1, c.stepY, c.curX, c.curY,
        c.rowStart };
}

} // namespace

class TestCalibration final : public QObject
{
    Q_OBJECT

private slots:
    void shiftOfAPoint_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("tolerance");
        QTest::newRow("dMidx, 1.5 eV above") << int(CalibType::DMidx) << 1.5 << 0.05;
        QTest::newRow("dMidx, 2.3 eV below") << int(CalibType::DMidx) << -2.3 << 0.05;
        QTest::newRow("inner P., 1.5 eV above") << int(CalibType::InnerP) << 1.5 << 0.1;
        QTest::newRow("inner P., 4.2 eV below") << int(CalibType::InnerP) << -4.2 << 0.1;
    }
    void shiftOfAPoint()
    {
        QFETCH(int, type);
        QFETCH(double, shift);
        QFETCH(double, tolerance);
        CalibConds c;
        c.type = CalibType(type);
        const double s = calibShift(edgeSpectrum(StdEdge + shift), standard(), c);
        QVERIFY2(std::fabs(s - shift) < tolerance, qPrintable(QString::number(s)));
    }

    void startRefusals_data()
    {
        QTest::addColumn<bool>("withStandard");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("minStep");
        QTest::addColumn<bool>("refused");
        const int d = int(CalibType::DMidx), i = int(CalibType::InnerP);
        QTest::newRow("dMidx") << true << d << 20.0 << 1.0 << 0.1 << false;
        QTest::newRow("no standard") << false << d << 20.0 << 1.0 << 0.1 << true;
        QTest::newRow("dMidx ignores the steps") << true << d << 20.0 << 0.0 << 0.0 << false;
        QTest::newRow("inner P.") << true << i << 20.0 << 1.0 << 0.1 << false;
        QTest::newRow("inner P., no standard") << false << i << 20.0 << 1.0 << 0.1 << true;
        QTest::newRow("inner P., step 0") << true << i << 20.0 << 0.0 << 0.1 << true;
        QTest::newRow("inner P., negative step") << true << i << 20.0 << -1.0 << 0.1 << true;
        QTest::newRow("inner P., smallest step 0") << true << i << 20.0 << 1.0 << 0.0 << true;
        QTest::newRow("inner P., step not a number") << true << i << 20.0 << qQNaN() << 0.1 << true;
        QTest::newRow("inner P., endless range") << true << i << 1e9 << 1.0 << 0.1 << true;
    }
    // A start that could only give useless shifts is refused once, with the map untouched.
    void startRefusals()
    {
        QFETCH(bool, withStandard);
        QFETCH(int, type);
        QFETCH(double, range);
        QFETCH(double, step);
        QFETCH(double, minStep);
        QFETCH(bool, refused);
        CalibConds c;
        c.type = CalibType(type);
        c.range = range;
        c.step = step;
        c.minStep = minStep;
        const XafsSpectrum stdSpec = withStandard ? standard() : XafsSpectrum();
        QCOMPARE(calibStartProblem(stdSpec, c).isEmpty(), !refused);

        Analyzed2DRes map(QStringLiteral("a2d esm"));
        map.setAnalyzeCond(raster(4, 4, 0, QRectF(0, 0, 4, 4)));
        map.values[5] = 7.0;
        CalibRun run;
        QString why;
        QCOMPARE(run.start(raster(10, 10, 0, QRectF(0, 0, 10, 10)), stdSpec, c, map, &why), !refused);
        QCOMPARE(run.isRunning(), !refused);
        QCOMPARE(why.isEmpty(), !refused);
        QCOMPARE(map.values[5], refused ? 7.0 : 0.0);
    }

    void progress_data()
    {
        QTest::addColumn<int>("y0");
        QTest::addColumn<int>("y1");
        QTest::addColumn<int>("curY");
        QTest::addColumn<double>("percent");
        QTest::newRow("first row") << 0 << 10 << 0 << 0.0;
        QTest::newRow("a quarter") << 10 << 30 << 15 << 25.0;
        QTest::newRow("no height") << 4 << 4 << 6 << 0.0;
    }
    void progress()
    {
        QFETCH(int, y0);
        QFETCH(int, y1);
        QFETCH(int, curY);
        QFETCH(double, percent);
        AnalyzeCond c;
        c.y0 = y0;
        c.y1 = y1;
        c.curY = curY;
        QCOMPARE(calibProgress(c), percent);
    }

    // With bin half-widths 2 every raster point sets the 5 x 5 block around it; pixels outside
    // the raster's area stay 0. The progress comes once per row; the statistics cover the
    // calibrated points.
    void blocksAtBin2()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        QVERIFY(run.start(raster(23, 17, 2, QRectF(0, 0, 20, 15)), standard(), CalibConds(), map));
        const QList<double> progress = runAll(run, map);
        // Rows at y = 2, 7 and 12 of the area's 15 rows.
        QCOMPARE(progress.size(), 3);
        for (int i = 0; i < 3; ++i)
            QVERIFY(std::fabs(progress[i] - (2 + 5 * i) / 15.0 * 100) < 1e-9);

        QList<double> centres;
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < 23; ++x) {
                const double v = map.values[y * 23 + x];
                if (x >= 20 || y >= 15) {
                    QCOMPARE(v, 0.0);
                    continue;
                }
                const int cx = x / 5 * 5 + 2, cy = y / 5 * 5 + 2;
                QVERIFY2(
                    std::fabs(v - shiftAt(cx, cy)) < 0.05, qPrintable(QStringLiteral("%1 %2").arg(x).arg(y)));
                QCOMPARE(v, map.values[cy * 23 + cx]);
                if (x == cx && y == cy)
                    centres << v;
            }
        }
        QCOMPARE(centres.size(), 12);
        double sum = 0, dev = 0;
        for (double v : centres)
            sum += v;
        const double mean = sum / centres.size();
        for (double v : centres)
            dev += (v - mean) * (v - mean);

        const CalibSummary r = run.finish(map, false);
        QVERIFY(!run.isRunning());
        QCOMPARE(r.count, 12);
        QCOMPARE(r.min, *std::min_element(centres.begin(), centres.end()));
        QCOMPARE(r.max, *std::max_element(centres.begin(), centres.end()));
        QVERIFY(std::fabs(r.mean - mean) < 1e-12);
        QVERIFY(std::fabs(r.sigma - std::sqrt(dev / 12)) < 1e-12);
    }

    // Start, stop, start: the stopped run keeps its points and does no more; the new run
    // starts from a zeroed map and fresh statistics.
    void startStopStart()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        const AnalyzeCond c = raster(10, 10, 0, QRectF(0, 0, 10, 10));
        QVERIFY(run.start(c, standard(), CalibConds(), map));
        QCOMPARE(run.step(pointSpectrum, map, {}), CalibRun::Step::More);
        QCOMPARE(run.step(pointSpectrum, map, {}), CalibRun::Step::More);
        run.stop();
        QCOMPARE(run.step(pointSpectrum, map, {}), CalibRun::Step::Idle);
        QVERIFY(map.values[1] != 0.0);
        QCOMPARE(map.values[2], 0.0);
        QCOMPARE(run.stats().count, 2);

        QVERIFY(run.start(c, standard(), CalibConds(), map));
        QCOMPARE(map.values[0], 0.0);
        QCOMPARE(map.values[1], 0.0);
        QCOMPARE(run.stats().count, 0);
        QCOMPARE(run.raster().curX, 0);
        QCOMPARE(run.step(pointSpectrum, map, {}), CalibRun::Step::More);
        QCOMPARE(run.stats().count, 1);
    }

    // One queued step at a time: the step a stopped run left queued drives the new run, and
    // no second chain starts beside it.
    void oneQueuedStep()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        const AnalyzeCond c = raster(4, 1, 0, QRectF(0, 0, 4, 1));
        QVERIFY(run.start(c, standard(), CalibConds(), map));
        QVERIFY(run.queueStep());
        run.stop();
        QVERIFY(run.start(c, standard(), CalibConds(), map));
        QVERIFY(!run.queueStep()); // the old step is still on its way
        QCOMPARE(run.step(pointSpectrum, map, {}), CalibRun::Step::More);
        QVERIFY(run.queueStep());
        QVERIFY(!run.queueStep());
        QCOMPARE(run.step(pointSpectrum, map, {}), CalibRun::Step::More);
        QCOMPARE(run.stats().count, 2);
    }

    // Points whose centre lies outside the image are skipped: no -E(standard) in the map or
    // the statistics.
    void pointsOutsideTheImage()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        int asked = 0;
        QVERIFY(run.start(raster(10, 10, 2, QRectF(-5, -5, 30, 30)), standard(), CalibConds(), map));
        CalibRun::Step st;
        do {
            st = run.step(
                [&](int x, int y) {
                    ++asked;
                    return pointSpectrum(x, y);
                },
                map, {});
        } while (st == CalibRun::Step::More);
        QCOMPARE(st, CalibRun::Step::Done);
        QCOMPARE(asked, 4); // (2, 2), (7, 2), (2, 7), (7, 7)
        const CalibSummary r = run.finish(map, false);
        QCOMPARE(r.count, 4);
        QVERIFY(r.min > -2 && r.max < 2);
        QVERIFY(r.sigma > 0 && r.sigma < 1);
        QVERIFY(map.dataMin > -2);
    }

    // No point calibrated: every figure 0, nothing divided by 0.
    void noCalibratedPoint()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        QVERIFY(run.start(raster(10, 10, 1, QRectF(20, 20, 6, 6)), standard(), CalibConds(), map));
        runAll(run, map);
        const CalibSummary r = run.finish(map, true);
        QCOMPARE(r.count, 0);
        QCOMPARE(r.min, 0.0);
        QCOMPARE(r.max, 0.0);
        QCOMPARE(r.mean, 0.0);
        QCOMPARE(r.sigma, 0.0);
        QCOMPARE(calibDeviation(map, run.raster(), 1.0, 0, false), 0.0);
    }

    // A selection partly or wholly off the image, out to the ends of the int range, gives the
    // map a walk over every raster point gives (each point on the image calibrated in raster
    // order, the others passed over), the same summary, and progress once per row it
    // calibrates; and it costs one step per point on the image, however far the selection
    // reaches.
    void selectionsOffTheImage_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("halfX");
        QTest::addColumn<int>("halfY");
        QTest::addColumn<bool>("useSurface");
        const double lo = INT_MIN, span = double(INT_MAX) - INT_MIN;
        QTest::newRow("the image's own area") << QRectF(0, 0, 8, 6) << 0 << 0 << false;
        QTest::newRow("partly off, left and top") << QRectF(-7, -5, 12, 9) << 1 << 1 << true;
        QTest::newRow("partly off, right and bottom") << QRectF(5, 3, 20, 20) << 2 << 1 << false;
        QTest::newRow("reversed, partly off") << QRectF(10, 8, -15, -12) << 1 << 2 << true;
        QTest::newRow("enclosing the image") << QRectF(-300, -200, 600, 400) << 0 << 0 << true;
        QTest::newRow("enclosing, odd offsets") << QRectF(-301, -199, 610, 405) << 1 << 2 << false;
        QTest::newRow("wholly left") << QRectF(-50, 0, 40, 6) << 0 << 0 << false;
        QTest::newRow("wholly above") << QRectF(0, -30, 8, 20) << 1 << 1 << false;
        QTest::newRow("wholly right") << QRectF(20, 0, 10, 6) << 0 << 0 << true;
        QTest::newRow("wholly below") << QRectF(0, 10, 8, 8) << 0 << 0 << false;
        QTest::newRow("far, -20000 to 20000") << QRectF(-20000, -20000, 40000, 40000) << 0 << 0 << false;
        QTest::newRow("far, wholly off") << QRectF(-20000, -20000, 15000, 15000) << 0 << 0 << false;
        QTest::newRow("int range") << QRectF(lo, lo, span, span) << 0 << 0 << true;
        QTest::newRow("int range, bins 3 x 2") << QRectF(lo, lo, span, span) << 3 << 2 << false;
        // First points at 0: one block over the whole image.
        QTest::newRow("int range, bins int max")
            << QRectF(-INT_MAX, -INT_MAX, span, span) << INT_MAX << INT_MAX << false;
        QTest::newRow("near int max") << QRectF(INT_MAX - 10, INT_MAX - 10, 10, 10) << 1 << 1 << false;
        QTest::newRow("near int min, below") << QRectF(lo, 2, 9, 1e9) << 0 << 0 << false;
    }
    void selectionsOffTheImage()
    {
        QFETCH(QRectF, area);
        QFETCH(int, halfX);
        QFETCH(int, halfY);
        QFETCH(bool, useSurface);
        constexpr int W = 8, H = 6;
        AnalyzeCond r;
        r.set(W, H, halfX, halfY, area, -1, -1);

        // The expected map, summary and progress, point by point. Lists of doubles compare
        // exactly.
        Analyzed2DRes expected(QStringLiteral("expected"));
        expected.setAnalyzeCond(r);
        const QList<QPoint> points = pointsOnImage(r);
        CalibStats stats;
        QList<double> rows;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QPoint p = points[i];
            const double s = calibShift(pointSpectrum(p.x(), p.y()), standard(), CalibConds());
            expected.setData(p.x(), p.y(), r.halfX, r.halfY, s);
            stats.add(s);
            if (i == 0 || points[i - 1].y() != p.y())
                rows << (double(p.y()) - r.y0) / (double(r.y1) - r.y0) * 100.0;
        }
        if (useSurface)
            expected.surface.solve();
        double dev = 0;
        for (const QPoint& p : points) {
            const double v
                = useSurface ? expected.surface.at(p.x(), p.y()) : expected.values[p.y() * W + p.x()];
            dev += (v - stats.mean()) * (v - stats.mean());
        }

        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        QList<double> progress;
        QList<QPoint> asked;
        const CalibRun::PointSpectrum at = [&](int x, int y) {
            asked << QPoint(x, y);
            return pointSpectrum(x, y);
        };
        qint64 steps = 0;
        CalibRun::Step st = CalibRun::Step::More;
        {
            // A walk stepping through the points off the image stops at once.
            const WalkTally tally(points.size());
            QVERIFY(run.start(r, standard(), CalibConds(), map));
            while (st == CalibRun::Step::More && ++steps <= 10'000'000)
                st = run.step(at, map, [&](double p) { progress << p; });
            QCOMPARE(tally.steps(), points.size());
        }
        QCOMPARE(st, CalibRun::Step::Done);
        QCOMPARE(asked, points);
        QCOMPARE(geometry(map.area), geometry(expected.area));
        const auto cells = [](const Analyzed2DRes& m) {
            return QList<double>(m.values.get(), m.values.get() + W * H) << m.dataMin << m.dataMax;
        };
        QCOMPARE(cells(map), cells(expected));

        const CalibSummary sum = run.finish(map, useSurface);
        QCOMPARE(sum.count, int(points.size()));
        if (!points.isEmpty())
            QCOMPARE((QList<double> { sum.min, sum.max, sum.mean, sum.sigma }),
                (QList<double> { stats.min, stats.max, stats.mean(), std::sqrt(dev / stats.count) }));
        map.surface.solve();
        expected.surface.solve();
        QCOMPARE(QList<double>(std::begin(map.surface.coef), std::end(map.surface.coef)),
            QList<double>(std::begin(expected.surface.coef), std::end(expected.surface.coef)));

        QCOMPARE(progress, rows);
        // One step calibrates one point; a run without a point on the image ends at its first.
        QCOMPARE(steps, std::max<qint64>(points.size(), 1));
    }

    // An empty area still calibrates its first point.
    void emptyArea()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        QVERIFY(run.start(raster(10, 10, 0, QRectF(3, 4, 0, 0)), standard(), CalibConds(), map));
        QCOMPARE(run.step(pointSpectrum, map, {}), CalibRun::Step::Done);
        QCOMPARE(run.finish(map, false).count, 1);
        QVERIFY(std::fabs(map.values[4 * 10 + 3] - shiftAt(3, 4)) < 0.05);
    }

    // With the fitted surface the deviation is taken from the surface solved on this run's
    // points (the run cleared the old coefficients); a plane is fitted exactly.
    void deviationOfTheSurface()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        QVERIFY(run.start(raster(12, 12, 1, QRectF(0, 0, 12, 12)), standard(), CalibConds(), map));
        runAll(run, map);
        const CalibSummary r = run.finish(map, true);
        QCOMPARE(r.count, 16);
        const double fromValues = calibDeviation(map, run.raster(), r.mean, r.count, false);
        QVERIFY(std::fabs(map.surface.at(4, 7) - shiftAt(4, 7)) < 0.05);
        QVERIFY2(std::fabs(r.sigma - fromValues) < 0.01,
            qPrintable(QStringLiteral("%1 %2").arg(r.sigma).arg(fromValues)));
        QVERIFY(r.sigma > 0.1);
    }

    // A step with a time budget goes on through the points until it is spent.
    void budgetedStep()
    {
        Analyzed2DRes map(QStringLiteral("a2d esm"));
        CalibRun run;
        QVERIFY(run.start(raster(6, 6, 0, QRectF(0, 0, 6, 6)), standard(), CalibConds(), map));
        QList<double> progress;
        QCOMPARE(run.step(
                     pointSpectrum, map, [&](double p) { progress << p; }, qint64(60) * 1000 * 1000 * 1000),
            CalibRun::Step::Done);
        QCOMPARE(run.stats().count, 36);
        QCOMPARE(progress.size(), 6);
    }
};

QTEST_GUILESS_MAIN(TestCalibration)
#include "tst_calibration.moc"
