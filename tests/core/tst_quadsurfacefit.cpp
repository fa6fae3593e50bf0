/*
 * Tests a fit of a quadratic surface in x and y to sampled points. Samples go in through add,
 * solve fills the six coefficients in coef and reports whether a fit was possible, at evaluates
 * the fitted surface, and clear drops the samples. The expected lists show the coefficient order:
 * x², y², xy, x, y, then the constant. QTEST_APPLESS_MAIN runs the slots without an application
 * object, and the .moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
 */
#include "quadsurfacefit.h"

#include <QTest>

#include <cmath>

namespace
{
using Surface = double (*)(double, double);

// Adds one sample at every integer point of a size-by-size grid, so size 5 gives 25 samples.
// Surface is a plain function pointer, which is why only captureless lambdas are passed.
void fillGrid(QuadSurfaceFit& f, int size, Surface z)
{
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++)
            f.add(x, y, z(x, y));
}
} // namespace

class TestQuadSurfaceFit final : public QObject
{
    Q_OBJECT

private slots:
    void surfaces_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("surface");
        QTest::addColumn<QList<double>>("coef");
        // surface indexes the table in surfaces(), and coef is in the order x², y², xy, x, y,
        // constant, so {2,0,0,0,0,3} reads as 2x² + 3.
        QTest::newRow("2x² + 3 on 5x5") << 5 << 0 << QList<double> { 2, 0, 0, 0, 0, 3 };
        QTest::newRow("x·y on 4x4") << 4 << 1 << QList<double> { 0, 0, 1, 0, 0, 0 };
        QTest::newRow("all six terms") << 6 << 2 << QList<double> { 0.5, -1, 0.25, 2, -3, 7 };
    }
    void surfaces()
    {
        // Static table of captureless lambdas that convert to Surface; entry i is the surface
        // named by a row's surface value.
        static const Surface surfaces[] = {
            [](double x, double) { return 2 * x * x + 3; },
            [](double x, double y) { return x * y; },
            [](double x, double y) { return 0.5 * x * x - y * y + 0.25 * x * y + 2 * x - 3 * y + 7; },
        };
        QFETCH(int, size);
        QFETCH(int, surface);
        QFETCH(QList<double>, coef);
        QuadSurfaceFit f;
        fillGrid(f, size, surfaces[surface]);
        QVERIFY(f.solve());
        // The samples are exact polynomials, so each coefficient must match to 1e-9; the failing
        // index is printed.
        for (int i = 0; i < 6; i++)
            QVERIFY2(std::fabs(f.coef[i] - coef[i]) < 1e-9, qPrintable(QString::number(i)));
        // The solved surface reproduces the samples, also between and beyond them.
        for (double x : { 0.0, 1.5, 3.0, size + 2.0 })
            for (double y : { 0.0, 2.5, size - 1.0 })
                QVERIFY(std::fabs(f.at(x, y) - surfaces[surface](x, y)) < 1e-7);
    }

    void clearForgetsSamples()
    {
        QuadSurfaceFit f;
        // An empty fit cannot be solved and leaves every coefficient at 0.
        QVERIFY(!f.solve());
        for (double c : f.coef)
            QCOMPARE(c, 0.0);
        fillGrid(f, 5, [](double x, double y) { return x * y + 100; });
        // After clear the 25 earlier samples must be gone, so solving fails again as on an empty
        // fit.
        f.clear();
        QVERIFY(!f.solve());
        // A 3x3 grid of 1 + x gives {0,0,0,1,0,1} only if none of the x·y + 100 samples remain.
        fillGrid(f, 3, [](double x, double) { return 1 + x; });
        QVERIFY(f.solve());
        const double expected[6] = { 0, 0, 0, 1, 0, 1 };
        for (int i = 0; i < 6; i++)
            QVERIFY(std::fabs(f.coef[i] - expected[i]) < 1e-9);
    }

    void oneRowIsSingular()
    {
        QuadSurfaceFit f;
        // Ten samples along the line y = 0.
        for (int x = 0; x < 10; x++)
            f.add(x, 0, x);
        QVERIFY(!f.solve()); // y never varies: the y columns are exactly 0
        for (double c : f.coef)
            QCOMPARE(c, 0.0);
    }
};

QTEST_APPLESS_MAIN(TestQuadSurfaceFit)
#include "tst_quadsurfacefit.moc"
