/*
 * Fits VictLine, in type 1 a straight line and in type 0 a Victoreen curve c0 + c1·L³ + c2·L⁴ with
 * L = HcEvAngstrom / e, to spectra made by sampled and noisyEdge. Fits take a half-open range
 * [eFrom, eTo) in energies lowered by the spectrum's shift, with rules for empty, one-point and
 * too-short ranges. Joined lines come from genCorrectedInPost and genCorrectedInPre, and
 * joinUsedAt, withCurve and joinCuts must reproduce valueAt point by point. Other cases check the
 * Victoreen fit against a long double reference, that fitPair matches two separate fits bit for
 * bit, and line crossings.
 */
#include "spectrumsamples.h"
#include "victline.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

class TestVictLine final : public QObject
{
    Q_OBJECT

private slots:
    void straightFit()
    {
        // sampled includes both ends, so this gives points at 0, 1, …, 20.
        const Spectrum s = sampled(0, 20, 1, [](double e) { return 2 + 0.5 * e; });
        VictLine l;
        // Type 1 is a straight line, fitted over [3, 12).
        QVERIFY(l.fit(s, 3, 12, 1));
        QVERIFY(l.ok);
        QVERIFY(near(l.slope, 0.5));
        QVERIFY(near(l.c0, 2));
        QVERIFY(l.rms < 1e-9);
        QCOMPARE(l.npts, 9); // 3 .. 11, the end excluded
        // A straight line reports its coefficients as c0, slope and two zeros.
        QCOMPARE(l.coefficients(), (QList<double> { l.c0, l.slope, 0, 0 }));
        // valueAt extends the line past eTo: 2 + 0.5 × 100 = 52.
        QVERIFY(near(l.valueAt(100), 52));
    }

    void shiftedEnergiesAreFitted()
    {
        Spectrum s = sampled(10, 30, 1, [](double e) { return e; });
        s.shiftOn = true;
        // The fit sees energies lowered by the shift: points at 10 … 30 become 0 … 20, so y = e
        // reads as y = X + 10.
        s.shift = 10; // y = X + 10
        VictLine l;
        QVERIFY(l.fit(s, 0, 20, 1));
        QVERIFY(near(l.c0, 10));
        QVERIFY(near(l.slope, 1));
    }

    void pointAtRangeEnd()
    {
        // Points on y = 1 except an outlier exactly at eTo: it stays out of both fits, enters
        // the Victoreen residual only.
        Spectrum s = sampled(8000, 8010, 1, [](double) { return 1.0; });
        s.append(8011, 1);
        // Index 10 is the point at 8010, which equals eTo; its residual against y = 1 is 5 − 1 =
        // 4.
        s.points[10].setY(5);
        VictLine straight;
        QVERIFY(straight.fit(s, 8000, 8010, 1));
        QVERIFY(near(straight.c0, 1));
        QVERIFY(straight.rms < 1e-9);
        QCOMPARE(straight.npts, 10);
        VictLine vict;
        // The return value is not checked; only npts and rms matter here.
        vict.fit(s, 8000, 8010, 0);
        QCOMPARE(vict.npts, 11);
        // One residual of 4 among 11 points gives sqrt(4² / 11) = sqrt(16 / 11).
        QVERIFY(near(vict.rms, std::sqrt(16.0 / 11), 1e-6));
    }

    void sparseRanges_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("c0");
        QTest::addColumn<double>("rms");
        // Range [4, 5) holds only e = 4, where y = 7: the fit fails but sets c0 to that value and
        // rms to 0.
        QTest::newRow("one point") << 4.0 << 5.0 << 7.0 << 0.0;
        // With no point in range, c0 becomes 0 and rms 1.
        QTest::newRow("no point") << 50.0 << 60.0 << 0.0 << 1.0;
    }
    void sparseRanges()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, c0);
        QFETCH(double, rms);
        const Spectrum s = sampled(0, 10, 1, [](double e) { return e + 3; });
        VictLine l;
        // Preset to 9 to show that a failed fit of this kind resets the slope to 0.
        l.slope = 9;
        QVERIFY(!l.fit(s, from, to, 1));
        QVERIFY(!l.ok);
        QCOMPARE(l.slope, 0.0);
        QCOMPARE(l.c0, c0);
        QCOMPARE(l.rms, rms);
    }

    void tooFewPointsKeepLine()
    {
        const Spectrum three = sampled(0, 2, 1, [](double e) { return e; });
        const Spectrum two = sampled(0, 1, 1, [](double e) { return e; });
        VictLine l;
        l.c0 = 4;
        l.rms = 0.25;
        QVERIFY(!l.fit(three, 0, 5, 0)); // Victoreen needs 4 points
        QVERIFY(!l.fit(two, 0, 5, 1)); // a straight line 3
        // Unlike one point or none, too few points leave c0 and rms as they were, while eTo and
        // type take the values of the last call.
        QCOMPARE(l.c0, 4.0);
        QCOMPARE(l.rms, 0.25);
        QCOMPARE(l.eTo, 5.0);
        QCOMPARE(l.type, 1);
    }

    void victoreenFit()
    {
        auto f = [](double e) {
            const double l = HcEvAngstrom / e;
            // The function has exactly the Victoreen form, so the fit recovers 0.3, 0.02 and
            // −0.001 with no residual.
            return 0.3 + 0.02 * l * l * l - 0.001 * l * l * l * l;
        };
        const Spectrum s = sampled(8000, 8900, 10, f);
        VictLine l;
        QVERIFY(l.fit(s, 8000, 8900, 0));
        QVERIFY(near(l.c0, 0.3, 1e-6));
        QVERIFY(near(l.c1, 0.02, 1e-6));
        QVERIFY(near(l.c2, -0.001, 1e-6));
        QVERIFY(l.rms < 1e-9);
        QVERIFY(near(l.valueAt(9500), f(9500), 1e-9));
        VictLine other;
        other.slope = -1;
        // A Victoreen line stays unjoined, and its curve past the range is still f.
        l.genCorrectedInPost(other);
        QVERIFY(!l.joined);
        QVERIFY(near(l.valueAt(9500), f(9500), 1e-9));
    }

    void joins()
    {
        VictLine pre;
        // Points 0 … 99 on y = 0.01·e, fitted over [0, 100): slope 0.01, c0 0.
        QVERIFY(pre.fit(sampled(0, 99, 1, [](double e) { return 0.01 * e; }), 0, 100, 1));
        VictLine post;
        // Points 100 … 1100 on y = 2 + 0.005·e, fitted over [150, 2000): slope 0.005, c0 2.
        QVERIFY(post.fit(sampled(100, 1100, 10, [](double e) { return 2 + 0.005 * e; }), 150, 2000, 1));
        pre.genCorrectedInPost(post);
        post.genCorrectedInPre(pre);

        QVERIFY(pre.joined && pre.postSide);
        QVERIFY(near(pre.hd, 200, 1e-6));
        QVERIFY(near(pre.hc, -450, 1e-6));
        // a and b take the post line's slope and c0.
        QVERIFY(near(pre.a, 0.005));
        QVERIFY(near(pre.b, 2));
        // At pre's eTo = 100 the joined curve has pre's value 0.01 × 100 = 1, and the central
        // difference with h = 1e-4 gives pre's slope 0.01: no step or kink at the join.
        QVERIFY(near(pre.valueAt(100), 1));
        const double h = 1e-4;
        QVERIFY(near((pre.valueAt(100 + h) - pre.valueAt(100 - h)) / (2 * h), 0.01, 1e-5));
        // At 1000 the post line gives 7 and pre's joined curve 6.625.
        QVERIFY(near(post.valueAt(1000) - pre.valueAt(1000), 0.375, 1e-6));
        QVERIFY(near(pre.valueAt(50), 0.5)); // inside its range the line itself

        // The less steep post line reproduces itself below its range.
        QVERIFY(post.joined && !post.postSide);
        QCOMPARE(post.hc, 0.0);
        // 2 + 0.005 × 50 = 2.25.
        QVERIFY(near(post.valueAt(50), 2.25));
    }

    void curvePiecesMatchValueAt_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("otherSlope");
        QTest::addColumn<bool>("towardsPost");
        QTest::newRow("pre joined") << 1 << -0.01 << true;
        QTest::newRow("pre reproducing") << 1 << 0.05 << true;
        QTest::newRow("post joined") << 1 << 0.05 << false;
        QTest::newRow("post reproducing") << 1 << -0.01 << false;
        QTest::newRow("Victoreen") << 0 << 0.0 << true;
    }
    void curvePiecesMatchValueAt()
    {
        QFETCH(int, type);
        QFETCH(double, otherSlope);
        QFETCH(bool, towardsPost);
        // Energies through 0 (where the hyperbola of a reproducing join is undefined) and
        // across the fit range [-2, 3].
        const Spectrum s = sampled(-6, 8, 0.5, [](double e) { return e; });
        VictLine l;
        l.type = type;
        l.c0 = 1;
        // Both the slope and the Victoreen coefficients are set, so one setup serves every type.
        l.slope = 0.02;
        l.c1 = 0.5;
        l.c2 = -0.1;
        l.eFrom = -2;
        l.eTo = 3;
        VictLine other;
        other.slope = otherSlope;
        other.c0 = 2;
        towardsPost ? l.genCorrectedInPost(other) : l.genCorrectedInPre(other);
        // joinCuts fills up to three point indices where the curve in use changes and returns how
        // many it filled.
        int cuts[3];
        const int count = l.joinCuts(s, cuts);
        for (int k = 0; k < s.count(); k++) {
            const double e = s.points[k].x();
            // The curve of a point, and its value there, as a loop over many points gets them.
            double v = 0;
            l.withCurve(l.joinUsedAt(e), [&](auto curve) { v = curve(e); });
            const double expected = l.valueAt(e);
            // The comparison is exact, since a loop over points must get exactly what valueAt
            // gives; both being NaN also counts as a match.
            QVERIFY2(std::isnan(expected) ? std::isnan(v) : v == expected, qPrintable(QString::number(e)));
            // Between two cuts the curve stays the same.
            if (k > 0 && l.joinUsedAt(e) != l.joinUsedAt(s.points[k - 1].x()))
                QVERIFY2(std::find(cuts, cuts + count, k) != cuts + count, qPrintable(QString::number(e)));
        }
    }

    // Short pre-edge windows of noisy edges, where the normal equations in 1, L³, L⁴ summed in
    // one pass and in two interleaved partial sums disagree: the fit must be the least-squares
    // fit itself, as a long double reference computes it.
    void victoreenMatchesReference_data()
    {
        QTest::addColumn<qulonglong>("seed");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("hinted");
        QTest::newRow("3 eV") << 1ULL << 8962.0 << 3.0 << true;
        QTest::newRow("3 eV, other noise") << 2ULL << 8962.0 << 3.0 << true;
        QTest::newRow("5 eV") << 2ULL << 8955.0 << 5.0 << true;
        QTest::newRow("8 eV") << 1ULL << 8968.0 << 8.0 << true;
        QTest::newRow("8 eV, order not known") << 1ULL << 8968.0 << 8.0 << false;
    }
    void victoreenMatchesReference()
    {
        QFETCH(qulonglong, seed);
        QFETCH(double, from);
        QFETCH(double, width);
        QFETCH(bool, hinted);
        // Seeded, so every run sees the same noise.
        const Spectrum s = noisyEdge(seed, from, 240);
        const double to = from + width;
        auto valueOf = [](const std::array<double, 3>& c, double e) {
            const double l = HcEvAngstrom / e;
            return c[0] + (l * c[2] + c[1]) * l * l * l;
        };
        const auto onePass = victoreenByNormalEquations(s, from, to, 1);
        const auto twoLanes = victoreenByNormalEquations(s, from, to, 2);
        // If the two summation orders agreed to within 0.1% of the value 10 past the window, this
        // fixture would no longer separate them, and the test fails here instead of passing
        // trivially.
        QVERIFY2(std::fabs(valueOf(onePass, to + 10) - valueOf(twoLanes, to + 10))
                > 1e-3 * std::fabs(valueOf(onePass, to + 10)),
            "the summation order no longer decides this fixture");

        const VictoreenRef ref = victoreenReference(s, from, to);
        VictLine line;
        // The fifth argument says whether the points are known to be in energy order.
        QVERIFY(line.fit(s, from, to, 0, hinted));
        // Coefficients to the magnitude of the terms they weigh in the window.
        const long double l = HcEvAngstrom / ((from + to) / 2);
        // scale is the sum of each term's magnitude at the window's middle, so each coefficient is
        // judged against the size of what it contributes.
        const long double scale
            = std::fabs(ref.c[0]) + std::fabs(ref.c[1]) * l * l * l + std::fabs(ref.c[2]) * l * l * l * l;
        const double fitted[3] = { line.c0, line.c1, line.c2 };
        for (int i = 0; i < 3; i++)
            QVERIFY2(std::fabs(fitted[i] - ref.c[i]) <= 1e-8 * scale, qPrintable(QString::number(i)));
        // The line in and near its window.
        for (double e = from - 10; e <= to + 20; e += 0.5)
            QVERIFY2(std::fabs(line.valueAt(e) - ref.at(e)) < 1e-9, qPrintable(QString::number(e)));
    }

    void orderHintGivesSameFit()
    {
        Spectrum s = sampled(8000, 8400, 2, [](double e) { return 0.3 + 1e-4 * e + 0.01 * std::sin(e); });
        for (int type : { 0, 1 }) {
            VictLine a, b;
            // With and without the order hint, both types must give the same fit.
            QVERIFY(a.fit(s, 8050, 8300, type, false));
            QVERIFY(b.fit(s, 8050, 8300, type, true));
            QCOMPARE(a.c0, b.c0);
            QCOMPARE(a.slope, b.slope);
            QCOMPARE(a.c1, b.c1);
            QCOMPARE(a.rms, b.rms);
            QCOMPARE(a.npts, b.npts);
        }
        // Unsorted points: the sums stop at the first point at or beyond eTo, the residual
        // takes every point in range.
        Spectrum u;
        // 9 breaks the order after 1 and 2.
        for (double e : { 1.0, 2.0, 9.0, 3.0, 4.0 })
            u.append(e, 2 * e);
        VictLine l;
        QVERIFY(l.fit(u, 0, 5, 1));
        // All points lie on y = 2e, so the slope comes out 2 whichever points are summed; npts
        // counts 1, 2, 3 and 4.
        QVERIFY(near(l.slope, 2));
        QCOMPARE(l.npts, 4);
    }

    // Both lines fitted together come out as fitted one after the other, bit for bit: ranges of
    // different lengths, odd and even counts, a line over one point or none, too few points.
    void pairFitsAsApart_data()
    {
        QTest::addColumn<double>("preFrom");
        QTest::addColumn<double>("preTo");
        QTest::addColumn<double>("postFrom");
        QTest::addColumn<double>("postTo");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("shift");
        QTest::newRow("pre shorter") << 8000.0 << 8100.0 << 8150.0 << 8400.0 << 1 << 201 << 0.0;
        QTest::newRow("post shorter") << 8000.0 << 8250.0 << 8300.0 << 8400.0 << 1 << 201 << 0.0;
        QTest::newRow("odd and even") << 8001.0 << 8103.0 << 8150.0 << 8357.0 << 1 << 201 << 0.0;
        QTest::newRow("pre one point") << 8000.0 << 8001.0 << 8150.0 << 8400.0 << 1 << 201 << 0.0;
        QTest::newRow("post no point") << 8000.0 << 8100.0 << 8500.0 << 8600.0 << 1 << 201 << 0.0;
        QTest::newRow("overlapping") << 8000.0 << 8300.0 << 8100.0 << 8400.0 << 1 << 201 << 0.0;
        QTest::newRow("two points") << 8000.0 << 8001.0 << 8001.0 << 8400.0 << 1 << 2 << 0.0;
        QTest::newRow("one point") << 8000.0 << 8001.0 << 8001.0 << 8400.0 << 1 << 1 << 0.0;
        QTest::newRow("shifted energies, odd and even")
            << 7998.3 << 8101.0 << 8148.3 << 8355.0 << 1 << 201 << 1.7;
        QTest::newRow("Victoreen") << 8000.0 << 8100.0 << 8150.0 << 8400.0 << 0 << 201 << 0.0;
    }
    void pairFitsAsApart()
    {
        QFETCH(double, preFrom);
        QFETCH(double, preTo);
        QFETCH(double, postFrom);
        QFETCH(double, postTo);
        QFETCH(int, type);
        QFETCH(int, count);
        QFETCH(double, shift);
        Spectrum s = sampled(
            8000, 8000 + 2 * (count - 1), 2, [](double e) { return 0.3 + 1e-4 * e + 0.01 * std::sin(e); });
        s.shiftOn = shift != 0;
        // In the shifted row the ranges are in shifted energies, falling between sample points.
        s.shift = shift;
        // Lines left from an earlier fit, so that whatever a fit leaves alone shows.
        VictLine earlier;
        earlier.rms = 0.25;
        earlier.npts = 7;
        earlier.c0 = 3;
        VictLine pre = earlier, post = earlier, pairPre = earlier, pairPost = earlier;
        pre.fit(s, preFrom, preTo, type, true);
        post.fit(s, postFrom, postTo, type, true);
        // fitPair takes each line with its own range, then the spectrum, the type and the order
        // hint.
        VictLine::fitPair(pairPre, preFrom, preTo, pairPost, postFrom, postTo, s, type, true);
        for (const auto& [apart, together] :
            { std::make_pair(&pre, &pairPre), std::make_pair(&post, &pairPost) }) {
            QCOMPARE(together->ok, apart->ok);
            QCOMPARE(together->npts, apart->npts);
            // QCOMPARE compares doubles fuzzily: their bits here.
            const double a[]
                = { apart->c0, apart->slope, apart->c1, apart->c2, apart->rms, apart->eFrom, apart->eTo };
            const double t[] = { together->c0, together->slope, together->c1, together->c2, together->rms,
                together->eFrom, together->eTo };
            for (int i = 0; i < 7; i++)
                QVERIFY2(std::memcmp(&a[i], &t[i], sizeof(double)) == 0, qPrintable(QString::number(i)));
        }
    }

    void crossing_data()
    {
        QTest::addColumn<double>("slopeB");
        QTest::addColumn<double>("c0B");
        QTest::addColumn<int>("typeB");
        QTest::addColumn<bool>("crosses");
        // line A: y = 1 + x; checked over [0, 10]
        QTest::newRow("crossing at 5") << 2.0 << -4.0 << 1 << true;
        // 2x − 19 = 1 + x only at x = 20, outside the checked range.
        QTest::newRow("crossing at 20") << 2.0 << -19.0 << 1 << false;
        QTest::newRow("parallel") << 1.0 << 3.0 << 1 << false;
        // Identical lines count as crossing.
        QTest::newRow("same line") << 1.0 << 1.0 << 1 << true;
        // With type 0, the coefficients of the first row report no crossing.
        QTest::newRow("Victoreen") << 2.0 << -4.0 << 0 << false;
    }
    void crossing()
    {
        QFETCH(double, slopeB);
        QFETCH(double, c0B);
        QFETCH(int, typeB);
        QFETCH(bool, crosses);
        VictLine a;
        a.c0 = 1;
        a.slope = 1;
        VictLine b;
        b.c0 = c0B;
        b.slope = slopeB;
        b.type = typeB;
        QCOMPARE(a.crosses(b, 0, 10), crosses);
    }
};

// No application object is created; the fits need no event loop.
QTEST_APPLESS_MAIN(TestVictLine)
#include "tst_victline.moc"
