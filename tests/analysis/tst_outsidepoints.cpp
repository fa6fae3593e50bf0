#include "analyzed2dres.h"
#include "mapsame.h"
#include "outsidepoints.h"
#include "walktally.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <memory>

namespace
{

__extension__ using Int128 = __int128;

// A value for each point near the image: multiples of 1/4 around z, so that every sum a map
// forms of them stays exact and any two orders of adding agree to the bit.
double nearValue(int x, int y)
{
    return ((x * 3 + y * 5) % 7 + 7) % 7 * 0.25 - 0.5;
}

std::unique_ptr<Analyzed2DRes> newMap(const AnalyzeCond& a, bool carried)
{
    auto m = std::make_unique<Analyzed2DRes>(QStringLiteral("m"));
    m->setAnalyzeCond(a);
    // A range and a surface from before the walk, as the correlation maps keep them.
    if (carried) {
        m->setData(1, 1, 0, 0, -0.75);
        m->setData(2, 3, 0, 0, 1.5);
    }
    return m;
}

// The points inside box given to setData, the others through the walk, as the map walks do.
// The walk steps through the points in the box alone.
void fillNearPoints(Analyzed2DRes& m, const AnalyzeCond& a, const CentreBox& box, double z)
{
    const qint64 near = pointsIn(a, box);
    const WalkTally tally(near);
    qint64 visits = 0;
    QVERIFY(forEachNearPoint(a, box, z, { &m }, [&](const AnalyzeCond& p, bool) {
        m.setData(p.curX, p.curY, p.halfX, p.halfY, nearValue(p.curX, p.curY));
        ++visits;
    }));
    QCOMPARE(tally.steps(), near);
    QCOMPARE(visits, near);
}

} // namespace

class TestOutsidePoints final : public QObject
{
    Q_OBJECT

private slots:
    // The powers of positions below 0, across 0 and far out, exactly as adding them one by one
    // gives them while that is exact, and from the closed form for axes of more than 2^16 points.
    void powerSums_data()
    {
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("count");
        QTest::addRow("one point") << qint64(7) << qint64(1) << qint64(1);
        QTest::addRow("negative") << qint64(-40) << qint64(3) << qint64(12);
        QTest::addRow("across 0") << qint64(-20001) << qint64(1) << qint64(40002);
        QTest::addRow("closed form, across 0") << qint64(-50000) << qint64(1) << qint64(100001);
        QTest::addRow("closed form, far out") << qint64(1000000) << qint64(5) << qint64(70001);
        QTest::addRow("closed form, negative, step 7") << qint64(-2000000) << qint64(7) << qint64(200000);
    }
    void powerSums()
    {
        QFETCH(qint64, first);
        QFETCH(qint64, step);
        QFETCH(qint64, count);
        long double expected[5] = {};
        for (qint64 k = 0; k < count; ++k) {
            const long double x = static_cast<long double>(first + k * step);
            for (int p = 0; p < 5; ++p)
                expected[p] += std::pow(x, p);
        }
        double sums[5];
        rasterPowerSums(first, step, count, sums);
        for (int p = 0; p < 5; ++p) {
            const double e = static_cast<double>(expected[p]);
            if (std::fabs(e) < 9007199254740992.0)
                QCOMPARE(sums[p], e); // exact
            else
                QVERIFY2(std::fabs(sums[p] - e) <= 1e-14 * std::fabs(e), qPrintable(QString::number(p)));
        }
    }

    // The sums of an axis over the whole int range, against integer arithmetic of their own.
    void powerSumsOverTheIntRange()
    {
        double sums[5];
        rasterPowerSums(INT_MIN, 1, 4294967296LL, sums);
        QCOMPARE(sums[0], 4294967296.0);
        QCOMPARE(sums[1], -2147483648.0);
        // Σk² for k = 1 ... n is n(n+1)(2n+1)/6; the negative side reaches n = 2^31, the other 2^31 - 1.
        const auto squares = [](Int128 n) { return n * (n + 1) * (2 * n + 1) / 6; };
        const double s2 = static_cast<double>(squares(Int128(1) << 31) + squares((Int128(1) << 31) - 1));
        QVERIFY(std::fabs(sums[2] - s2) <= 1e-15 * s2);
        QVERIFY(std::isfinite(sums[4]) && sums[4] > 0);
    }

    // A map written through its points near the image and the walk for the rest holds what a
    // walk giving every point to setData leaves: the grid, the range and where each end was first
    // reached (ties to the earlier point), and the surface to the bit.
    void fillsLikeEveryPoint_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("z");
        QTest::addColumn<bool>("carried");
        QTest::addRow("inside: nothing outside") << QRectF(0, 0, 8, 6) << 0 << -1 << 0.0 << false;
        QTest::addRow("partly off, left") << QRectF(-5, 0, 9, 6) << 0 << -1 << 0.0 << false;
        QTest::addRow("partly off, right and below, bin 1")
            << QRectF(4, 2, 20, 30) << 1 << -1 << 1.0 << false;
        QTest::addRow("wholly off") << QRectF(30, 40, 12, 9) << 0 << -1 << 0.0 << false;
        QTest::addRow("wholly off, range carried") << QRectF(30, 40, 12, 9) << 0 << -1 << 1.0 << true;
        QTest::addRow("enclosing") << QRectF(-150, -120, 300, 250) << 0 << -1 << 0.0 << false;
        QTest::addRow("enclosing, bin 2, value 1") << QRectF(-153, -121, 311, 257) << 2 << -1 << 1.0 << false;
        QTest::addRow("enclosing, range carried") << QRectF(-150, -120, 300, 250) << 1 << 2 << 0.0 << true;
        QTest::addRow("reversed, step 3") << QRectF(60, 50, -90, -70) << 1 << 3 << 1.0 << false;
        QTest::addRow("first row inside, outside to its right")
            << QRectF(0, 0, 40, 9) << 0 << -1 << 1.0 << false;
        QTest::addRow("all columns inside, rows below") << QRectF(0, 0, 8, 30) << 0 << -1 << 1.0 << false;
        QTest::addRow("the end below every value") << QRectF(-9, -9, 30, 30) << 0 << -1 << -2.0 << false;
        QTest::addRow("the end above every value") << QRectF(-9, -9, 30, 30) << 0 << -1 << 3.0 << true;
    }
    void fillsLikeEveryPoint()
    {
        QFETCH(QRectF, area);
        QFETCH(int, half);
        QFETCH(int, step);
        QFETCH(double, z);
        QFETCH(bool, carried);
        AnalyzeCond a;
        a.set(8, 6, half, half, area, step, step);
        const CentreBox box = blockReach(imageBox(a), a.halfX, a.halfY);
        const auto every = newMap(a, carried);
        const auto near = newMap(a, carried);
        fillEveryPoint(*every, a, [&](int x, int y) { return box.contains(x, y) ? nearValue(x, y) : z; });
        fillNearPoints(*near, a, box, z);
        const QString difference = mapDifference(*near, *every);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Over the whole int range there are 2^64 points: the walk ends with the image's points, the
    // outside value entered at the raster's first point, and a surface of finite coefficients.
    void fillOverTheIntRange()
    {
        AnalyzeCond a;
        a.set(8, 6, 0, 0, QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0), -1, -1);
        const CentreBox box = imageBox(a);
        Analyzed2DRes m(QStringLiteral("m"));
        m.setAnalyzeCond(a);
        fillNearPoints(m, a, box, -1.0);
        QCOMPARE(m.dataMin, -1.0);
        QCOMPARE(QPoint(m.minX, m.minY), QPoint(INT_MIN, INT_MIN));
        QCOMPARE(m.dataMax, 1.0);
        QCOMPARE(m.values[5 * 8 + 7], nearValue(7, 5));
        m.surface.solve();
        for (const double c : m.surface.coef)
            QVERIFY(std::isfinite(c));
    }
};

QTEST_APPLESS_MAIN(TestOutsidePoints)
#include "tst_outsidepoints.moc"
