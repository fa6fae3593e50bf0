#pragma once
// A raster walk over the rectangle of an image that a two-dimensional operation visits: one
// point per binned block of (2*halfX + 1) x (2*halfY + 1) pixels, row after row.
//
// Usage: set() or rewind(), visit the current point, then next(), repeating while next()
// returns true. The first point of every row (and the first row) is visited even when it lies
// at or beyond the area's far edge, so callers that index a grid check the point first
// (inGrid()). Every next() steps through one point on the thread's walk tally (walktally.h).

#include "walktally.h"

#include <QMetaType>
#include <QRectF>

#include <utility>

class TiffData;

class AnalyzeCond
{
public:
    int w = 0; // image size, and the size of every grid built from it
    int h = 0;
    int halfX = 0; // binning half-widths, never negative
    int halfY = 0;
    int x0 = 0; // left edge
    int x1 = 0; // right edge, exclusive; x0 <= x1
    int stepX = 1; // at least 1
    int y0 = 0;
    int y1 = 0;
    int stepY = 1;
    int curX = 0;
    int curY = 0;
    bool rowStart = true;

    // A negative step selects the default 2 * half + 1 (adjacent blocks). Negative half-widths
    // act as positive ones, and a step of 0 becomes 1, so the walk always ends.
    void set(int w, int h, int halfX, int halfY, const QRectF& area, int stepX, int stepY);
    void rewind();
    bool next();
    // Where a walk from rewind() through every point leaves the cursor: after the last point.
    void moveToEnd();
    // Writes v into the block of the current point in a grid of w x h cells; cells outside the
    // grid are skipped.
    void fillBlock(double* grid, double v) const;

    // The current point lies inside the w x h grid.
    bool inGrid() const { return curX >= 0 && curX < w && curY >= 0 && curY < h; }
    // Number of points a full walk visits (at least 1 per row and 1 row).
    qint64 pointsPerRow() const;
    qint64 rowCount() const;
};

// A rectangle of raster centres, half-open: left <= x < right, top <= y < bottom. 64-bit, so an
// image edge moved by a bin half-width never wraps.
struct CentreBox {
    qint64 left = 0, right = 0, top = 0, bottom = 0;

    bool isEmpty() const { return left >= right || top >= bottom; }
    bool contains(qint64 x, qint64 y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The centres on the w x h image of ac: [0, w) x [0, h).
CentreBox imageBox(const AnalyzeCond& ac);
// The centres whose block of columns x - hx ... x + hx and rows y - hy ... y + hy reaches into
// the cells [left, right) x [top, bottom) of box (hx, hy >= 0).
CentreBox blockReach(const CentreBox& box, qint64 hx, qint64 hy);
// The smallest box holding both (an empty box holds nothing).
CentreBox unite(const CentreBox& a, const CentreBox& b);

// Moves ac from its current point (included) to the first point of its raster, in raster order,
// whose centre lies in box, skipping the others without changing the raster's positions: rows
// above the box and columns left of it are passed in one step, so the cost follows the points in
// the box, not the area. False when no such point is left.
bool toPointIn(AnalyzeCond& ac, const CentreBox& box);
// The raster's next point in box: next(), then toPointIn().
bool toNextPointIn(AnalyzeCond& ac, const CentreBox& box);
// toPointIn() and toNextPointIn() with the image's box.
bool toPointOnImage(AnalyzeCond& ac);
bool toNextPointOnImage(AnalyzeCond& ac);

// Visits, in raster order from the first point of a copy of ac, the points whose centre lies in
// box: f(const AnalyzeCond& at, bool firstInRow), firstInRow for the first point visited in
// each row. Rows without such a point are not visited.
template <typename F> void forEachPointIn(AnalyzeCond ac, const CentreBox& box, F&& f)
{
    ac.rewind();
    int row = 0;
    for (bool more = toPointIn(ac, box), first = true; more; more = toNextPointIn(ac, box)) {
        const bool newRow = first || ac.curY != row;
        first = false;
        row = ac.curY;
        f(static_cast<const AnalyzeCond&>(ac), newRow);
    }
}

// One axis of a raster: the positions first + k * step for k = 0 ... count - 1, as a full walk
// meets them (the first one clamped into the int range like the cursor).
struct RasterAxis {
    qint64 first = 0;
    qint64 step = 1;
    qint64 count = 0;

    qint64 at(qint64 k) const { return first + k * step; }
    // The indices [k0, k1) whose positions lie in [lo, hi); k0 == k1 when there are none.
    std::pair<qint64, qint64> within(qint64 lo, qint64 hi) const;
};
RasterAxis rasterColumns(const AnalyzeCond& ac);
RasterAxis rasterRows(const AnalyzeCond& ac);

// The points of a raster whose centres lie in a box, by index: columns [k0, k1) of cols at rows
// [j0, j1) of rows, so a walk can take them a whole row at a time.
struct RasterPart {
    RasterAxis cols;
    RasterAxis rows;
    qint64 k0 = 0, k1 = 0, j0 = 0, j1 = 0;

    bool isEmpty() const { return k0 >= k1 || j0 >= j1; }
    // Whether some point of the raster lies outside the box.
    bool leavesOut() const { return k1 - k0 < cols.count || j1 - j0 < rows.count; }
    // The columns and rows of the points in the box: the size of a grid holding just them.
    qint64 colCount() const { return isEmpty() ? 0 : k1 - k0; }
    qint64 rowCount() const { return isEmpty() ? 0 : j1 - j0; }
};
RasterPart rasterPartIn(const AnalyzeCond& ac, const CentreBox& box);
// The points of ac whose centres lie on its image: what an export of its analysed points holds,
// so that an area reaching far past the image costs what the image holds, not the area.
RasterPart exportedPoints(const AnalyzeCond& ac);

// One row of the points of a raster part: its index j and position y among the raster's rows,
// and the columns cols.at(k) for k0 <= k < k1.
struct RasterRow {
    qint64 j = 0;
    qint64 y = 0;
    RasterAxis cols;
    qint64 k0 = 0, k1 = 0;
};

// Visits the rows of part that hold points, in raster order: f(const RasterRow&). Each row's
// points are stepped through on the thread's walk tally; false when it stopped the walk.
template <typename F> bool forEachRowOf(const RasterPart& part, F&& f)
{
    if (part.isEmpty())
        return true;
    for (qint64 j = part.j0; j < part.j1; ++j) {
        if (!WalkTally::step(part.k1 - part.k0))
            return false;
        f(RasterRow { j, part.rows.at(j), part.cols, part.k0, part.k1 });
    }
    return true;
}

// The cells an image holds where it is stored, its offset applied.
CentreBox storedCells(const TiffData& img);

// The cells of a w x h grid covered by the block of columns cx - |hx| ... cx + |hx| and rows
// cy - |hy| ... cy + |hy|; empty when the block misses the grid.
struct GridBlock {
    qint64 c0 = 0, c1 = -1, r0 = 0, r1 = -1; // inclusive bounds

    GridBlock(int w, int h, int cx, int cy, int hx, int hy);
    bool isEmpty() const { return c0 > c1 || r0 > r1; }
    void fill(double* grid, qint64 w, double v) const;
    double sum(const double* grid, qint64 w) const;
};

Q_DECLARE_METATYPE(AnalyzeCond)
