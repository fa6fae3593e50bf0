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

// Turns the line values held in preBase and post (point k: (X_k, pre(X_k)) and
// (X_k, post(X_k))) into (mu - pre) / (post - pre) and (mu - post) / (post - pre) in place,
// and sets both lists' bounds as appending the points would. Plain divisions: where the
// lines meet the value is infinite or undefined.
// On the way it looks for the point where the smoothed curve s crosses the half-way level,
// as XafsSpectrum::crossing does, and returns its index (-1 when none): the divisions bound
// this loop, so the search rides along for free.
int normaliseInPlace(const QPointF* p, const double* s, int n, bool sorted, Spectrum& preBase, Spectrum& post)
{
    QPointF* a = preBase.points.data();
    QPointF* b = post.points.data();
    int at = -1;
    double bestRise = 0;
    // Bracketing first: along a noisy curve it is nearly always false, and so predictable,
    // where the sign of the rise is not.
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
    // One register holds the two values of a point, so one division serves both lists and
    // minpd / maxpd (which compare as append does: a NaN never becomes a bound) keep the y
    // bounds of both at once.
    __m128d lo = _mm_set1_pd(1e300), hi = _mm_set1_pd(-1e300);
    const __m128d half = _mm_set_sd(0.5);
    for (int k = 0; k < n; k++) {
        const __m128d pa = _mm_loadu_pd(reinterpret_cast<const double*>(a + k)); // (X, pre)
        const __m128d pb = _mm_loadu_pd(reinterpret_cast<const double*>(b + k)); // (X, post)
        const __m128d lines = _mm_unpackhi_pd(pa, pb); // (pre, post)
        const __m128d num = _mm_sub_pd(_mm_set1_pd(p[k].y()), lines);
        const __m128d den = _mm_sub_pd(_mm_unpackhi_pd(pb, pb), _mm_unpackhi_pd(pa, pa));
        const __m128d r = _mm_div_pd(num, den);
        crossingAt(k, _mm_cvtsd_f64(_mm_add_sd(lines, _mm_mul_sd(half, den))));
        _mm_storeu_pd(reinterpret_cast<double*>(a + k), _mm_unpacklo_pd(pa, r));
        _mm_storeu_pd(reinterpret_cast<double*>(b + k), _mm_shuffle_pd(pb, r, 2));
        lo = _mm_min_pd(r, lo);
        hi = _mm_max_pd(r, hi);
    }
    preBase.ymin = _mm_cvtsd_f64(lo);
    post.ymin = _mm_cvtsd_f64(_mm_unpackhi_pd(lo, lo));
    preBase.ymax = _mm_cvtsd_f64(hi);
    post.ymax = _mm_cvtsd_f64(_mm_unpackhi_pd(hi, hi));
    // Both lists hold the same energies; on ascending ones the ends are the bounds.
    if (sorted && n > 0) {
        preBase.xmin = post.xmin = a[0].x();
        preBase.xmax = post.xmax = a[n - 1].x();
    } else {
        const double ymin[2] = { preBase.ymin, post.ymin }, ymax[2] = { preBase.ymax, post.ymax };
        preBase.updateBounds();
        post.xmin = preBase.xmin;
        post.xmax = preBase.xmax;
        preBase.ymin = ymin[0];
        post.ymin = ymin[1];
        preBase.ymax = ymax[0];
        post.ymax = ymax[1];
    }
#else
    Q_UNUSED(sorted)
    for (int k = 0; k < n; k++) {
        const double mu = p[k].y();
        const double pr = a[k].y();
        const double po = b[k].y();
        crossingAt(k, pr + 0.5 * (po - pr));
        a[k].ry() = (mu - pr) / (po - pr);
        b[k].ry() = (mu - po) / (po - pr);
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
    __m128d m0 = _mm_setzero_pd(), m1 = m0;
    for (; i + 3 < to; i += 4) {
        m0 = _mm_max_pd(_mm_sub_pd(_mm_loadu_pd(s + i + 1), _mm_loadu_pd(s + i)), m0);
        m1 = _mm_max_pd(_mm_sub_pd(_mm_loadu_pd(s + i + 3), _mm_loadu_pd(s + i + 2)), m1);
    }
    m0 = _mm_max_pd(m0, m1);
    best = std::max(_mm_cvtsd_f64(m0), _mm_cvtsd_f64(_mm_unpackhi_pd(m0, m0)));
#endif
    for (; i < to; i++) {
        const double rise = s[i + 1] - s[i];
        best = rise > best ? rise : best;
    }
    if (!(best > 0))
        return -1;
    for (i = from; s[i + 1] - s[i] != best; i++) { }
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

    // Both lines at every point, held in the derived lists until they are normalised below.
    dblNormPreBase.points.resize(n);
    dblNormPost.points.resize(n);
    QPointF* preAt = dblNormPreBase.points.data();
    QPointF* postAt = dblNormPost.points.data();
    pre.curveAt(*this, sorted, preAt);
    post.curveAt(*this, sorted, postAt);

    const int at = normaliseInPlace(points.constData(), s, n, sorted, dblNormPreBase, dblNormPost);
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
