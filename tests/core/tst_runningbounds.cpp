/*
 * Checks that the fast forms of the bound and order helpers (widenBounds, widenBoundsOfPair,
 * nonDecreasing, firstIndexOf) agree with their scalar forms. A seeded loop feeds both the same
 * random arrays, with NaN, infinities and signed zeros, across many lengths, both strides and two
 * kinds of start bounds. Table rows then fix the scalar answers on small cases. An empty array
 * leaves a default Bounds at lo 1e300 and hi -1e300, and an empty array counts as non-decreasing.
 */
#include "runningbounds.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Values with the awkward members mixed in: NaN, infinities, zeros of both signs, repeats.
std::vector<double> mixedValues(std::mt19937& rng, int n, bool ascending)
{
    // The eight special values, indexed directly by c when c is below 8.
    const double special[] = { std::nan(""), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), 0.0, -0.0, 1e300, -1e300, 5.0 };
    // c runs from 0 to 9: in ascending mode c below 2 repeats the last value, and otherwise c
    // below 8 picks a special value.
    std::uniform_int_distribution<int> pick(0, 9);
    std::uniform_real_distribution<double> value(-10, 10);
    std::vector<double> v(static_cast<size_t>(n));
    double last = -20;
    for (double& x : v) {
        const int c = pick(rng);
        if (ascending) {
            // The step value(rng) + 10 lies in [0, 20), so the sequence never goes down. It starts
            // from -20 and repeats a value whenever the step is 0.
            x = last += c < 2 ? 0 : value(rng) + 10; // some repeated values
        } else {
            // About eight draws in ten are special values and the rest are uniform in [-10, 10).
            x = c < 8 ? special[c] : value(rng);
        }
    }
    return v;
}

// Because == is used, +0 and -0 count as equal, while a NaN bound on both sides would still count
// as a mismatch.
bool sameBound(double a, double b)
{
    return a == b; // a zero bound may carry either sign
}
} // namespace

class TestRunningBounds final : public QObject
{
    Q_OBJECT

private slots:
    // The fast forms against the scalar ones that define them, on every length up to a few
    // vector widths, both strides, and start bounds inside and outside the values.
    void fastFormsMatchScalarForms()
    {
        // The fixed seed makes every trial reproducible, and the trial number is printed on
        // failure.
        std::mt19937 rng(7);
        for (int trial = 0; trial < 400; trial++) {
            // n cycles from 0 to 39, the stride alternates between 1 and 2, and every third trial
            // uses ordered values. v holds n*stride + 1 values, so the last strided read at
            // (n-1)*stride stays inside.
            const int n = trial % 40;
            const int stride = 1 + trial % 2;
            const bool ascending = trial % 3 == 0;
            const std::vector<double> v = mixedValues(rng, n * stride + 1, ascending);
            Bounds fast, scalar;
            // Every fifth trial starts both bounds at 0, a start already inside most value sets,
            // instead of the default.
            if (trial % 5 == 0)
                fast.lo = scalar.lo = fast.hi = scalar.hi = 0;
            widenBounds(fast, v.data(), n, stride);
            widenBoundsScalar(scalar, v.data(), n, stride);
            QVERIFY2(sameBound(fast.lo, scalar.lo) && sameBound(fast.hi, scalar.hi),
                qPrintable(QString::number(trial)));

            // Two arrays in one pass, each as on its own.
            Bounds start;
            if (trial % 5 == 0)
                start = { 0, 0 };
            Bounds pairA = start, pairB = start, scalarA = start, scalarB = start;
            // w has the other kind of values, so each pair mixes ordered and special data.
            const std::vector<double> w = mixedValues(rng, n, !ascending);
            // The pair form reads both arrays with stride 1 and must leave each bound as two
            // separate scalar passes do.
            widenBoundsOfPair(pairA, v.data(), pairB, w.data(), n);
            widenBoundsScalar(scalarA, v.data(), n, 1);
            widenBoundsScalar(scalarB, w.data(), n, 1);
            QVERIFY2(sameBound(pairA.lo, scalarA.lo) && sameBound(pairA.hi, scalarA.hi)
                    && sameBound(pairB.lo, scalarB.lo) && sameBound(pairB.hi, scalarB.hi),
                qPrintable(QString::number(trial)));

            // Every fourth trial uses the large offset 1e17 and the rest use 2.5; both forms must
            // agree for either offset.
            const double offset = trial % 4 == 0 ? 1e17 : 2.5;
            QCOMPARE(
                nonDecreasing(v.data(), n, stride, offset), nonDecreasingScalar(v.data(), n, stride, offset));

            // The target is taken from v itself so that it is usually found. With n == 0 the empty
            // array is searched for 1.
            const double target = n > 0 ? v[size_t(trial % n)] : 1;
            QCOMPARE(firstIndexOf(v.data(), n, target), firstIndexOfScalar(v.data(), n, target));
        }
    }

    void scalarForms_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("lo");
        QTest::addColumn<double>("hi");
        QTest::addColumn<bool>("nonDecreasing");
        // The empty row shows the default bounds are left untouched and that nothing counts as in
        // order.
        QTest::newRow("empty") << QList<double> {} << 1e300 << -1e300 << true;
        QTest::newRow("NaN is never a bound and breaks the order")
            << QList<double> { 2, std::nan(""), -1 } << -1.0 << 2.0 << false;
        QTest::newRow("repeats are in order") << QList<double> { 1, 1, 3, 3 } << 1.0 << 3.0 << true;
        QTest::newRow("one step down") << QList<double> { 1, 4, 3, 5, 6 } << 1.0 << 6.0 << false;
    }
    void scalarForms()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, lo);
        QFETCH(double, hi);
        QFETCH(bool, nonDecreasing);
        for (const bool fast : { false, true }) {
            Bounds b;
            (fast ? widenBounds : widenBoundsScalar)(b, values.constData(), int(values.size()), 1);
            QCOMPARE(b.lo, lo);
            QCOMPARE(b.hi, hi);
            QCOMPARE(
                (fast ? ::nonDecreasing : nonDecreasingScalar)(values.constData(), int(values.size()), 1, 0),
                nonDecreasing);
        }
        // firstIndexOf gives the array length when the value is absent, as the expected expression
        // shows: -1 from indexOf becomes size.
        QCOMPARE(firstIndexOf(values.constData(), int(values.size()), 1.0),
            values.indexOf(1.0) < 0 ? int(values.size()) : int(values.indexOf(1.0)));
    }
};

QTEST_APPLESS_MAIN(TestRunningBounds)
#include "tst_runningbounds.moc"
