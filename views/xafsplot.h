#pragma once
// Drawing arithmetic of the spectrum window, kept apart from the widget so it can be tested
// without painting: curve pieces, usable plot ranges, the FFT view's range, the
// status line and the names of saved spectrum files.

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QPolygon>
#include <QString>
#include <QStringList>

#include <utility>

namespace XafsPlot
{

// Neighbouring points further apart than this (eV) are not joined: scans with skipped regions.
constexpr double MaxJoinGap = 50.0;

struct Range {
    double lo;
    double hi;
    // Ranges that can be mapped onto pixels: both ends finite and lo < hi.
    bool usable() const;
};

// The empty range: nothing lies in it, and nothing is drawn from it.
Range emptyRange();

// [begin, end) index ranges of xs, split before every x that differs from the previous one by
// more than maxGap.
QList<std::pair<int, int>> splitAtGaps(const QList<double>& xs, double maxGap = MaxJoinGap);

// The smallest and largest finite x (xAxis) or y of the points; emptyRange() when none.
Range finiteBounds(const QList<QPointF>& points, bool xAxis);
// The smallest and largest finite value among n values; emptyRange() when none.
Range finiteBounds(const double* values, int n);

// A range of one value opened around it, so that it maps onto the plot; other ranges unchanged.
Range openFlat(Range r);

// The range a curve is plotted in: its finite bounds, opened when flat.
Range plotRange(const QList<QPointF>& points, bool xAxis);

// Pixel position of a screen point (toPixel of each coordinate); false when either coordinate
// is not finite, so that such a point is left out rather than drawn at a made-up place.
bool placePixel(double sx, double sy, QPoint& pixel);

// Polylines of screen points, broken where a point cannot be placed.
QList<QPolygon> toPolylines(const QList<QPointF>& screenPoints);

// Index of the point nearest to x among points in ascending x: the first k (0 <= k <= n - 2) with
// (x_k + x_(k+1)) / 2 > x, else n - 1; -1 without points.
int nearestIndex(const QList<QPointF>& points, double x);

// FFT view of n raw points: number of magnitudes drawn (n / 10, none below 10 points).
int fftPointCount(int n);
// FFT view's y range: the magnitudes 1 .. m - 2 of the m drawn (the constant term and the last
// one left out) from 30 raw points on, else the empty range.
Range fftYRange(const double* magnitudes, int n);

// "dMut = %1, Edge %2 [eV] : %3 %4" of the spectrum window.
QString statusText(double dMut, double midx, bool outOfRange, bool noisy);

// Files that saving a spectrum window writes for fname and the cursor box (ix, iy, hw, vw):
// base is fname tagged with the box, the others base tagged "T", "std", "other<i>" as .dat.
struct SaveNames {
    QString base;
    QString main;
    QString standard;
    QStringList others;
};
SaveNames saveNames(const QString& fname, int ix, int iy, int hw, int vw, int otherCount);

} // namespace XafsPlot
