#pragma once
// The points of a raster that a map walk passes over: those whose centre lies outside a box,
// chosen so that each of them would get one value z from setData and its block would write no
// cell (an area reaching far past the image). What setData would do with them all, to the value
// range and the point where each end of it was first reached, and to the quadratic surface, is
// done here without visiting them, so the walk costs the points in the box.
//
// A walk over the box's points in raster order calls before() ahead of the first point it writes
// in each row, and finish() at its end.

#include "analyzecond.h"

#include <QList>

class Analyzed2DRes;

class OutsidePoints final
{
public:
    // maps: every map the walk writes each point into.
    OutsidePoints(const AnalyzeCond& raster, const CentreBox& box, double z, QList<Analyzed2DRes*> maps);

    // The first outside point widens the ranges when it comes before (x, y) in raster order; the
    // later ones, holding the same value, never change them.
    void before(qint64 x, qint64 y);
    // The ranges (when the first outside point comes after every visited one), then every
    // outside point into each map's surface.
    void finish();

private:
    void widenRanges();

    RasterPart in; // the points in the box
    double z = 0.0;
    QList<Analyzed2DRes*> maps;
    bool anyOutside = false; // not yet in the surfaces
    bool rangePending = false; // the first outside point not yet in the ranges
    qint64 firstX = 0;
    qint64 firstY = 0;
};

// Sums of the powers 0 to 4 of the positions first + k * step, k < count (step >= 1), as doubles:
// exact while the sums of the same powers added one position at a time would be (integers below
// 2^53), otherwise from the closed form.
void rasterPowerSums(qint64 first, qint64 step, qint64 count, double sums[5]);
