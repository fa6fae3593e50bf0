#pragma once
// The correlation of element ratios with standard ratios: the cosine of the angle between the
// two vectors, for one spectrum and for every point of a 2D run's ratio maps. No widgets.

#include "analyzecond.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Analyzed2DRes;

// ds / sqrt(dd·ss) over the n pairs (d[i], s[i]); none when dd or ss is not above 0 (all zero,
// or a not-a-number entry). Sums and their product that would overflow or underflow are scaled
// first, so finite vectors of any magnitude give their cosine; infinite entries give what the
// formula gives.
std::optional<double> cosineCorrelation(const double* d, const double* s, int n);

// The style sheet of the correlation field: above the threshold or not.
QString correlationStyleSheet(bool above);

// The progress of a walk at row y of rows y0 .. y1, in per cent as "%5.2f"; an area without
// height (y1 == y0) gives 0.00.
QString progressText(int y, int y0, int y1);

// One used element row: its ratio map and its standard ratio.
struct CorrelationRow {
    const Analyzed2DRes* ratioMap = nullptr;
    double stdRatio = 0;
};

// Walks area from its first point; at the first point of every row reports progressText. When
// element rows exist (anyRows) every point gets, in both maps, the correlation of the used rows'
// ratio-map cells (0 outside a map's grid) with their standard ratios, 0 where none is defined;
// in corTh 0 where the correlation lies below th. Each point is written once, with the area's
// half-widths; the maps keep their own grids, ranges and surface sums. Points whose blocks reach
// no grid all get 0 and write no cell: they are not visited (nor are rows holding only such
// points, which report no progress), and enter the ranges and surfaces as setData would.
void fillCorrelationMaps(const AnalyzeCond& area, const QList<CorrelationRow>& used, bool anyRows, double th,
    Analyzed2DRes& cor, Analyzed2DRes& corTh, const std::function<void(const QString&)>& progress);
