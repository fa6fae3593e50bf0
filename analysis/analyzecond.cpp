/*
 * Implements the raster walk of AnalyzeCond and the helpers built on it. set() normalises the
 * half-widths, steps and area into int bounds, rewind() puts the cursor on the first centre, and
 * next() advances it along a row and then down, charging every step to WalkTally first.
 * toPointIn() skips the rows and columns outside a CentreBox by arithmetic instead of stepping
 * through them. RasterAxis and RasterPart describe the same raster by index, so a box's points can
 * be taken a row at a time, and GridBlock clips a point's block to a grid for filling or summing.
 * Sums that could leave the int range are done in 64 bits and clamped back.
 */
#include "analyzecond.h"

#include "tiffdata.h"
#include "walktally.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

namespace
{

// Truncation toward zero into the int range; NaN gives 0. Areas come from view windows that
// can lie far outside the image, so the conversion must not overflow.
int truncToInt(double v)
{
    // NaN is handled first because every comparison with it is false and casting it would be
    // undefined.
    if (std::isnan(v))
        return 0;
    const double t = std::trunc(v);
    if (t <= INT_MIN)
        return INT_MIN;
    if (t >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(t);
}

int clampToInt(qint64 v)
{
    return static_cast<int>(std::clamp<qint64>(v, INT_MIN, INT_MAX));
}

int absHalf(int half)
{
    // Taken in 64 bits so that INT_MIN does not overflow; it comes back as INT_MAX after the
    // clamp.
    return clampToInt(std::abs(static_cast<qint64>(half)));
}

int stepOf(int step, int half)
{
    if (step < 0)
        return clampToInt(2 * static_cast<qint64>(half) + 1);
    return std::max(step, 1);
}

// Points from `first` on, `step` apart, below `end`; the first one counts even beyond it.
qint64 countFrom(qint64 first, qint64 end, int step)
{
    // For example first 2, end 10, step 3 gives (10 - 1 - 2) / 3 + 1 = 3 points: 2, 5 and 8.
    if (first >= end)
        return 1;
    return (end - 1 - first) / step + 1;
}

} // namespace

void AnalyzeCond::set(int w_, int h_, int halfX_, int halfY_, const QRectF& area, int stepX_, int stepY_)
{
    w = w_;
    h = h_;
    halfX = absHalf(halfX_);
    halfY = absHalf(halfY_);
    stepX = stepOf(stepX_, halfX);
    stepY = stepOf(stepY_, halfY);
    x0 = truncToInt(area.x());
    x1 = truncToInt(area.x() + area.width());
    // A negative width, such as x 10 and width -4, truncates to 10 and 6 and is swapped to 6 and
    // 10.
    if (x1 < x0)
        std::swap(x0, x1);
    y0 = truncToInt(area.y());
    y1 = truncToInt(area.y() + area.height());
    if (y1 < y0)
        std::swap(y0, y1);
    // The cursor starts at the first point, so a walk can begin right after set().
    rewind();
}

void AnalyzeCond::rewind()
{
    // The first centre lies half a block in from the edge: x0 0 and halfX 2 give curX 2, the
    // centre of columns 0 to 4.
    curX = clampToInt(static_cast<qint64>(x0) + halfX);
    curY = clampToInt(static_cast<qint64>(y0) + halfY);
    rowStart = true;
}

bool AnalyzeCond::next()
{
    rowStart = false;
    // When the tally stops the walk, next() returns false without moving the cursor.
    if (!WalkTally::step()) {
        rowStart = true;
        return false;
    }
    // 64-bit sums: a cursor near INT_MAX plus a step must not wrap around.
    const qint64 nx = static_cast<qint64>(curX) + stepX;
    if (nx < x1) {
        curX = static_cast<int>(nx);
        return true;
    }
    // Past the row's end the cursor returns to the first column and moves down a row. curY is
    // stored even beyond y1, so the cursor after the last point sits one step below the last row.
    rowStart = true;
    curX = clampToInt(static_cast<qint64>(x0) + halfX);
    const qint64 ny = static_cast<qint64>(curY) + stepY;
    curY = clampToInt(ny);
    return ny < y1;
}

void AnalyzeCond::moveToEnd()
{
    const RasterAxis rows = rasterRows(*this);
    curX = clampToInt(static_cast<qint64>(x0) + halfX);
    // rowCount() is at least 1, so the last row's index is valid.
    curY = clampToInt(rows.at(rows.count - 1) + stepY);
    rowStart = true;
}

void AnalyzeCond::fillBlock(double* grid, double v) const
{
    if (grid)
        GridBlock(w, h, curX, curY, halfX, halfY).fill(grid, w, v);
}

qint64 AnalyzeCond::pointsPerRow() const
{
    return countFrom(static_cast<qint64>(x0) + halfX, x1, stepX);
}

qint64 AnalyzeCond::rowCount() const
{
    return countFrom(static_cast<qint64>(y0) + halfY, y1, stepY);
}

CentreBox imageBox(const AnalyzeCond& ac)
{
    // A negative size gives an empty box.
    return { 0, std::max(ac.w, 0), 0, std::max(ac.h, 0) };
}

CentreBox blockReach(const CentreBox& box, qint64 hx, qint64 hy)
{
    // An empty box stays empty instead of growing into a non-empty one.
    if (box.isEmpty())
        return {};
    return { box.left - hx, box.right + hx, box.top - hy, box.bottom + hy };
}

CentreBox unite(const CentreBox& a, const CentreBox& b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return { std::min(a.left, b.left), std::max(a.right, b.right), std::min(a.top, b.top),
        std::max(a.bottom, b.bottom) };
}

bool toPointIn(AnalyzeCond& ac, const CentreBox& box)
{
    if (box.isEmpty())
        return false;
    for (;;) {
        if (box.contains(ac.curX, ac.curY))
            return true;
        const qint64 y = ac.curY;
        if (y >= box.bottom) // rows only go down
            return false;
        if (y >= box.top && ac.curX < box.left) {
            // The first point of this row at the box's left edge or right of it.
            const qint64 k = (box.left - ac.curX + ac.stepX - 1) / ac.stepX;
            const qint64 x = ac.curX + k * ac.stepX;
            if (x < ac.x1 && x < box.right) {
                ac.curX = static_cast<int>(x);
                ac.rowStart = false;
                return true;
            }
        }
        // Nothing in the box in the rest of this row: the next row, the first one in the box
        // when this one lies above it.
        qint64 ny = y + ac.stepY;
        if (y < box.top)
            ny = y + (box.top - y + ac.stepY - 1) / ac.stepY * ac.stepY;
        if (ny >= ac.y1)
            return false;
        ac.curY = static_cast<int>(ny);
        // The loop then tests the row's first column against the box.
        ac.curX = clampToInt(static_cast<qint64>(ac.x0) + ac.halfX);
        ac.rowStart = true;
    }
}

bool toNextPointIn(AnalyzeCond& ac, const CentreBox& box)
{
    // A stopped or finished walk returns false without searching.
    return ac.next() && toPointIn(ac, box);
}

bool toPointOnImage(AnalyzeCond& ac)
{
    return toPointIn(ac, imageBox(ac));
}

bool toNextPointOnImage(AnalyzeCond& ac)
{
    return toNextPointIn(ac, imageBox(ac));
}

std::pair<qint64, qint64> RasterAxis::within(qint64 lo, qint64 hi) const
{
    if (count <= 0 || hi <= lo)
        return { 0, 0 };
    // The first index whose position is at or above v.
    const auto from = [this](qint64 v) {
        if (v <= first)
            return qint64(0);
        // The distance in unsigned arithmetic: it reaches past qint64 for the widest bounds.
        const quint64 d = static_cast<quint64>(v) - static_cast<quint64>(first);
        return static_cast<qint64>(std::min<quint64>((d - 1) / static_cast<quint64>(step) + 1, count));
    };
    const qint64 k0 = from(lo);
    // The upper index never falls below the lower one, so an empty range gives k0 == k1.
    return { k0, std::max(k0, from(hi)) };
}

RasterPart exportedPoints(const AnalyzeCond& ac)
{
    return rasterPartIn(ac, imageBox(ac));
}

RasterAxis rasterColumns(const AnalyzeCond& ac)
{
    return { clampToInt(static_cast<qint64>(ac.x0) + ac.halfX), ac.stepX, ac.pointsPerRow() };
}

RasterAxis rasterRows(const AnalyzeCond& ac)
{
    return { clampToInt(static_cast<qint64>(ac.y0) + ac.halfY), ac.stepY, ac.rowCount() };
}

RasterPart rasterPartIn(const AnalyzeCond& ac, const CentreBox& box)
{
    RasterPart p { rasterColumns(ac), rasterRows(ac) };
    std::tie(p.k0, p.k1) = p.cols.within(box.left, box.right);
    std::tie(p.j0, p.j1) = p.rows.within(box.top, box.bottom);
    return p;
}

CentreBox storedCells(const TiffData& img)
{
    return { img.dx, qint64(img.dx) + img.width, img.dy, qint64(img.dy) + img.height };
}

GridBlock::GridBlock(int w, int h, int cx, int cy, int hx, int hy)
{
    const qint64 ax = std::abs(static_cast<qint64>(hx));
    const qint64 ay = std::abs(static_cast<qint64>(hy));
    // Clipped inclusive bounds: w 10, cx 8, hx 3 give columns 5 to 9; a zero size gives c1 -1, an
    // empty block.
    c0 = std::max<qint64>(cx - ax, 0);
    c1 = std::min<qint64>(cx + ax, static_cast<qint64>(w) - 1);
    r0 = std::max<qint64>(cy - ay, 0);
    r1 = std::min<qint64>(cy + ay, static_cast<qint64>(h) - 1);
}

void GridBlock::fill(double* grid, qint64 w, double v) const
{
    if (isEmpty())
        return;
    for (qint64 r = r0; r <= r1; ++r)
        std::fill(grid + r * w + c0, grid + r * w + c1 + 1, v);
}

double GridBlock::sum(const double* grid, qint64 w) const
{
    double s = 0.0;
    if (isEmpty())
        return s;
    for (qint64 r = r0; r <= r1; ++r)
        for (qint64 c = c0; c <= c1; ++c)
            s += grid[r * w + c];
    return s;
}
