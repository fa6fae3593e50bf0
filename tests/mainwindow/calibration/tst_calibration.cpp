// The energy calibration without a window: the shift of a point, the refusals of a start, the
// progress, and runs over small rasters whose point spectra have known edge shifts.

#include "analyzed2dres.h"
#include "calibration.h"

#include <QTest>

#include <algorithm>
#include <cmath>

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
