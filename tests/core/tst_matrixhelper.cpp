/*
 * Tests MatrixHelper's LU decomposition and solvers, and PolyFit's least-squares fits. makeLU
 * fills separate l and u matrices and a row-exchange index. solveLV and then solveUV use them, and
 * the unknowns are read through that index. Singular inputs must fail while the index stays a
 * permutation and the right-hand side stays untouched. Mat owns each matrix for the length of one
 * test.
 */
#include "matrixhelper.h"

#include <QTest>

#include <cmath>
#include <vector>

namespace
{
// Owns one matrix of order n filled from rows; frees through the helper.
struct Mat {
    // Each Mat keeps its own helper, so its destructor can free the rows through it.
    MatrixHelper mh;
    int n;
    double** m;
    // rows lists the n × n entries row by row and must hold at least n × n values.
    Mat(int n, const std::vector<double>& rows)
        : n(n)
        , m(mh.allocMatrix(n))
    {
        for (int i = 0; i < n; i++)
            for (int j = 0; j < n; j++)
                m[i][j] = rows[size_t(i * n + j)];
    }
    ~Mat() { mh.freeMatrix(n, m); }
    // Copying is deleted because two copies would free the same matrix twice.
    Mat(const Mat&) = delete;
    Mat& operator=(const Mat&) = delete;
};
} // namespace

class TestMatrixHelper final : public QObject
{
    Q_OBJECT

private slots:
    void stepwiseSolveWithRowExchange()
    {
        MatrixHelper mh;
        // The zero at [0][0] forces a row exchange, so the index comes out as (1, 0).
        Mat a(2, { 0, 1, 1, 0 });
        Mat l(2, { 0, 0, 0, 0 });
        Mat u(2, { 0, 0, 0, 0 });
        int32_t index[2];
        const double b[2] = { 2, 3 };
        double y[2], x[2];
        QVERIFY(mh.makeLU(2, a.m, l.m, u.m, index));
        QCOMPARE(index[0], 1);
        QCOMPARE(index[1], 0);
        QCOMPARE(a.m[0][0], 0.0); // a is left alone
        QVERIFY(mh.solveLV(2, l.m, b, y, index));
        QVERIFY(mh.solveUV(2, u.m, y, x, index));
        // The unknowns of this system are (3, 2); x holds them permuted, and x[index[k]] gives
        // unknown k.
        QCOMPARE(x[0], 2.0);
        QCOMPARE(x[1], 3.0);
        QCOMPARE(x[index[0]], 3.0);
        QCOMPARE(x[index[1]], 2.0);
    }

    void generalSystem()
    {
        // 2x + y - z = 8; -3x - y + 2z = -11; -2x + y + 2z = -3  ->  (2, 3, -1)
        MatrixHelper mh;
        Mat a(3, { 2, 1, -1, -3, -1, 2, -2, 1, 2 });
        double b[3] = { 8, -11, -3 };
        double x[3];
        int32_t index[3];
        // solve is read through the index like the stepwise path, while solveInPlace leaves the
        // unknowns in order in b.
        QVERIFY(mh.solve(3, a.m, b, x, index));
        QVERIFY(std::fabs(x[index[0]] - 2) < 1e-12);
        QVERIFY(std::fabs(x[index[1]] - 3) < 1e-12);
        QVERIFY(std::fabs(x[index[2]] + 1) < 1e-12);
        QVERIFY(mh.solveInPlace(3, a.m, b));
        QVERIFY(std::fabs(b[0] - 2) < 1e-12);
        QVERIFY(std::fabs(b[1] - 3) < 1e-12);
        QVERIFY(std::fabs(b[2] + 1) < 1e-12);
    }

    void singular_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<std::vector<double>>("rows");
        QTest::newRow("two equal rows") << 2 << std::vector<double> { 1, 2, 1, 2 };
        QTest::newRow("zero column") << 3 << std::vector<double> { 1, 0, 2, 3, 0, 4, 5, 0, 7 };
        QTest::newRow("zero 1x1") << 1 << std::vector<double> { 0 };
    }
    void singular()
    {
        QFETCH(int, n);
        QFETCH(std::vector<double>, rows);
        MatrixHelper mh;
        Mat a(n, rows);
        Mat l(n, rows);
        Mat u(n, rows);
        // Filling with -1 shows that makeLU writes every index entry even when it fails.
        std::vector<int32_t> index(size_t(n), -1);
        QVERIFY(!mh.makeLU(n, a.m, l.m, u.m, index.data()));
        // The index stays a permutation, so callers reading through it stay in bounds.
        std::vector<int> seen(size_t(n), 0);
        for (int k = 0; k < n; k++) {
            QVERIFY(index[size_t(k)] >= 0 && index[size_t(k)] < n);
            seen[size_t(index[size_t(k)])]++;
        }
        for (int c : seen)
            QCOMPARE(c, 1);
        std::vector<double> b(size_t(n), 1.0);
        // A singular system fails, and b keeps its ones.
        QVERIFY(!mh.solveInPlace(n, a.m, b.data()));
        for (double v : b)
            QCOMPARE(v, 1.0);
    }

    void zeroColumnKeepsPivotInPlace()
    {
        MatrixHelper mh;
        Mat a(3, { 1, 0, 2, 3, 0, 4, 5, 0, 7 });
        Mat l(3, { 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        Mat u(3, { 0, 0, 0, 0, 0, 0, 0, 0, 0 });
        int32_t index[3];
        QVERIFY(!mh.makeLU(3, a.m, l.m, u.m, index));
        // Partial pivoting picks row 2, whose 5 is the largest entry of column 0.
        QCOMPARE(index[0], 2); // largest of column 0
        QCOMPARE(index[1], 1); // column 1 is all zero: pivot stays
        QCOMPARE(u.m[index[1]][1], 0.0);
    }

    void orderOne()
    {
        MatrixHelper mh;
        Mat l(1, { 1 });
        Mat u(1, { 4 });
        const int32_t index[1] = { 0 };
        const double b[1] = { 6 };
        double y[1], x[1];
        QVERIFY(mh.solveLV(1, l.m, b, y, index));
        QCOMPARE(y[0], 6.0);
        QVERIFY(mh.solveUV(1, u.m, y, x, index));
        QCOMPARE(x[0], 1.5);
        Mat z(1, { 0 });
        // A zero pivot makes solveUV fail, and x[0] keeps y[0], 6, undivided.
        QVERIFY(!mh.solveUV(1, z.m, y, x, index));
        QCOMPARE(x[0], 6.0); // left undivided
    }

    void helpers()
    {
        MatrixHelper mh;
        Mat m(2, { 1, 2, 3, 4 });
        double v[2] = { 1, 1 };
        double out[2];
        mh.mulMatrixVector(2, m.m, v, out);
        QCOMPARE(out[0], 3.0);
        QCOMPARE(out[1], 7.0);
        QVERIFY(!mh.matrixHasNaN(2, m.m));
        // Length 0 checks no entries and so finds no NaN.
        QVERIFY(!mh.vectorHasNaN(0, v));
        m.m[1][0] = std::nan("");
        QVERIFY(mh.matrixHasNaN(2, m.m));
        mh.setIdentity(2, m.m);
        QCOMPARE(m.m[0][0], 1.0);
        QCOMPARE(m.m[1][0], 0.0);
        mh.zeroMatrix(2, m.m);
        QCOMPARE(m.m[1][1], 0.0);
        double** mm = nullptr;
        double* vv = nullptr;
        mh.allocMatrixAndVector(3, mm, vv);
        QVERIFY(mm && vv);
        mh.freeMatrixAndVector(3, mm, vv);
        // Null pointers are accepted by the free call.
        mh.freeMatrixAndVector(3, nullptr, nullptr);
    }

    void polyFit()
    {
        // PolyFit(2) fits two coefficients, a line. Points on y = 1 + 2x give coefficients 1 and 2
        // and an rms of 0.
        PolyFit f(2);
        f.add(0, 1);
        f.add(1, 3);
        f.add(2, 5);
        QVERIFY(f.solve());
        QVERIFY(std::fabs(f.coefficients[0] - 1) < 1e-12);
        QVERIFY(std::fabs(f.coefficients[1] - 2) < 1e-12);
        QCOMPARE(f.rmsOf(), 0.0);

        // With true, each add refits and appends an rms to rmsHistory. -1 marks too few points,
        // and the coefficients stay 0.
        PolyFit g(2, true);
        g.add(1, 1); // one point cannot fix a line
        QCOMPARE(g.rmsHistory, QList<double> { -1 });
        QCOMPARE(g.coefficients, (QList<double> { 0, 0 }));
        g.add(2, 2);
        g.add(3, 4); // best line y = -2/3 + 1.5 x, residual sum of squares 1/6
        QCOMPARE(g.rmsHistory.size(), 3);
        // The rms is sqrt((1/6) / 3) = sqrt(1/18): the residual sum of squares divided by the
        // three points, then the root.
        QVERIFY(std::fabs(g.rmsHistory[2] - std::sqrt(1.0 / 18)) < 1e-9);
    }
};

QTEST_APPLESS_MAIN(TestMatrixHelper)
#include "tst_matrixhelper.moc"
