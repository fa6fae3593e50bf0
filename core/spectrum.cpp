#include "spectrum.h"

#include "runningbounds.h"
#include "vectorvariant.h"

#include <algorithm>
#include <vector>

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
    const double* p = reinterpret_cast<const double*>(points.constData());
    Bounds x, y;
    widenBounds(x, p, count(), 2);
    widenBounds(y, p + 1, count(), 2);
    xmin = x.lo;
    xmax = x.hi;
    ymin = y.lo;
    ymax = y.hi;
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
    return nonDecreasing(
        reinterpret_cast<const double*>(points.constData()), count(), 2, shiftOn ? shift : 0);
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

namespace
{
// Spectrum::smooth over the n points p into out. With CheckOrder, for the five-point window,
// also whether the x values less sh descend anywhere, as nonDecreasing finds it: every step
// looked at, the steps down gathered in one word. Returns false when it did not look.
template <bool CheckOrder> bool smoothInto(double* out, const QPointF* p, int n, int h, double sh, bool& down)
{
    if (h == 2 && n > 4) {
        // The analysis's five-point window: each window summed on its own, which vectorises
        // and carries no rounding drift from point to point as a running sum does. The y values
        // are first laid side by side, so that each window reads them as whole vectors instead
        // of picking them out of the points five times over.
        double stackY[1024];
        std::vector<double> heapY;
        double* y = stackY;
        if (n > 1024) {
            heapY.resize(size_t(n));
            y = heapY.data();
        }
        for (int k = 0; k < n; k++)
            y[k] = p[k].y();
        auto windowMean = [&](int j) {
            const int from = std::max(j - 2, 0), to = std::min(j + 2, n - 1);
            double sum = 0;
            for (int i = from; i <= to; i++)
                sum += y[i];
            return sum / (to - from + 1);
        };
        // The order test rides along the divisions, which leave the processor room for it.
        auto stepDown = [&](int k) -> long long { return !(p[k].x() - sh >= p[k - 1].x() - sh); };
        long long steps = 0;
        out[0] = windowMean(0);
        out[1] = windowMean(1);
        for (int j = 2; j < n - 2; j++) {
            out[j] = ((((y[j - 2] + y[j - 1]) + y[j]) + y[j + 1]) + y[j + 2]) / 5;
            if (CheckOrder)
                steps |= stepDown(j);
        }
        out[n - 2] = windowMean(n - 2);
        out[n - 1] = windowMean(n - 1);
        if (CheckOrder)
            down = (steps | stepDown(1) | stepDown(n - 2) | stepDown(n - 1)) != 0;
        return CheckOrder;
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
    return false;
}

// Spectrum::smooth on sp; with CheckOrder, returns sp.ascending(), found in the same pass for the
// five-point window.
template <bool CheckOrder> bool smoothOf(Spectrum& sp, int h)
{
    const int n = sp.count();
    if (h < 0)
        h = 0;
    sp.smoothedY.resize(n);
    if (n == 0)
        return true;
    double* out = sp.smoothedY.data();
    const QPointF* p = sp.points.constData();
    const double sh = sp.shiftOn ? sp.shift : 0;
    bool looked = false, down = false;
    withWidestVectors(
        [out, p, n, h, sh, &looked, &down] { looked = smoothInto<CheckOrder>(out, p, n, h, sh, down); });
    return looked ? !down : CheckOrder && sp.ascending();
}
} // namespace

void Spectrum::smooth(int h)
{
    smoothOf<false>(*this, h);
}

bool Spectrum::smoothAscending(int h)
{
    return smoothOf<true>(*this, h);
}
