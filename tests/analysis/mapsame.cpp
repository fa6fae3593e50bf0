/*
 * Test helpers that fill a map by visiting every point of an area, and that report as text the
 * first way two maps differ. fillEveryPoint drives its own copy of an AnalyzeCond from rewind
 * through next. mapDifference checks sizes, then grids, then the range, then where its ends were
 * reached, then the surfaces, and stops at the first mismatch. areaOfPointsIn rebuilds an area
 * from the column and row index ranges that fall in a box, and pointsIn counts the points of that
 * area.
 */
#include "mapsame.h"

#include "analyzed2dres.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void fillEveryPoint(Analyzed2DRes& map, AnalyzeCond area, const std::function<double(int x, int y)>& value)
{
    // The area is a copy, so rewinding and stepping here leave the caller's cursor alone. The
    // do-while writes the rewound point before next is first asked, so at least one setData always
    // happens.
    area.rewind();
    do
        map.setData(area.curX, area.curY, area.halfX, area.halfY, value(area.curX, area.curY));
    while (area.next());
}

namespace
{

bool sameBits(double a, double b)
{
    // Compares the stored bytes, so, unlike ==, a NaN matches a NaN with the same bits and 0.0
    // differs from -0.0.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

QString number(double v)
{
    // 17 significant digits are enough to tell any two distinct doubles apart in the message.
    return QString::number(v, 'g', 17);
}

} // namespace

QString mapDifference(Analyzed2DRes& got, Analyzed2DRes& expected, double surfaceTolerance)
{
    const AnalyzeCond& g = got.area;
    // Sizes and grid presence are checked first, so the index loop below never reads past either
    // grid.
    if (g.w != expected.area.w || g.h != expected.area.h || got.hasGrids() != expected.hasGrids())
        return QStringLiteral("grids of other sizes");
    if (got.hasGrids()) {
        // The product is formed in 64 bits so that a large w * h cannot overflow int. For the
        // message, the index splits back into column i % w and row i / w: with w 4, i 9 gives (1,
        // 2).
        for (qint64 i = 0; i < qint64(g.w) * g.h; ++i) {
            if (!sameBits(got.values[i], expected.values[i]))
                return QStringLiteral("cell (%1, %2): %3 against %4")
                    .arg(i % g.w)
                    .arg(i / g.w)
                    .arg(number(got.values[i]), number(expected.values[i]));
        }
    }
    if (!sameBits(got.dataMin, expected.dataMin) || !sameBits(got.dataMax, expected.dataMax))
        return QStringLiteral("range %1 .. %2 against %3 .. %4")
            .arg(
                number(got.dataMin), number(got.dataMax), number(expected.dataMin), number(expected.dataMax));
    if (got.minX != expected.minX || got.minY != expected.minY || got.maxX != expected.maxX
        || got.maxY != expected.maxY)
        return QStringLiteral("range reached at (%1, %2) and (%3, %4) against (%5, %6) and (%7, %8)")
            .arg(got.minX)
            .arg(got.minY)
            .arg(got.maxX)
            .arg(got.maxY)
            .arg(expected.minX)
            .arg(expected.minY)
            .arg(expected.maxX)
            .arg(expected.maxY);
    // Both surfaces are solved here, before any of their values or coefficients are read.
    const bool solved = got.surface.solve();
    if (solved != expected.surface.solve())
        return QStringLiteral("one surface singular, the other not");
    // With a tolerance the bound is relative: tolerance times the largest absolute expected
    // surface value on the grid. For example, 1e-9 with a largest value of 500 allows 5e-7.
    if (surfaceTolerance > 0) {
        double largest = 0;
        for (int y = 0; y < g.h; ++y)
            for (int x = 0; x < g.w; ++x)
                largest = std::max(largest, std::fabs(expected.surface.at(x, y)));
        for (int y = 0; y < g.h; ++y) {
            for (int x = 0; x < g.w; ++x) {
                const double a = got.surface.at(x, y), b = expected.surface.at(x, y);
                // Written as a negated <= so that a NaN difference fails instead of passing.
                if (!(std::fabs(a - b) <= surfaceTolerance * largest))
                    return QStringLiteral("surface at (%1, %2): %3 against %4")
                        .arg(x)
                        .arg(y)
                        .arg(number(a), number(b));
            }
        }
        return QString();
    }
    for (int i = 0; i < 6; ++i) {
        if (!sameBits(got.surface.coef[i], expected.surface.coef[i]))
            return QStringLiteral("surface coefficient %1: %2 against %3")
                .arg(i)
                .arg(number(got.surface.coef[i]), number(expected.surface.coef[i]));
    }
    return QString();
}

bool areaOfPointsIn(const AnalyzeCond& a, const CentreBox& box, AnalyzeCond& out)
{
    const RasterAxis cols = rasterColumns(a);
    const RasterAxis rows = rasterRows(a);
    // within yields a half-open index range; an empty range on either axis means no point of a
    // lies in the box.
    const auto [k0, k1] = cols.within(box.left, box.right);
    const auto [j0, j1] = rows.within(box.top, box.bottom);
    if (k0 >= k1 || j0 >= j1)
        return false;
    // The left edge is the first kept centre minus the half-width, and the width runs to one past
    // the last kept centre. For example, centres 12 .. 37 with half 2 give left 10 and width 28.
    const qint64 left = cols.at(k0) - a.halfX, top = rows.at(j0) - a.halfY;
    out.set(a.w, a.h, a.halfX, a.halfY,
        QRectF(left, top, cols.at(k1 - 1) + 1 - left, rows.at(j1 - 1) + 1 - top), a.stepX, a.stepY);
    return true;
}

qint64 pointsIn(const AnalyzeCond& a, const CentreBox& box)
{
    AnalyzeCond near;
    // Counted from the rebuilt area's rows and columns rather than by walking; 0 when no point
    // lies in the box.
    return areaOfPointsIn(a, box, near) ? near.pointsPerRow() * near.rowCount() : 0;
}
