#include "spectrum.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(sizeof(QPointF) == 2 * sizeof(double), "a point is its x and y");

void Spectrum::append(double x, double y)
{
    points.append(QPointF(x, y));
    if (x < xmin)
        xmin = x;
    if (y < ymin)
        ymin = y;
    if (x > xmax)
        xmax = x;
    if (y > ymax)
        ymax = y;
}

void Spectrum::clear()
{
    points.clear();
    resetBounds();
}

void Spectrum::resetBounds()
{
    xmin = ymin = 1e300;
    xmax = ymax = -1e300;
}

void Spectrum::updateBounds()
{
    const int n = count();
    const QPointF* p = points.constData();
#if defined(__SSE2__)
    // A point is one (x, y) register: minpd and maxpd keep x and y bounds side by side, and
    // they compare as append does (a NaN never becomes a bound). Two accumulators each keep
    // the comparisons from waiting on one another.
    __m128d lo[4], hi[4];
    for (int l = 0; l < 4; l++) {
        lo[l] = _mm_set1_pd(1e300);
        hi[l] = _mm_set1_pd(-1e300);
    }
    auto take = [&](int l, int k) {
        const __m128d v = _mm_loadu_pd(reinterpret_cast<const double*>(p + k));
        lo[l] = _mm_min_pd(v, lo[l]);
        hi[l] = _mm_max_pd(v, hi[l]);
    };
    int k = 0;
    for (; k + 3 < n; k += 4)
        for (int l = 0; l < 4; l++)
            take(l, k + l);
    for (; k < n; k++)
        take(0, k);
    for (int l = 1; l < 4; l++) {
        lo[0] = _mm_min_pd(lo[l], lo[0]);
        hi[0] = _mm_max_pd(hi[l], hi[0]);
    }
    xmin = _mm_cvtsd_f64(lo[0]);
    ymin = _mm_cvtsd_f64(_mm_unpackhi_pd(lo[0], lo[0]));
    xmax = _mm_cvtsd_f64(hi[0]);
    ymax = _mm_cvtsd_f64(_mm_unpackhi_pd(hi[0], hi[0]));
#else
    resetBounds();
    for (int k = 0; k < n; k++) {
        const double x = p[k].x(), y = p[k].y();
        xmin = x < xmin ? x : xmin;
        ymin = y < ymin ? y : ymin;
        xmax = x > xmax ? x : xmax;
        ymax = y > ymax ? y : ymax;
    }
#endif
}

void Spectrum::segmentOf(double x, int& lo, int& hi) const
{
    const int n = count();
    if (x <= xAt(0)) {
        lo = 0;
        hi = 1;
        return;
    }
    if (x >= xAt(n - 1)) {
        lo = n - 2;
        hi = n - 1;
        return;
    }
    lo = 0;
    hi = n - 1;
    bisect(x, lo, hi);
}

void Spectrum::bisect(double x, int& lo, int& hi) const
{
    while (lo < hi - 1) {
        const int mid = (lo + hi) / 2;
        if (x < xAt(mid))
            hi = mid;
        else
            lo = mid;
    }
}

double Spectrum::yAtFromSlow(double x, int& hint) const
{
    const int n = count();
    if (n < 2)
        return yAt(x);
    int lo, hi;
    segmentOf(x, lo, hi);
    hint = lo;
    return linearInterpolate(x, xAt(lo), points[lo].y(), xAt(hi), points[hi].y());
}

bool Spectrum::ascending() const
{
    const int n = count();
    const QPointF* p = points.constData();
    const double sh = shiftOn ? shift : 0;
    // No early exit: a plain test of every step (a NaN fails it) vectorises.
    bool down = false;
    int i = 1;
#if defined(__SSE2__)
    // Two steps per comparison: the x values of points i - 1, i and i + 1 unpacked in pairs.
    const __m128d shv = _mm_set1_pd(sh);
    __m128d notUp = _mm_setzero_pd();
    auto x = [&](int k) { return _mm_sub_pd(_mm_loadu_pd(reinterpret_cast<const double*>(p + k)), shv); };
    for (; i + 1 < n; i += 2) {
        const __m128d mid = x(i);
        const __m128d prev = _mm_unpacklo_pd(x(i - 1), mid);
        const __m128d next = _mm_unpacklo_pd(mid, x(i + 1));
        notUp = _mm_or_pd(notUp, _mm_cmpnge_pd(next, prev));
    }
    down = _mm_movemask_pd(notUp) != 0;
#endif
    for (; i < n; i++)
        down |= !(p[i].x() - sh >= p[i - 1].x() - sh);
    return !down;
}

double Spectrum::yAt(double x) const
{
    const int n = count();
    if (n == 0)
        return 0;
    if (n == 1)
        return points[0].y();
    int lo, hi;
    segmentOf(x, lo, hi);
    return linearInterpolate(x, xAt(lo), points[lo].y(), xAt(hi), points[hi].y());
}

double Spectrum::smoothedYAt(double x) const
{
    const int n = count();
    if (smoothedY.size() != n)
        return yAt(x);
    if (n == 0)
        return 0;
    if (n == 1)
        return smoothedY[0];
    int lo, hi;
    segmentOf(x, lo, hi);
    return linearInterpolate(x, xAt(lo), smoothedY[lo], xAt(hi), smoothedY[hi]);
}

void Spectrum::smooth(int h)
{
    smoothAndCheckOrder(h);
}

bool Spectrum::smoothAndCheckOrder(int h)
{
    const int n = count();
    if (h < 0)
        h = 0;
    smoothedY.resize(n);
    if (n == 0)
        return true;
    double* out = smoothedY.data();
    const QPointF* p = points.constData();
    auto windowMean = [&](int j) {
        const int from = j - h > 0 ? j - h : 0;
        const int to = j + h < n - 1 ? j + h : n - 1;
        double sum = 0;
        for (int i = from; i <= to; i++)
            sum += p[i].y();
        return sum / (to - from + 1);
    };
    if (h == 2 && n > 4) {
        // The analysis's five-point window: each window summed on its own, which vectorises
        // and carries no rounding drift from point to point as a running sum does.
        // The order test rides along: this loop waits on its divisions anyway.
        const double sh = shiftOn ? shift : 0;
        auto down = [&](int i) { return !(p[i].x() - sh >= p[i - 1].x() - sh); };
        bool notAscending = down(1) || down(n - 2) || down(n - 1);
        out[0] = windowMean(0);
        out[1] = windowMean(1);
        int j = 2;
#if defined(__SSE2__)
        // Two windows per step: y (and x) of neighbouring points unpacked in pairs.
        const double* q = reinterpret_cast<const double*>(p);
        const __m128d shv = _mm_set1_pd(sh), five = _mm_set1_pd(5);
        __m128d notUp = _mm_setzero_pd();
        for (; j + 1 < n - 2; j += 2) {
            __m128d v[6];
            for (int i = 0; i < 6; i++)
                v[i] = _mm_loadu_pd(q + 2 * (j - 2 + i));
            auto ys = [&](int i) { return _mm_unpackhi_pd(v[i], v[i + 1]); }; // y of j-2+i, j-1+i
            const __m128d sum
                = _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_add_pd(ys(0), ys(1)), ys(2)), ys(3)), ys(4));
            _mm_storeu_pd(out + j, _mm_div_pd(sum, five));
            const __m128d prev = _mm_sub_pd(_mm_unpacklo_pd(v[1], v[2]), shv); // x of j-1, j
            const __m128d cur = _mm_sub_pd(_mm_unpacklo_pd(v[2], v[3]), shv); // x of j, j+1
            notUp = _mm_or_pd(notUp, _mm_cmpnge_pd(cur, prev));
        }
        notAscending |= _mm_movemask_pd(notUp) != 0;
#endif
        for (; j < n - 2; j++) {
            out[j] = ((((p[j - 2].y() + p[j - 1].y()) + p[j].y()) + p[j + 1].y()) + p[j + 2].y()) / 5;
            notAscending |= down(j);
        }
        out[n - 2] = windowMean(n - 2);
        out[n - 1] = windowMean(n - 1);
        return !notAscending;
    }
    double sum = 0;
    for (int i = 0; i <= h && i < n; i++)
        sum += p[i].y();
    for (int j = 0; j < n; j++) {
        const int from = j - h > 0 ? j - h : 0;
        const int to = j + h < n - 1 ? j + h : n - 1;
        out[j] = sum / (to - from + 1);
        if (j - h >= 0)
            sum -= p[j - h].y();
        if (j + h + 1 < n)
            sum += p[j + h + 1].y();
    }
    return ascending();
}
