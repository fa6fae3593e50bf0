#pragma once
// The walk of the map operations over an area that may reach far past the image: only the
// points whose centres lie in a box (those near the grids) are visited; every other point would
// get one value z from setData and its block would write no cell, so what setData would do with
// them all, to the value range and the point where each end of it was first reached, and to the
// quadratic surface, is done without visiting them. The walk costs the points in the box.

#include "analyzecond.h"

#include <QList>

#include <functional>
#include <utility>

class Analyzed2DRes;

// Visits the points of raster whose centres lie in box, a row at a time in raster order
// (visitRow for each row holding some), and gives each of maps the other points with the value
// z, the range at their place in raster order and the surface at the end. False when the
// thread's walk tally stopped it.
bool walkNearPoints(const AnalyzeCond& raster, const CentreBox& box, double z,
    const QList<Analyzed2DRes*>& maps, const std::function<void(const RasterRow&)>& visitRow);

// The same a point at a time: visit(at, firstInRow), at a copy of raster standing at the point
// (rowStart at the first point of the raster's row), firstInRow at the first point visited in
// each row.
template <typename F>
bool forEachNearPoint(
    const AnalyzeCond& raster, const CentreBox& box, double z, const QList<Analyzed2DRes*>& maps, F&& visit)
{
    AnalyzeCond at = raster;
    return walkNearPoints(raster, box, z, maps, [&](const RasterRow& row) {
        at.curY = static_cast<int>(row.y);
        for (qint64 k = row.k0; k < row.k1; ++k) {
            at.curX = static_cast<int>(row.cols.at(k));
            at.rowStart = k == 0;
            visit(std::as_const(at), k == row.k0);
        }
    });
}

// Sums of the powers 0 to 4 of the positions first + k * step, k < count (step >= 1), as doubles:
// exact while the sums of the same powers added one position at a time would be (integers below
// 2^53), otherwise from the closed form.
void rasterPowerSums(qint64 first, qint64 step, qint64 count, double sums[5]);
