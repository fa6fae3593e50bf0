#include "xafsspectrum.h"

#include <QDebug>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// More shifts than this per pass of seekShift is no search but a runaway: a range that is
// huge against its step would keep the scan going for hours.
constexpr double MaxShiftsPerPass = 100000;

#if defined(__SSE2__)
// A line's values at two energies at once, exactly as VictLine::valueAt gives them.
class LineLanes
{
public:
    // The join is looked at for the points lo .. hi - 1 only: on ascending energies the range
    // where it applies, else all points.
    LineLanes(const VictLine& l, const Spectrum& s, bool sorted)
        : c0(_mm_set1_pd(l.c0))
        , slope(_mm_set1_pd(l.slope))
        , c1(_mm_set1_pd(l.c1))
        , c2(_mm_set1_pd(l.c2))
        , a(_mm_set1_pd(l.a))
        , b(_mm_set1_pd(l.b))
        , hc(_mm_set1_pd(l.hc))
        , hd(_mm_set1_pd(l.hd))
        , from(_mm_set1_pd(l.eFrom))
        , to(_mm_set1_pd(l.eTo))
        , victoreen(l.type == 0)
        , postSide(l.postSide)
        // A join that reproduces its straight line differs from it only where its hyperbola
        // 0 / E is undefined, at E = 0: its divisions are spared elsewhere.
        , reproduces(l.type != 0 && l.hc == 0 && l.hd == 0 && l.a == l.slope && l.b == l.c0)
    {
        const int n = s.count();
        lo = 0;
        hi = l.joined ? n : 0;
        if (!l.joined || !sorted)
            return;
        // First point where pred holds; pred switches once along ascending energies.
        auto first = [&](auto pred) {
            int k = 0;
            for (int step = n; step > 0; step /= 2)
                while (k + step <= n && !pred(s.xAt(k + step - 1)))
                    k += step;
            return k;
        };
        const double t = postSide ? l.eTo : l.eFrom;
        if (postSide)
            lo = first([t](double e) { return e > t; });
        else
            hi = first([t](double e) { return !(e < t); });
        if (reproduces) { // only the points at E = 0
            lo = std::max(lo, first([](double e) { return e >= 0; }));
            hi = std::min(hi, first([](double e) { return e > 0; }));
        }
    }

    // The values at the energies e of points k and k + 1; l holds hc / e for the Victoreen
    // form.
    __m128d at(int k, __m128d e, __m128d l) const
    {
        const __m128d v = victoreen
            ? _mm_add_pd(c0, _mm_mul_pd(_mm_mul_pd(_mm_mul_pd(_mm_add_pd(_mm_mul_pd(l, c2), c1), l), l), l))
            : _mm_add_pd(c0, _mm_mul_pd(slope, e));
        if (k + 1 < lo || k >= hi)
            return v;
        __m128d use = postSide ? _mm_cmpgt_pd(e, to) : _mm_cmplt_pd(e, from);
        if (reproduces)
            use = _mm_and_pd(use, _mm_cmpeq_pd(e, _mm_setzero_pd()));
        if (_mm_movemask_pd(use) == 0)
            return v;
        const __m128d join = _mm_add_pd(_mm_add_pd(_mm_div_pd(hc, _mm_add_pd(e, hd)), _mm_mul_pd(a, e)), b);
        return _mm_or_pd(_mm_and_pd(use, join), _mm_andnot_pd(use, v));
    }

    bool isVictoreen() const { return victoreen; }

private:
    __m128d c0, slope, c1, c2, a, b, hc, hd, from, to;
    bool victoreen, postSide, reproduces;
    int lo, hi;
};
#endif

// Writes (X_k, (mu - pre) / (post - pre)) and (X_k, (mu - post) / (post - pre)) for every
// point k of sp into preBase and post, with their bounds as appending the points would
// leave them. Plain divisions: where the lines meet the value is infinite or undefined.
// On the way it looks for the point where the smoothed curve s crosses the half-way level
// pre + 0.5·(post - pre), as midPoint does, and returns its index (-1 when none).
int normalise(const XafsSpectrum& sp, const double* s, bool sorted, Spectrum& preBase, Spectrum& post)
{
    const int n = sp.count();
    preBase.points.resize(n);
    post.points.resize(n);
    QPointF* outA = preBase.points.data();
    QPointF* outB = post.points.data();
    int at = -1;
    double bestRise = 0;
    // Point k qualifies when s[k - 1] < level < s[k + 1]; the first of the largest rises wins.
    auto crossingAt = [&](int k, double level) {
        if (k < 1 || k > n - 2 || !(s[k - 1] < level && level < s[k + 1]))
            return;
        const double rise = s[k + 1] - s[k - 1];
        if (at < 0 || rise > bestRise) {
            at = k;
            bestRise = rise;
        }
    };
#if defined(__SSE2__)
    // Two points per step, one in each half of a register, the lines evaluated on the way:
    // one pass, and every instruction serves two points.
    const double* p = reinterpret_cast<const double*>(sp.points.constData());
    const LineLanes preLine(sp.pre, sp, sorted), postLine(sp.post, sp, sorted);
    const bool victoreen = preLine.isVictoreen() || postLine.isVictoreen();
    const __m128d sh = _mm_set1_pd(sp.shiftOn ? sp.shift : 0);
    const __m128d hcv = _mm_set1_pd(HcEvAngstrom), half = _mm_set1_pd(0.5);
    // Lower and upper y bounds of (preBase, post): minpd and maxpd compare as append does
    // (a NaN never becomes a bound); fed point by point they keep its order too.
    __m128d lo = _mm_set1_pd(1e300), hi = _mm_set1_pd(-1e300);
    auto step = [&](int k, bool single) {
        const __m128d p0 = _mm_loadu_pd(p + 2 * k);
        const __m128d p1 = single ? p0 : _mm_loadu_pd(p + 2 * k + 2);
        const __m128d e = _mm_sub_pd(_mm_unpacklo_pd(p0, p1), sh);
        const __m128d mu = _mm_unpackhi_pd(p0, p1);
        const __m128d l = victoreen ? _mm_div_pd(hcv, e) : e;
        const __m128d pr = preLine.at(k, e, l);
        const __m128d po = postLine.at(k, e, l);
        const __m128d gap = _mm_sub_pd(po, pr);
        const __m128d a = _mm_div_pd(_mm_sub_pd(mu, pr), gap);
        const __m128d b = _mm_div_pd(_mm_sub_pd(mu, po), gap);

        const __m128d level = _mm_add_pd(pr, _mm_mul_pd(half, gap));
        if (k >= 1 && k + 2 < n) {
            // Bracketing is rare along a curve: both points are tested at once and looked
            // at one by one only when either is bracketed.
            const __m128d below = _mm_loadu_pd(s + k - 1), above = _mm_loadu_pd(s + k + 1);
            const int bracketed
                = _mm_movemask_pd(_mm_and_pd(_mm_cmplt_pd(below, level), _mm_cmplt_pd(level, above)));
            if (bracketed != 0) {
                crossingAt(k, _mm_cvtsd_f64(level));
                crossingAt(k + 1, _mm_cvtsd_f64(_mm_unpackhi_pd(level, level)));
            }
        } else {
            crossingAt(k, _mm_cvtsd_f64(level));
            if (!single)
                crossingAt(k + 1, _mm_cvtsd_f64(_mm_unpackhi_pd(level, level)));
        }

        const __m128d first = _mm_unpacklo_pd(a, b), second = _mm_unpackhi_pd(a, b);
        lo = _mm_min_pd(first, lo);
        hi = _mm_max_pd(first, hi);
        _mm_storeu_pd(reinterpret_cast<double*>(outA + k), _mm_unpacklo_pd(e, a));
        _mm_storeu_pd(reinterpret_cast<double*>(outB + k), _mm_unpacklo_pd(e, b));
        if (single)
            return;
        lo = _mm_min_pd(second, lo);
        hi = _mm_max_pd(second, hi);
        _mm_storeu_pd(reinterpret_cast<double*>(outA + k + 1), _mm_unpackhi_pd(e, a));
        _mm_storeu_pd(reinterpret_cast<double*>(outB + k + 1), _mm_unpackhi_pd(e, b));
    };
    // One call site, so that the step is inlined; an odd count ends with a single point.
    for (int k = 0; k < n; k += 2)
        step(k, k + 1 == n);
    preBase.ymin = _mm_cvtsd_f64(lo);
    post.ymin = _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
    preBase.ymax = _mm_cvtsd_f64(hi);
    post.ymax = _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
    // Both lists hold the same energies; on ascending ones the ends are the bounds.
    if (sorted && n > 0) {
        preBase.xmin = outA[0].x();
        preBase.xmax = outA[n - 1].x();
    } else {
        const double ymin = preBase.ymin, ymax = preBase.ymax;
        preBase.updateBounds();
        preBase.ymin = ymin;
        preBase.ymax = ymax;
    }
    post.xmin = preBase.xmin;
    post.xmax = preBase.xmax;
#else
    sp.pre.curveAt(sp, sorted, outA);
    sp.post.curveAt(sp, sorted, outB);
    for (int k = 0; k < n; k++) {
        const double mu = sp.points[k].y();
        const double pr = outA[k].y();
        const double po = outB[k].y();
        crossingAt(k, pr + 0.5 * (po - pr));
        outA[k].ry() = (mu - pr) / (po - pr);
        outB[k].ry() = (mu - po) / (po - pr);
    }
    preBase.updateBounds();
    post.updateBounds();
#endif
    return at;
}

// The first i in [from, to) with the largest s[i + 1] - s[i]; -1 when no rise is positive.
int largestRise(const double* s, int from, int to)
{
    // The largest value first, in running maxima that vectorise, then the first place it
    // occurs: a search that tracked the place on the way would wait on every comparison.
    double best = 0;
    int i = from;
#if defined(__SSE2__)
    // maxpd(rise, m) is rise > m ? rise : m, so a NaN rise is passed over as the > test does.
    // Four running maxima, so that no maximum waits on the one before.
    auto rises = [&](int k) { return _mm_sub_pd(_mm_loadu_pd(s + k + 1), _mm_loadu_pd(s + k)); };
    __m128d m[4] = { _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd(), _mm_setzero_pd() };
    for (; i + 7 < to; i += 8)
        for (int l = 0; l < 4; l++)
            m[l] = _mm_max_pd(rises(i + 2 * l), m[l]);
    for (; i + 1 < to; i += 2)
        m[0] = _mm_max_pd(rises(i), m[0]);
    const __m128d m01 = _mm_max_pd(_mm_max_pd(m[0], m[1]), _mm_max_pd(m[2], m[3]));
    best = std::max(_mm_cvtsd_f64(m01), _mm_cvtsd_f64(_mm_unpackhi_pd(m01, m01)));
#endif
    for (; i < to; i++) {
        const double rise = s[i + 1] - s[i];
        best = rise > best ? rise : best;
    }
    if (!(best > 0))
        return -1;
    i = from;
#if defined(__SSE2__)
    // Two rises per comparison until one of them is the largest.
    const __m128d bestv = _mm_set1_pd(best);
    while (i + 1 < to && _mm_movemask_pd(_mm_cmpeq_pd(rises(i), bestv)) == 0)
        i += 2;
#endif
    while (s[i + 1] - s[i] != best)
        i++;
    return i;
}
} // namespace

XafsSpectrum::XafsSpectrum(
    const Spectrum& raw, const QString& name, int fitType, double eCorr, const SuggestElm& sElm)
    : Spectrum(raw)
    , name(name)
    , sElm(sElm)
    , fitType(fitType)
    , preTo(sElm.use ? sElm.dEmin : -10)
    , postFrom(sElm.use ? sElm.dEmax : 10)
    , eCorr(eCorr)
{
    analyze(fitType);
}

void XafsSpectrum::analyze(int type)
{
    const int n = count();
    if (n == 0)
        return;
    // Scan files and sums come in ascending energy; knowing it once lets every range below
    // be found by bisection.
    const bool sorted = smoothAndCheckOrder(2);
    const double* s = smoothedY.constData();

    // Edge search window as point indices: the first gap whose middle lies past each limit.
    int start = 0;
    int end = n - 1;
    if (sElm.use) {
        const double lowE = sElm.e0 + sElm.dEmin;
        const double highE = sElm.e0 + sElm.dEmax;
        start = end = n - 1;
        bool startFound = false;
        for (int k = 0; k <= n - 2; k++) {
            const double mid = (xAt(k) + xAt(k + 1)) / 2;
            if (!startFound && mid > lowE) {
                start = k;
                startFound = true;
            }
            if (mid > highE) {
                end = k;
                break;
            }
        }
    }

    // Largest rise of the smoothed curve; the first point when nothing rises.
    midx = xAt(std::max(largestRise(s, start, end), 0));

    fitLinesOn(midx, type, sorted);

    const int at = normalise(*this, s, sorted, dblNormPreBase, dblNormPost);
    midRatio = 0.5;
    midx = refinedCrossing(at, levelOf(0.5));
    dMut = post.valueAt(midx) - pre.valueAt(midx);

    outOfRange = false;
    noisy = false;
    if (sElm.use) {
        outOfRange = midx > sElm.e0 + sElm.dEmax || midx < sElm.e0 + sElm.dEmin;
        noisy = dMut < sElm.noiseFactor * post.rms && dMut < sElm.noiseFactor * pre.rms;
        if (outOfRange || noisy) {
            midx = sElm.e0;
            dMut = 0;
        }
    }
}

bool XafsSpectrum::fitLines(double edge, int type)
{
    return fitLinesOn(edge, type, ascending());
}

bool XafsSpectrum::fitLinesOn(double edge, int type, bool sorted)
{
    const int n = count();
    const double first = n > 0 ? xAt(0) : 0;
    const double last = n > 0 ? xAt(n - 1) : 0;
    pre.fit(*this, first, edge + preTo, type, sorted);
    post.fit(*this, edge + postFrom, last, type, sorted);
    // The lines as they stand, including a join left from an earlier analysis.
    const double g = post.valueAt(edge) - pre.valueAt(edge);
    if (g < 0) {
        // Post line below pre line at the edge: part them so that post ends 0.1·|g| above.
        pre.c0 -= 0.55 * std::fabs(g);
        post.c0 += 0.55 * std::fabs(g);
    }
    pre.genCorrectedInPost(post);
    post.genCorrectedInPre(pre);
    return pre.ok && post.ok;
}

std::function<double(int)> XafsSpectrum::levelOf(double ratio) const
{
    return [this, ratio](int k) {
        const double e = xAt(k);
        const double pr = pre.valueAt(e);
        return pr + ratio * (post.valueAt(e) - pr);
    };
}

double XafsSpectrum::midPoint(double ratio) const
{
    const auto level = levelOf(ratio);
    const int n = count();
    // Without a smoothed curve of this spectrum there is no crossing to look for.
    if (n < 3 || smoothedY.size() != n)
        return midx;
    const double* s = smoothedY.constData();
    int at = -1;
    double bestRise = 0;
    for (int i = 1; i <= n - 2; i++) {
        // A bracketing point has a positive rise; only a larger rise than the best so far
        // can replace it, so the level is looked at for those alone.
        const double rise = s[i + 1] - s[i - 1];
        if (!(rise > 0) || (at >= 0 && !(rise > bestRise)))
            continue;
        const double l = level(i);
        if (!(s[i - 1] < l && l < s[i + 1]))
            continue;
        at = i;
        bestRise = rise;
    }
    return refinedCrossing(at, level);
}

double XafsSpectrum::refinedCrossing(int at, const std::function<double(int)>& level) const
{
    // Without a point bracketing the level there is no crossing to refine: the edge estimate
    // stands.
    if (at < 0)
        return midx;
    const double* s = smoothedY.constData();
    const double c = xAt(at - 1), h = xAt(at), t = xAt(at + 1);
    const double dc = level(at - 1) - s[at - 1];
    const double dh = level(at) - s[at];
    const double dt = level(at + 1) - s[at + 1];
    // Each estimate is the zero of the line through two (E, D) pairs; a flat pair has none.
    double sum = 0;
    int used = 0;
    if (dc != dh) {
        sum += c + (h - c) * dc / (dc - dh);
        used++;
    }
    if (dh != dt) {
        sum += h + (t - h) * dh / (dh - dt);
        used++;
    }
    if (dc != dt) {
        sum += c + (t - c) * dc / (dc - dt);
        used++;
    }
    return used > 0 ? sum / used : h;
}

double XafsSpectrum::midPointAt(double ratio)
{
    midRatio = ratio;
    return midPoint(ratio);
}

namespace
{
// A reference curve prepared for many reads at rising energies: energies, values and segment
// slopes taken once, so that a read is a short walk and one multiply-add. It gives exactly
// what Spectrum::yAt gives (the slope is the one linearInterpolate forms); a curve whose
// energies are not ascending is read through yAt itself.
class RefCurve
{
public:
    explicit RefCurve(const Spectrum& curve)
        : s(curve)
        , sorted(curve.ascending())
        , n(curve.count())
    {
        if (!sorted || n < 2)
            return;
        x.resize(size_t(n));
        y.resize(size_t(n));
        slope.resize(size_t(n - 1));
        for (int k = 0; k < n; k++) {
            x[size_t(k)] = curve.xAt(k);
            y[size_t(k)] = curve.points[k].y();
        }
        for (size_t k = 0; k + 1 < size_t(n); k++)
            slope[k] = (y[k + 1] - y[k]) / (x[k + 1] - x[k]);
    }

    // y at e; hint carries the segment of the previous read (start it at -1).
    double at(double e, int& hint) const
    {
        if (!sorted || n < 2 || std::isnan(e))
            return s.yAt(e);
        int lo;
        if (!(e > x[0])) {
            lo = 0;
        } else if (!(e < x[size_t(n - 1)])) {
            lo = n - 2;
        } else if (hint >= 0 && hint <= n - 2 && x[size_t(hint)] <= e) {
            // x[lo] <= e < x[lo + 1] has one solution on ascending energies: walk to it.
            lo = hint;
            while (x[size_t(lo + 1)] <= e)
                lo++;
        } else {
            lo = int(std::upper_bound(x.begin(), x.end(), e) - x.begin()) - 1;
        }
        hint = lo;
        const size_t l = size_t(lo);
        if (x[l] == x[l + 1])
            return (y[l] + y[l + 1]) * 0.5;
        return y[l] + (e - x[l]) * slope[l];
    }

private:
    const Spectrum& s;
    bool sorted;
    int n;
    std::vector<double> x, y, slope;
};

double correlate(const XafsSpectrum& self, double shift, const XafsSpectrum& ref, const RefCurve& refNorm)
{
    const QPointF* p = self.points.constData();
    const QPointF* m = self.dblNormPreBase.points.constData();
    const int n = self.count();
    const int nm = self.dblNormPreBase.count();
    double smt = 0, stt = 0, smm = 0;
    int hint = -1;
    for (int k = 0; k < n; k++) {
        const double o = p[k].x() - shift;
        if (!(o >= ref.xmin && o <= ref.xmax))
            continue;
        const double mk = k < nm ? m[k].y() : 0;
        const double tk = refNorm.at(o, hint);
        smt += mk * tk;
        stt += tk * tk;
        smm += mk * mk;
    }
    if (smm > 0 && stt > 0)
        return smt / std::sqrt(stt * smm);
    return 0;
}
} // namespace

double XafsSpectrum::correlation(double shift, const XafsSpectrum& ref) const
{
    return correlate(*this, shift, ref, RefCurve(ref.dblNormPreBase));
}

double XafsSpectrum::seekShift(const XafsSpectrum& ref, double range, double step, double minStep) const
{
    if (!(step >= minStep))
        return 0;
    // A step that never shrinks below a minimum of 0 or less, or a non-finite argument,
    // would scan without end.
    if (!(minStep > 0) || !std::isfinite(step) || !std::isfinite(range) || range / step > MaxShiftsPerPass) {
        qDebug() << "seekShift: no scan for range" << range << "step" << step << "minimum step" << minStep;
        return 0;
    }
    const RefCurve refNorm(ref.dblNormPreBase);
    const double centre = midx - ref.midx;
    double best = -1e300;
    double bestShift = 0;
    for (;;) {
        if (range >= 0) {
            for (double g = -range; g <= range; g += step) {
                const double c = correlate(*this, centre + g, ref, refNorm);
                if (c > best) {
                    best = c;
                    bestShift = centre + g;
                }
            }
        }
        range *= 0.1;
        step *= 0.1;
        if (!(step >= minStep))
            return bestShift;
    }
}
