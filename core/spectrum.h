#pragma once

#include <QList>
#include <QMetaType>
#include <QPointF>

// Two-point linear interpolation; the mean of the two y values when the two x are equal.
// A NaN end point takes the interpolation formula (the equality test is false).
inline double linearInterpolate(double x, double x0, double y0, double x1, double y1)
{
    if (x0 == x1)
        return (y0 + y1) * 0.5;
    return y0 + (x - x0) * ((y1 - y0) / (x1 - x0));
}

// An ordered curve of (x, y) points with running bounds. Plain value type: copied member by
// member and passed by value across threads. Readers that bisect assume ascending x.
class Spectrum
{
public:
    Spectrum() = default;

    // Appends at the end and widens the bounds; every writer of points goes through here.
    void append(double x, double y);
    // Empties the points and resets the bounds; smoothedY and the shift stay as they are.
    void clear();
    void resetBounds();
    // Bounds from every point, as appending them one by one would leave them.
    void updateBounds();

    int count() const { return int(points.size()); }
    // x as the curve uses it: stored x less the shift when the shift is on.
    double xAt(int i) const { return shiftOn ? points[i].x() - shift : points[i].x(); }

    // y at energy x by linear interpolation; the end segments extrapolate.
    double yAt(double x) const;
    // The same on smoothedY; falls back to yAt when smoothedY does not match the points
    // (smooth() was not called after the last change of the points).
    double smoothedYAt(double x) const;
    // yAt for many reads: hint carries the segment of the previous read (start it at -1), so
    // reads at rising x walk forward instead of bisecting. Gives exactly what yAt gives
    // provided the points are ascending (see ascending()).
    double yAtFrom(double x, int& hint) const
    {
        const int n = count();
        const QPointF* p = points.constData();
        const double sh = shiftOn ? shift : 0;
        if (hint < 0 || hint > n - 2 || !(x > p[0].x() - sh) || !(x < p[n - 1].x() - sh)
            || !(p[hint].x() - sh <= x))
            return yAtFromSlow(x, hint);
        // On ascending points the segment with x_lo <= x < x_(lo + 1) is unique, so walking
        // forward from the hint finds the one bisection would find.
        int lo = hint;
        for (int steps = 0; steps < 4 && p[lo + 1].x() - sh <= x; steps++)
            lo++;
        if (!(p[lo + 1].x() - sh > x))
            return yAtFromSlow(x, hint);
        hint = lo;
        return linearInterpolate(x, p[lo].x() - sh, p[lo].y(), p[lo + 1].x() - sh, p[lo + 1].y());
    }
    // Whether the x values as read are non-decreasing (false when one is NaN).
    bool ascending() const;

    // Centred running mean over 2h+1 points, cut at both ends.
    void smooth(int h);
    // smooth(h), and then ascending(); the analysis's window (h = 2) looks at the order in the
    // same pass over the points.
    bool smoothAscending(int h);

    QList<QPointF> points;
    double xmin = 1e300; // bounds hold stored x, never shifted
    double ymin = 1e300;
    double xmax = -1e300;
    double ymax = -1e300;
    QList<double> smoothedY;
    bool shiftOn = false;
    double shift = 0;

protected:
    // Index pair (lo, hi) of the segment that x falls on; needs at least two points.
    void segmentOf(double x, int& lo, int& hi) const;
    // yAtFrom by bisection, setting the hint.
    double yAtFromSlow(double x, int& hint) const;
    // Bisection for lo with xAt(lo) <= x < xAt(hi), hi = lo + 1, within the given bounds.
    void bisect(double x, int& lo, int& hi) const;
};

Q_DECLARE_METATYPE(Spectrum)
