/*
 * Qt Test cases for XafsSpectrum's analysis of an absorption curve: finding the edge, fitting the
 * pre- and post-edge lines, double normalisation, reading the mid point at a ratio, correlating
 * against a reference and searching for the shift. Most tests build curves with sampled, kEdge or
 * noisyEdge and construct an XafsSpectrum, which comes out already analysed. Others assign a plain
 * Spectrum into the base part and call fitLines, smooth, midPoint or analyze themselves, in that
 * order. The sameBits helpers compare doubles with memcmp, so NaNs and zero signs must match too;
 * the vector-variant test depends on this.
 */
#include "spectrumsamples.h"
#include "vectorvariant.h"
#include "xafsspectrum.h"

#include <QElapsedTimer>
#include <QTest>
#include <QVariant>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>

namespace
{
// mu = 0 below 9000 eV, 1 from 9000 eV on, every 1 eV from 8900 to 9099.
Spectrum stepSpectrum()
{
    // 200 points. After smoothing the curve climbs from 8997 to 9002, so the level 0.5 falls at
    // 8999.5, the value several tests expect.
    return sampled(8900, 9099, 1, [](double e) { return e < 9000 ? 0.0 : 1.0; });
}
// Whether a and b hold the same doubles bit for bit (NaNs and zero signs included).
bool sameBits(const double* a, const double* b, size_t n)
{
    // The n == 0 test comes first, so empty lists, whose data pointer may be null, never reach
    // memcmp.
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}

// Two spectra match when their counts, smoothed lengths, raw point bits and four bounds all match
// bit for bit.
bool sameBits(const Spectrum& a, const Spectrum& b)
{
    const double boundsA[4] = { a.xmin, a.xmax, a.ymin, a.ymax };
    const double boundsB[4] = { b.xmin, b.xmax, b.ymin, b.ymax };
    // The counts are compared first so that both point arrays have the same length before memcmp.
    // Each QPointF is then read as its two doubles x and y, which is why 2 * count doubles are
    // compared.
    return a.count() == b.count() && a.smoothedY.size() == b.smoothedY.size()
        && sameBits(reinterpret_cast<const double*>(a.points.constData()),
            reinterpret_cast<const double*>(b.points.constData()), size_t(2 * a.count()))
        && sameBits(a.smoothedY.constData(), b.smoothedY.constData(), size_t(a.smoothedY.size()))
        && sameBits(boundsA, boundsB, 4);
}

// The flags and counts are compared by value and every double coefficient by its bits, so a NaN
// coefficient matches only a NaN with the same bits.
bool sameBits(const VictLine& a, const VictLine& b)
{
    const double va[] = { a.c0, a.c1, a.c2, a.slope, a.rms, a.a, a.b, a.hc, a.hd };
    const double vb[] = { b.c0, b.c1, b.c2, b.slope, b.rms, b.a, b.b, b.hc, b.hd };
    return a.ok == b.ok && a.npts == b.npts && a.joined == b.joined && sameBits(va, vb, std::size(va));
}
} // namespace

// Each private slot is one test; a slot ending in _data fills the rows that its partner reads with
// QFETCH.
class TestXafsSpectrum final : public QObject
{
    Q_OBJECT

private slots:
    // Analysing a spectrum with no points must return early: midx keeps the 3 set here, and
    // neither the smoothed list nor the derived lists get filled.
    void emptyAnalyzeChangesNothing()
    {
        XafsSpectrum s;
        s.midx = 3;
        s.analyze(1);
        QCOMPARE(s.midx, 3.0);
        QVERIFY(s.smoothedY.isEmpty());
        QVERIFY(s.dblNormPreBase.points.isEmpty());
        const XafsSpectrum fromEmpty(Spectrum(), "e", 1, 0, SuggestElm());
        QCOMPARE(fromEmpty.count(), 0);
        QCOMPARE(fromEmpty.midx, 0.0);
    }

    // With a pre line at 0 and a post line at 1, the jump dMut is 1 and both fitted slopes are
    // flat.
    void stepSpectrumEdge()
    {
        const XafsSpectrum s(stepSpectrum(), "step", 1, 0, SuggestElm());
        QCOMPARE(s.name, QString("step"));
        QVERIFY(near(s.midx, 8999.5));
        QVERIFY(near(s.dMut, 1));
        QVERIFY(near(s.pre.valueAt(8950), 0) && std::fabs(s.pre.slope) < 1e-12);
        QVERIFY(near(s.post.valueAt(9050), 1) && std::fabs(s.post.slope) < 1e-12);
        // The lines are fitted around the largest rise of the smoothed curve.
        QCOMPARE(s.pre.eTo - s.preTo, s.post.eFrom - s.postFrom);
        // pre.eTo - preTo recovers the edge estimate. Smoothing spreads the step over 8997..9002,
        // so the estimate lands within 8997..9000 rather than exactly at 9000.
        QVERIFY(s.pre.eTo - s.preTo >= 8997 && s.pre.eTo - s.preTo <= 9000);
        QCOMPARE(s.smoothedY.size(), s.count());
        QCOMPARE(s.midRatio, 0.5);
        QVERIFY(!s.outOfRange && !s.noisy);
        QCOMPARE(s.dblNormPreBase.count(), s.count());
        QCOMPARE(s.dblNormPost.count(), s.count());
        for (int k = 0; k < s.count(); k++) {
            QCOMPARE(s.dblNormPreBase.points[k].x(), s.points[k].x());
            // With pre = 0 and post = 1, the pre-base form (mu - pre) / (post - pre) is mu itself.
            // The post form (mu - post) / (post - pre) is mu - 1.
            QVERIFY(std::fabs(s.dblNormPreBase.points[k].y() - s.points[k].y()) < 1e-9);
            QVERIFY(std::fabs(s.dblNormPost.points[k].y() - (s.points[k].y() - 1)) < 1e-9);
        }
        // The smoothed curve is 0.2 at 8998 and 0.4 at 8999, so the level 0.3 sits halfway between
        // them, at 8998.5. midPoint leaves midRatio at 0.5.
        QVERIFY(near(s.midPoint(0.3), 8998.5));
        XafsSpectrum t = s;
        // On the copy, midPointAt returns the same point and also stores 0.3 as the new midRatio.
        QVERIFY(near(t.midPointAt(0.3), 8998.5));
        QCOMPARE(t.midRatio, 0.3);
    }

    // Rows cover six curves, both fit types (1 straight, 0 Victoreen), ascending or swapped order,
    // and, for the one- and two-point curves only, a load after a full K-edge analysis.
    void normalisedBounds_data()
    {
        QTest::addColumn<int>("curve");
        QTest::addColumn<int>("fitType");
        QTest::addColumn<bool>("unsorted");
        QTest::addColumn<bool>("afterEdge");
        const char* curves[] = { "K edge", "steeper post line", "energies through 0",
            "long scan, its extremes past the first thousand points", "one point", "two points" };
        for (int c = 0; c < 6; c++) {
            for (int type : { 1, 0 }) {
                if (c == 2 && type == 0)
                    continue; // no wavelength at E = 0
                for (bool unsorted : { false, true }) {
                    // A single point has nothing to swap with.
                    if (c == 4 && unsorted)
                        continue;
                    // Too few points for a line: the lines of an earlier analysis stay, as in a
                    // reference row that loads a short file after a full one.
                    for (bool afterEdge : { false, true }) {
                        if (afterEdge && c < 4)
                            continue;
                        QTest::addRow("%s, %s, %s%s", curves[c], type == 1 ? "straight" : "Victoreen",
                            unsorted ? "two points swapped" : "ascending",
                            afterEdge ? ", after a K edge" : "")
                            << c << type << unsorted << afterEdge;
                    }
                }
            }
        }
    }
    void normalisedBounds()
    {
        QFETCH(int, curve);
        QFETCH(int, fitType);
        QFETCH(bool, unsorted);
        QFETCH(bool, afterEdge);
        Spectrum raw;
        if (curve == 0)
            raw = sampled(8900, 9300, 1, [](double e) { return kEdge(e, 8980); });
        else if (curve == 1)
            raw = sampled(8900, 9300, 1, [](double e) { return e < 9000 ? 0.2 : 1 + 0.002 * (e - 9000); });
        else if (curve == 2)
            raw = sampled(-100, 300, 1, [](double e) { return kEdge(e + 8975, 8980); });
        else if (curve == 3) // 2,401 points: a spike and a dip at points 1,500 and 2,300
            raw = sampled(8900, 11300, 1,
                [](double e) { return kEdge(e, 8980) + (e == 10400 ? 5 : 0) - (e == 11200 ? 5 : 0); });
        else
            raw = sampled(
                9000, curve == 4 ? 9000 : 9010, 10, [](double e) { return 1.3 + 0.002 * (e - 9000); });
        // The first point is swapped with point 300, or with the last point when there are fewer.
        // For the two-point curve, min(300, 1) = 1 swaps the two points.
        if (unsorted)
            std::swap(raw.points[0], raw.points[std::min(300, int(raw.count()) - 1)]);
        XafsSpectrum s(raw, "b", fitType, 0, SuggestElm());
        // The K-edge analysis is copied in whole, then only its Spectrum part is replaced before
        // analysing again. This is how the fitted lines carry over to a curve too short to fit its
        // own.
        if (afterEdge) {
            const XafsSpectrum edge(sampled(8900, 9300, 1, [](double e) { return kEdge(e, 8980); }), "b",
                fitType, 0, SuggestElm());
            s = edge;
            static_cast<Spectrum&>(s) = raw;
            s.analyze(fitType);
            QCOMPARE(s.pre.coefficients(), edge.pre.coefficients());
            QCOMPARE(s.post.coefficients(), edge.post.coefficients());
        }
        // Exact equality is required: midx must come from the same computation that midPoint(0.5)
        // performs, not from a separate one.
        QVERIFY(s.midx == s.midPoint(0.5)); // the analysis reads the same level
        // The bounds that appending the derived points one by one leaves.
        for (const Spectrum* derived : { &s.dblNormPreBase, &s.dblNormPost }) {
            Spectrum appended;
            for (const QPointF& p : derived->points)
                appended.append(p.x(), p.y());
            QCOMPARE(derived->xmin, appended.xmin);
            QCOMPARE(derived->xmax, appended.xmax);
            QCOMPARE(derived->ymin, appended.ymin);
            QCOMPARE(derived->ymax, appended.ymax);
            // Every value as the lines' valueAt gives it, to the bit (a NaN where they are
            // undefined).
            for (int k = 0; k < s.count(); k++) {
                const double e = s.points[k].x();
                const double pr = s.pre.valueAt(e), po = s.post.valueAt(e);
                const double mu = s.points[k].y();
                // This is the normalisation formula written out, using the lines' own valueAt.
                // Where the lines give no value, or post equals pre, the formula yields NaN, and
                // the stored point must then be NaN too.
                const double expected = (derived == &s.dblNormPost ? (mu - po) : (mu - pr)) / (po - pr);
                const double v = derived->points[k].y();
                QVERIFY2(
                    std::isnan(expected) ? std::isnan(v) : v == expected, qPrintable(QString::number(e)));
            }
        }
    }

    void suggestedWindow_data()
    {
        QTest::addColumn<double>("e0");
        QTest::addColumn<double>("noiseFactor");
        QTest::addColumn<bool>("outOfRange");
        QTest::addColumn<bool>("noisy");
        QTest::addColumn<double>("midx");
        // In both flagged rows the expected midx is the window's e0 itself (8500 and 9000), and
        // dMut must be 0.
        QTest::newRow("window below the data") << 8500.0 << 1.0 << true << false << 8500.0;
        QTest::newRow("window on the edge") << 9000.0 << 1.0 << false << false << 8999.5;
        QTest::newRow("jump below the noise") << 9000.0 << 1e12 << false << true << 9000.0;
    }
    void suggestedWindow()
    {
        QFETCH(double, e0);
        QFETCH(double, noiseFactor);
        QFETCH(bool, outOfRange);
        QFETCH(bool, noisy);
        QFETCH(double, midx);
        SuggestElm se;
        se.use = true;
        se.e0 = e0;
        se.dEmin = -20;
        se.dEmax = 20;
        se.noiseFactor = noiseFactor;
        // Noise so that the line residuals are not 0.
        Spectrum raw = stepSpectrum();
        // The points alternate +1e-3 and -1e-3.
        for (int k = 0; k < raw.count(); k++)
            raw.points[k].setY(raw.points[k].y() + (k % 2 ? 1e-3 : -1e-3));
        const XafsSpectrum s(raw, "w", 1, 0, se);
        // The window's dEmin and dEmax become preTo and postFrom whether or not the window is
        // usable.
        QCOMPARE(s.preTo, -20.0);
        QCOMPARE(s.postFrom, 20.0);
        QCOMPARE(s.outOfRange, outOfRange);
        QCOMPARE(s.noisy, noisy);
        QVERIFY(near(s.midx, midx, 1e-6));
        if (outOfRange || noisy)
            QCOMPARE(s.dMut, 0.0);
        QCOMPARE(s.dblNormPreBase.count(), s.count()); // computed with the lines found
    }

    // The edge estimate is the first of the largest rises of the smoothed curve, wherever it lies
    // along the points (the search takes them in rows of many), past a NaN, and the first of two
    // equal steps. A step of h at E0 gives five rises h / 5, the first at E0 - 3; with heights
    // that five divides, they are exactly equal.
    void edgeAtFirstLargestRise_data()
    {
        QTest::addColumn<double>("bigStep");
        QTest::addColumn<double>("smallStep");
        QTest::addColumn<double>("nanAt");
        QTest::addColumn<double>("edge");
        // Here the 10-high step is at 10 and the 5-high step is at 100, so the larger rise is the
        // early one: 10 - 3 = 7.
        QTest::newRow("near the start") << 10.0 << 100.0 << -1.0 << 7.0;
        QTest::newRow("in a later row") << 100.0 << 10.0 << -1.0 << 97.0;
        QTest::newRow("after the last whole row") << 196.0 << 10.0 << -1.0 << 193.0;
        // The NaN at 40 sits before both steps; the search must still reach the larger step at 150
        // and give 150 - 3 = 147.
        QTest::newRow("past a NaN") << 150.0 << 60.0 << 40.0 << 147.0;
        // Both steps are 10 high in this row, so the earlier one at 80 wins: 80 - 3 = 77.
        QTest::newRow("equal steps") << 160.0 << 80.0 << -1.0 << 77.0;
    }
    void edgeAtFirstLargestRise()
    {
        QFETCH(double, bigStep);
        QFETCH(double, smallStep);
        QFETCH(double, nanAt);
        QFETCH(double, edge);
        // Only the equal-steps row lifts the second step to 10, matching the first; every other
        // row keeps it at 5, so one rise is clearly larger.
        const double smallHeight = QByteArray(QTest::currentDataTag()) == "equal steps" ? 10 : 5;
        const Spectrum raw = sampled(0, 199, 1, [=](double e) {
            if (e == nanAt)
                return std::nan("");
            return (e >= bigStep ? 10 : 0) + (e >= smallStep ? smallHeight : 0);
        });
        const XafsSpectrum s(raw, "steps", 1, 0, SuggestElm());
        QCOMPARE(s.pre.eTo - s.preTo, edge);
        QCOMPARE(s.post.eFrom - s.postFrom, edge);
    }

    void fallingSpectrumStartsAtFirstPoint()
    {
        // The curve falls from 200 to 100 across the scan, so there is no rise anywhere.
        const XafsSpectrum s(sampled(100, 200, 1, [](double e) { return 300 - e; }), "f", 1, 0, SuggestElm());
        // No rise: the first point is the edge, and with no bracketing point it stays so.
        QCOMPARE(s.midx, 100.0);
        // Even with no edge, the jump must come out as a finite number.
        QVERIFY(std::isfinite(s.dMut));
    }

    // The data is 1 before 9000 and 0 from 9000 on, so straight fits alone would put post below
    // pre. The checks require constants of 0.45 and 0.55 instead, which puts post above pre at the
    // edge.
    void linesPartedWhenPostBelowPre()
    {
        XafsSpectrum s;
        const Spectrum raw = sampled(8900, 9100, 1, [](double e) { return e < 9000 ? 1.0 : 0.0; });
        static_cast<Spectrum&>(s) = raw;
        // fitLines is called directly at edge 9000 with fit type 1, without smoothing or edge
        // search.
        s.fitLines(9000, 1);
        QVERIFY(near(s.pre.c0, 1 - 0.55));
        QVERIFY(near(s.post.c0, 0.55));
        QVERIFY(s.post.valueAt(9000) > s.pre.valueAt(9000));
    }

    void midPointWithoutCrossing()
    {
        XafsSpectrum s;
        static_cast<Spectrum&>(s) = sampled(0, 2, 1, [](double) { return 0.0; });
        s.post.c0 = 1;
        s.midx = 7;
        QCOMPARE(s.midPoint(0.5), 7.0); // not smoothed yet
        s.smooth(2);
        QCOMPARE(s.midPoint(0.5), 7.0); // flat: nothing brackets the level
        // A two-point curve, once smoothed, must also hand back midx unchanged.
        XafsSpectrum two;
        static_cast<Spectrum&>(two) = sampled(0, 1, 1, [](double e) { return e; });
        two.smooth(2);
        two.midx = 0.25;
        QCOMPARE(two.midPoint(0.5), 0.25);
    }

    void midPointFlatPairIsSkipped()
    {
        // Smoothed 0.2, 0.2, 0.8 around a level of 0.5: the first pair has no zero.
        XafsSpectrum s;
        // The raw points only supply the energies 0, 1 and 2; smoothedY is then set by hand.
        static_cast<Spectrum&>(s) = sampled(0, 2, 1, [](double) { return 0.0; });
        s.smoothedY = { 0.2, 0.2, 0.8 };
        s.post.c0 = 1;
        const double m = s.midPoint(0.5);
        // Interpolating across the flat 0.2, 0.2 pair would divide 0 by 0. A finite result shows
        // that pair is passed over; 1.5 is where the 0.2 to 0.8 pair reaches 0.5.
        QVERIFY(std::isfinite(m));
        QVERIFY(near(m, (1.5 + 1.0) / 2));
    }

    void correlationAndShift()
    {
        const Spectrum raw = sampled(8900, 9300, 1, [](double e) { return kEdge(e, 8980); });
        const XafsSpectrum ref(raw, "ref", 1, 0, SuggestElm());
        // The reference moved up by 3 eV with the same sampling.
        Spectrum up;
        for (const QPointF& p : raw.points)
            up.append(p.x() + 3, p.y());
        const XafsSpectrum moved(up, "m", 1, 0, SuggestElm());
        // Moving every energy by 3 must move the mid point by exactly 3.
        QVERIFY(near(moved.midx - ref.midx, 3, 1e-9));
        QVERIFY(near(ref.correlation(0, ref), 1, 1e-12));
        // With a 1000 eV shift no reading falls inside the reference, and the correlation is then
        // 0 rather than NaN.
        QCOMPARE(ref.correlation(1000, ref), 0.0); // no overlap
        QVERIFY(moved.correlation(3, ref) > moved.correlation(2.9, ref));
        QVERIFY(moved.correlation(3, ref) > moved.correlation(3.1, ref));
        QVERIFY(near(moved.seekShift(ref, 10, 1, 0.01), 3, 1e-9));
        // A step of 0.001 is already below the minimum of 0.01, so no pass runs and the search
        // returns 0.
        QCOMPARE(moved.seekShift(ref, 10, 0.001, 0.01), 0.0);
    }

    void correlationReadsLikeBisection_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<double>("shift");
        QTest::newRow("ascending") << 0 << 1.3;
        QTest::newRow("ascending, reads on the points") << 0 << 2.0;
        QTest::newRow("two points swapped") << 1 << 1.3;
        QTest::newRow("repeated energies") << 2 << 2.0;
        QTest::newRow("reads beyond the curve") << 3 << -0.5;
    }
    void correlationReadsLikeBisection()
    {
        QFETCH(int, variant);
        QFETCH(double, shift);
        XafsSpectrum ref(
            sampled(8900, 9300, 1, [](double e) { return kEdge(e, 8980); }), "ref", 1, 0, SuggestElm());
        // The spectrum has 2 eV spacing and is shifted by 1.3 eV, so most reads fall between
        // reference points.
        const XafsSpectrum s(
            sampled(8900, 9300, 2, [](double e) { return kEdge(e - 1.3, 8980); }), "s", 1, 0, SuggestElm());
        // Only the reference's derived curve is edited. ref.xmin and ref.xmax still describe its
        // raw points, so reads keep the original range.
        QList<QPointF>& curve = ref.dblNormPreBase.points;
        if (variant == 1)
            std::swap(curve[100], curve[101]);
        if (variant == 2) {
            curve[0].setX(curve[1].x()); // the first read falls on a repeated energy
            curve[200].setX(curve[201].x());
            curve[399].setX(curve[400].x());
        }
        if (variant == 3) {
            // Dropping 20 points at the start and truncating to 350 points makes reads near both
            // ends of the range fall outside the curve, so yAt must extrapolate there.
            curve.remove(0, 20); // the ends extrapolate
            curve.resize(350);
        }
        // The value of reading every point of the curve by bisection.
        double smt = 0, stt = 0, smm = 0;
        for (int k = 0; k < s.count(); k++) {
            const double o = s.points[k].x() - shift;
            // Reads outside the reference's raw energy range are left out of all three sums.
            if (o < ref.xmin || o > ref.xmax)
                continue;
            const double m = s.dblNormPreBase.points[k].y();
            const double t = ref.dblNormPreBase.yAt(o);
            smt += m * t;
            stt += t * t;
            smm += m * m;
        }
        // The correlation must equal the normalised product of these point-by-point yAt reads
        // exactly, however it finds the bracketing points.
        QVERIFY(s.correlation(shift, ref) == smt / std::sqrt(stt * smm)); // to the bit
        if (variant == 0)
            QVERIFY(near(s.correlation(1.3, ref), 1, 1e-3));
    }

    // The search against a plain scan: every correlation read point by point through yAt, the
    // passes as coarse-to-fine scans around the edge difference. Same shift, same values.
    void seekShiftMatchesPlainScan_data()
    {
        QTest::addColumn<int>("variant");
        QTest::newRow("same grid") << 0;
        QTest::newRow("reference shorter than the spectrum") << 1;
        QTest::newRow("reference longer, finer grid") << 2;
        QTest::newRow("non-uniform grids") << 3;
        QTest::newRow("repeated reference energies") << 4;
        QTest::newRow("spectrum points swapped") << 5;
        QTest::newRow("spectrum outside the reference") << 6;
        QTest::newRow("reference of one point") << 7;
    }
    void seekShiftMatchesPlainScan()
    {
        QFETCH(int, variant);
        // The small sine ripple on each edge keeps the correlation from being flat around its
        // peak.
        auto edge
            = [](double e0) { return [e0](double e) { return kEdge(e, e0) + 0.02 * std::sin(e / 3); }; };
        Spectrum refRaw = sampled(8900, 9100, 1, edge(8980));
        Spectrum raw = sampled(8900, 9100, 1, edge(8982.3));
        if (variant == 1)
            refRaw = sampled(8950, 9020, 1, edge(8980));
        if (variant == 2)
            refRaw = sampled(8800, 9300, 0.25, edge(8980));
        if (variant == 3) {
            refRaw = Spectrum();
            // Points are 1.7 eV apart below 8970, 0.3 eV up to 9000, and 2.4 eV above.
            for (double e = 8900; e < 9100; e += e < 8970 ? 1.7 : e < 9000 ? 0.3 : 2.4)
                refRaw.append(e, edge(8980)(e));
            raw = Spectrum();
            for (double e = 8905; e < 9090; e += e < 8960 ? 2.1 : e < 9010 ? 0.45 : 3.1)
                raw.append(e, edge(8981.7)(e));
        }
        if (variant == 6)
            raw = sampled(9050, 9250, 1, edge(9130));
        XafsSpectrum ref(refRaw, "ref", 1, 0, SuggestElm());
        XafsSpectrum s(raw, "s", 1, 0, SuggestElm());
        if (variant == 4) {
            QList<QPointF>& curve = ref.dblNormPreBase.points;
            curve[0].setX(curve[1].x());
            curve[80].setX(curve[81].x());
            curve[199].setX(curve[200].x());
        }
        if (variant == 5)
            std::swap(s.points[40], s.points[41]);
        // A one-point reference curve leaves yAt nothing to interpolate between.
        if (variant == 7)
            ref.dblNormPreBase.points.resize(1);
        auto plain = [&](double shift) {
            double smt = 0, stt = 0, smm = 0;
            for (int k = 0; k < s.count(); k++) {
                const double o = s.points[k].x() - shift;
                // The negated comparison also skips a NaN read position.
                if (!(o >= ref.xmin && o <= ref.xmax))
                    continue;
                const double m = s.dblNormPreBase.points[k].y();
                const double t = ref.dblNormPreBase.yAt(o);
                smt += m * t;
                stt += t * t;
                smm += m * m;
            }
            // When either sum is 0, the result is 0, as in the no-overlap case of
            // correlationAndShift.
            return smm > 0 && stt > 0 ? smt / std::sqrt(stt * smm) : 0.0;
        };
        // Whole shifts read on the reference's own energies, repeated ones included.
        for (const double shift : { -1.0, 0.0, 1.0, 2.0 }) {
            const double c = plain(shift);
            QVERIFY(near(s.correlation(shift, ref), c, 1e-12 * std::max(1.0, std::fabs(c))));
        }
        // Each triple is a range, a starting step and a minimum step.
        for (const auto& [range, step, minStep] :
            { std::array<double, 3> { 10, 1, 0.01 }, { 20, 1, 0.1 }, { 3, 0.7, 0.05 } }) {
            const double centre = s.midx - ref.midx;
            double best = -1e300, expected = 0;
            // Each pass cuts the range and the step tenfold, and stops once the step falls below
            // the minimum. For 3, 0.7, 0.05 the passes are ±3 by 0.7 and ±0.3 by 0.07, and then
            // 0.007 ends the search. Every pass is centred on the edge difference.
            for (double r = range, st = step; st >= minStep; r *= 0.1, st *= 0.1) {
                for (double g = -r; g <= r; g += st) {
                    const double c = plain(centre + g);
                    QVERIFY(near(s.correlation(centre + g, ref), c, 1e-12 * std::max(1.0, std::fabs(c))));
                    // The strict comparison keeps the first shift among equal correlations, and
                    // seekShift must choose the same one.
                    if (c > best) {
                        best = c;
                        expected = centre + g;
                    }
                }
            }
            QCOMPARE(s.seekShift(ref, range, step, minStep), expected);
            // A ShiftReference built from the reference must lead to the identical shift.
            QCOMPARE(s.seekShift(ShiftReference(ref), range, step, minStep), expected);
        }
    }

    void seekShiftEndsOnBadSteps_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("step");
        QTest::addColumn<double>("minStep");
        // Zero, negative, NaN or infinite steps and ranges, and a range of 1e20 against a step of
        // 1.
        QTest::newRow("step and minimum 0") << 10.0 << 0.0 << 0.0;
        QTest::newRow("minimum 0") << 10.0 << 1.0 << 0.0;
        QTest::newRow("negative minimum") << 10.0 << 1.0 << -1.0;
        QTest::newRow("negative step") << 10.0 << -1.0 << -2.0;
        QTest::newRow("NaN step") << 10.0 << std::nan("") << 0.01;
        QTest::newRow("infinite step") << 10.0 << inf << 0.01;
        QTest::newRow("infinite range") << inf << 1.0 << 0.01;
        QTest::newRow("NaN range") << std::nan("") << 1.0 << 0.01;
        QTest::newRow("range huge against step") << 1e20 << 1.0 << 0.5;
    }
    void seekShiftEndsOnBadSteps()
    {
        QFETCH(double, range);
        QFETCH(double, step);
        QFETCH(double, minStep);
        const XafsSpectrum s(stepSpectrum(), "s", 1, 0, SuggestElm());
        QElapsedTimer t;
        t.start();
        // Every bad row must give 0 at once. The 5-second limit catches a search that would loop
        // without end.
        QCOMPARE(s.seekShift(s, range, step, minStep), 0.0);
        QVERIFY(t.elapsed() < 5000);
    }

    // One bound for the number of shifts a pass scans: up to it the search runs (and finds the
    // 3 eV of this pair), beyond it nothing is scanned.
    void seekShiftBound_data()
    {
        QTest::addColumn<double>("range");
        QTest::addColumn<double>("shift");
        QTest::newRow("at the bound") << XafsSpectrum::MaxShiftsPerPass << 3.0;
        QTest::newRow("one step beyond") << XafsSpectrum::MaxShiftsPerPass + 1 << 0.0;
    }
    void seekShiftBound()
    {
        QFETCH(double, range);
        QFETCH(double, shift);
        const XafsSpectrum ref(stepSpectrum(), "ref", 1, 0, SuggestElm());
        // The step sits 3 eV higher than the reference's, so any search that runs finds 3.
        const XafsSpectrum moved(
            sampled(8903, 9102, 1, [](double e) { return e < 9003 ? 0.0 : 1.0; }), "m", 1, 0, SuggestElm());
        // A step of 1 with a minimum of 1: one pass of 2·range + 1 shifts.
        QCOMPARE(moved.seekShift(ref, range, 1, 1), shift);
    }

    void vectorVariantsAgree_data()
    {
        QTest::addColumn<int>("fitType");
        QTest::addColumn<bool>("suggested");
        QTest::addColumn<double>("shift");
        QTest::newRow("straight") << 1 << false << 0.0;
        QTest::newRow("Victoreen") << 0 << false << 0.0;
        QTest::newRow("straight, window, shift") << 1 << true << 1.5;
        QTest::newRow("Victoreen, window, shift") << 0 << true << -2.25;
    }

    // Both vector variants give every result bit for bit alike, on lengths that leave every
    // remainder of a vector's width, on one and two points, and with points out of order.
    void vectorVariantsAgree()
    {
        QFETCH(int, fitType);
        QFETCH(bool, suggested);
        QFETCH(double, shift);
        if (!widerVectorsUsed())
            QSKIP("only the baseline variant runs here");
        SuggestElm sElm;
        sElm.use = suggested;
        sElm.e0 = 8984;
        // Counts are 1, 2, then 5, 28 and onward up to 419 in steps of 23, so lengths fall on
        // every remainder.
        QList<int> counts { 1, 2 };
        for (int count = 5; count < 420; count += 23)
            counts << count;
        for (int count : counts) {
            Spectrum raw = noisyEdge(0x5eed + count, 8984 - 0.125 * count, count);
            // Every count divisible by 3 (the first is 51) gets point 1 swapped with the middle
            // point.
            if (count % 3 == 0)
                std::swap(raw.points[1], raw.points[count / 2]);
            raw.shiftOn = shift != 0;
            raw.shift = shift;
            XafsSpectrum spectra[2];
            for (int held = 0; held < 2; held++) {
                // Index 0 is built with the wider vectors and index 1 with the baseline ones.
                holdBaselineVectors(held == 1);
                spectra[held] = XafsSpectrum(raw, "v", fitType, 0, sElm);
                spectra[held].analyze(fitType); // again, into the lists it holds
            }
            // The choice is reset so that later tests run on the default variant.
            holdBaselineVectors(false);
            const XafsSpectrum& wide = spectra[0];
            const XafsSpectrum& base = spectra[1];
            const double va[] = { wide.midx, wide.dMut };
            const double vb[] = { base.midx, base.dMut };
            QVERIFY2(sameBits(wide, base) && sameBits(wide.dblNormPreBase, base.dblNormPreBase)
                    && sameBits(wide.dblNormPost, base.dblNormPost) && sameBits(wide.pre, base.pre)
                    && sameBits(wide.post, base.post) && sameBits(va, vb, 2)
                    && wide.outOfRange == base.outOfRange && wide.noisy == base.noisy,
                qPrintable(QStringLiteral("%1 points").arg(count)));
        }
    }

    // The environment's choice holds, so that a run meant for the baseline variant tests it.
    void variantFollowsEnvironment()
    {
        // When the variable is 1, the baseline variant is forced, whatever the CPU offers.
        if (qEnvironmentVariableIntValue("PLOMVEXARD_CPU_BASELINE") == 1) {
            QVERIFY(!widerVectorsUsed());
            return;
        }
#if defined(__x86_64__)
        // Otherwise, on x86-64, the wider variant is used exactly when the CPU reports AVX2.
        QCOMPARE(widerVectorsUsed(), bool(__builtin_cpu_supports("avx2")));
#endif
    }

    // A reference whose file failed: what a file and the analysis gave goes, what the owner set
    // stays, so the next load is analysed as the owner asked.
    void clearDataKeepsSettings()
    {
        SuggestElm se;
        se.use = true;
        se.z = 26;
        se.edge = 1;
        se.e0 = 9000;
        se.dEmin = -30;
        se.dEmax = 40;
        se.noiseFactor = 2;
        // This uses Victoreen fitting with an energy correction of 1.5.
        XafsSpectrum s(stepSpectrum(), "ref", 0, 1.5, se);
        s.preTo = -15;
        s.postFrom = 25;
        // This call sets midRatio to 0.3, the value that clearData must keep.
        s.midPointAt(0.3);
        s.shiftOn = true;
        s.shift = 2.5;
        s.format = 0;
        s.i0.append(8900, 7);
        s.outOfRange = true;
        s.noisy = true;
        // These checks confirm that every list and result was filled, so that emptying them is
        // visible afterwards.
        QVERIFY(s.count() > 0 && s.smoothedY.size() == s.count() && s.dblNormPost.count() > 0);
        QVERIFY(s.pre.npts > 0 && s.midx != 0 && s.dMut != 0);

        s.clearData();
        QCOMPARE(s.name, QString("ref"));
        QVERIFY(s.sElm.use);
        QCOMPARE(s.sElm.z, 26);
        QCOMPARE(s.sElm.edge, 1);
        QCOMPARE(s.sElm.e0, 9000.0);
        QCOMPARE(s.sElm.dEmin, -30.0);
        QCOMPARE(s.sElm.dEmax, 40.0);
        QCOMPARE(s.sElm.noiseFactor, 2.0);
        QCOMPARE(s.fitType, 0);
        QCOMPARE(s.preTo, -15.0);
        QCOMPARE(s.postFrom, 25.0);
        QCOMPARE(s.midRatio, 0.3);
        QCOMPARE(s.eCorr, 1.5);
        QVERIFY(s.shiftOn);
        QCOMPARE(s.shift, 2.5);

        const XafsSpectrum fresh;
        QVERIFY(sameBits(static_cast<const Spectrum&>(s), static_cast<const Spectrum&>(fresh)));
        QCOMPARE(s.format, fresh.format);
        QVERIFY(sameBits(s.i0, fresh.i0));
        QVERIFY(sameBits(s.dblNormPost, fresh.dblNormPost));
        QVERIFY(sameBits(s.dblNormPreBase, fresh.dblNormPreBase));
        for (const auto& [line, freshLine] :
            { std::pair { &s.pre, &fresh.pre }, std::pair { &s.post, &fresh.post } }) {
            QVERIFY(sameBits(*line, *freshLine));
            QVERIFY(sameBits(static_cast<const Spectrum&>(*line), static_cast<const Spectrum&>(*freshLine)));
        }
        // The line comparisons above skip the lines' range ends, so these two are compared here.
        QCOMPARE(s.pre.eFrom, fresh.pre.eFrom);
        QCOMPARE(s.post.eTo, fresh.post.eTo);
        QVERIFY(!s.outOfRange && !s.noisy);
        QCOMPARE(s.midx, 0.0);
        QCOMPARE(s.dMut, 0.0);
    }

    void valueSemantics()
    {
        // Registering the metatypes lets QVariant and queued signals carry these types.
        qRegisterMetaType<XafsSpectrum>("XafsSpectrum");
        qRegisterMetaType<SuggestElm>("SuggestElm");
        qRegisterMetaType<XafsSpectrum*>("XafsSpectrum*");
        SuggestElm se;
        QCOMPARE(se.z, 29);
        QCOMPARE(se.e0, 8984.36029);
        XafsSpectrum a(stepSpectrum(), "a", 1, 1.5, se);
        // The variant holds its own copy. The later edit and re-analysis of a must not reach b,
        // which still has 0 at the first point and the original analysis.
        const QVariant v = QVariant::fromValue(a);
        a.points[0].setY(42);
        a.analyze(1);
        const XafsSpectrum b = v.value<XafsSpectrum>();
        QCOMPARE(b.points[0].y(), 0.0);
        QCOMPARE(b.eCorr, 1.5);
        QVERIFY(near(b.midx, 8999.5));
        QCOMPARE(b.dblNormPreBase.count(), 200);
        QCOMPARE(QVariant::fromValue(se).value<SuggestElm>().e0, se.e0);
    }
};

// The tests run without a QApplication object.
QTEST_APPLESS_MAIN(TestXafsSpectrum)
#include "tst_xafsspectrum.moc"
