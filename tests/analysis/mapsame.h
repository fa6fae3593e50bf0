#pragma once
// Maps filled point by point, the way every walk over an area filled them before it learnt to
// pass over points far from the image, and the comparison of a map with such a fill.

#include "analyzecond.h"

#include <QString>

#include <functional>

class Analyzed2DRes;

// setData of every point of area, in raster order from its first point, with value(x, y) and the
// area's half-widths.
void fillEveryPoint(Analyzed2DRes& map, AnalyzeCond area, const std::function<double(int x, int y)>& value);

// The first difference between two maps in their value grids, their ranges, the points at which
// the ranges' ends were reached and their solved quadratic surfaces, each to the bit; with a
// surfaceTolerance, the surfaces' values over the grid within that part of their largest one.
// Empty when there is none.
QString mapDifference(Analyzed2DRes& got, Analyzed2DRes& expected, double surfaceTolerance = 0);

// The area whose raster holds exactly the points of a whose centre lies in box, with a's steps
// and half-widths; false when there is none.
bool areaOfPointsIn(const AnalyzeCond& a, const CentreBox& box, AnalyzeCond& out);

// The number of points of a whose centre lies in box: what a walk over them steps through.
qint64 pointsIn(const AnalyzeCond& a, const CentreBox& box);
