#include "spectrum.h"

double linearInterpolate(double x, double x0, double y0, double x1, double y1)
{
    if (x0 == x1)
        return (y0 + y1) * 0.5;
    return y0 + (x - x0) * ((y1 - y0) / (x1 - x0));
}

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

double Spectrum::yAtFrom(double x, int& hint) const
{
    const int n = count();
    if (n < 2)
        return yAt(x);
    int lo, hi;
    if (hint >= 0 && hint <= n - 2 && x > xAt(0) && x < xAt(n - 1) && xAt(hint) <= x) {
        // On ascending points the segment with xAt(lo) <= x < xAt(lo + 1) is unique, so
        // walking forward from the hint finds the one bisection would find.
        lo = hint;
        for (int steps = 0; steps < 4 && xAt(lo + 1) <= x; steps++)
            lo++;
        hi = lo + 1;
        if (xAt(hi) <= x) {
            hi = n - 1;
            bisect(x, lo, hi);
        }
    } else {
        segmentOf(x, lo, hi);
    }
    hint = lo;
    return linearInterpolate(x, xAt(lo), points[lo].y(), xAt(hi), points[hi].y());
}

bool Spectrum::ascending() const
{
    const int n = count();
    for (int i = 1; i < n; i++)
        if (!(xAt(i) >= xAt(i - 1)))
            return false;
    return true;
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
    const int n = count();
    smoothedY.clear();
    if (h < 0)
        h = 0;
    smoothedY.reserve(n);
    double sum = 0;
    for (int i = 0; i <= h && i < n; i++)
        sum += points[i].y();
    for (int j = 0; j < n; j++) {
        const int from = j - h > 0 ? j - h : 0;
        const int to = j + h < n - 1 ? j + h : n - 1;
        smoothedY.append(sum / (to - from + 1));
        if (j - h >= 0)
            sum -= points[j - h].y();
        if (j + h + 1 < n)
            sum += points[j + h + 1].y();
    }
}
