#pragma once
// The arithmetic of the statistics window: the statistics and the histogram of a result map over
// the points of an analysis area, the value range chosen on the histogram with the statistics of
// the bins inside it, and the bin and tick positions the drawing needs. No widgets.
//
// A calculation runs only when its inputs differ from those of the last one (the map, the
// revision of its values, the area, the bin count, or the limits moved since), and that is
// decided before any value is read: the main window asks for one at every repaint, and every
// calculation ends in a repaint request of the main window.
//
// An area may reach far beyond its map (a selection or a view window zoomed out to the ends of
// the int range); its points off the map all have the value 0, so they are counted, not
// visited. The work follows the points on the map.

#include "analyzecond.h"
#include "analyzed2dres.h"

#include <QList>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

class StatsCalc final
{
public:
    // Bin counts above this are lowered to it, with a warning: one bar per bin on a window a
    // few hundred pixels wide, so more only cost memory and drawing time.
    static constexpr int MaxBins = 10000;
    static constexpr int DefaultBins = 100;

    QPointer<Analyzed2DRes> statMap; // the map of the last calculation; not owned
    AnalyzeCond statArea;
    int binCount = DefaultBins; // at least 1
    double binWidth = 1.0 / DefaultBins;
    // Counts of points: an area over the whole int range holds (2^32 - 1)^2 of them at most, which
    // 64 unsigned bits hold exactly.
    QList<quint64> binCounts = QList<quint64>(DefaultBins, 0); // binCount entries
    quint64 maxCount = 1;
    quint64 pointCount = 0;
    double valMin = 0;
    double valMax = 0;
    double valMean = 0;
    double valVariance = 0; // never negative
    double valSigma = 0;
    double limitLow = 1e300;
    double limitHigh = -1e300;
    quint64 selCount = 0;
    double selLower = 0;
    double selUpper = 0;
    double selMean = 0;
    double selVariance = 0; // never negative
    double selSigma = 0;

    // Statistics, histogram and range statistics of map over area with `bins` bins (lowered to
    // MaxBins with a warning, at least 1). False, and nothing changed, for a null map or when
    // nothing changed since the last calculation.
    bool calcStats(Analyzed2DRes* map, const AnalyzeCond& area, int bins);
    // Statistics of the bins whose lower edge lies within the limits.
    void calcRangeStats();

    // The bin of value v: floor((v - valMin) / width), clamped to 0 .. binCount - 1; bin 0 for a
    // width of 0 and for results that are not numbers. -1 for a v that is not a number.
    int binOf(double v, double width) const;
    int binOf(double v) const { return binOf(v, binWidth); }
    // Ticks every this many bins: a tenth of the bins, at least 1.
    int tickStep() const { return std::max(1, binCount / 10); }
    // The width a bar stands for in the drawing: binWidth when positive, else 1.
    double drawWidth() const { return binWidth > 0 ? binWidth : 1.0; }
    // The x range of the drawing: valMin to valMax, or binCount drawn widths from valMin when the
    // values have no spread.
    double drawMax() const { return valMax > valMin ? valMax : valMin + binCount * drawWidth(); }
    // The count of the bin under x as a share of the tallest, as an integer quotient; 0 without
    // counts.
    int countRatioAt(double x) const;
    // The limit to drag: the upper one when both lie within `reach` pixels of the pointer, none
    // (null) when neither does. pixelOf maps a value to a pixel column.
    template <typename PixelOf> double* limitNear(double pointerX, double reach, PixelOf pixelOf)
    {
        double* grabbed = nullptr;
        if (std::abs(pixelOf(limitLow) - pointerX) < reach)
            grabbed = &limitLow;
        if (std::abs(pixelOf(limitHigh) - pointerX) < reach)
            grabbed = &limitHigh;
        return grabbed;
    }
    // A drag ended: the limits in rising order.
    void orderLimits();

private:
    // What the last calculation was made from.
    struct Inputs {
        const Analyzed2DRes* map = nullptr;
        quint64 revision = 0;
        AnalyzeCond area;
        int bins = 0;
        double limitLow = 0;
        double limitHigh = 0;
        bool valid = false;
    };
    Inputs last;
};

// The value of map at point (x, y): its value grid when the point lies inside it, else 0.
double statsValueAt(const Analyzed2DRes& map, int x, int y);
// The same at a position given in image coordinates, truncated toward zero; 0 for positions
// that are not numbers or lie beyond the int range.
double statsValueAtReal(const Analyzed2DRes& map, double x, double y);
// The Bins text as a bin count: a base-10 integer above 0, else 100.
int statsBinsOf(const QString& text);
// Whether two areas describe the same walk from the same first point.
bool sameArea(const AnalyzeCond& a, const AnalyzeCond& b);

// The value range the main window outlines on its image view, as the statistics window last
// reported it.
struct StatsRange {
    bool on = false; // set by the first report, never cleared
    double lower = 0;
    double upper = 1;
    bool shown = false; // Show Over Image, as last reported

    // Takes a report; true when anything the outline depends on changed, so the main window
    // repaints only then (its repaint asks for statistics, which report again).
    bool select(double lo, double up, bool showOverImage);
};

// The points of a raster block: every column at every row.
struct RasterBlock {
    RasterAxis cols;
    RasterAxis rows;
};

// The points a walk of area visits from its current point on, in the walk's order: the rest of
// the current row, then the later rows; all in the first block when the walk starts a row.
std::array<RasterBlock, 2> rasterBlocks(const AnalyzeCond& area);

// One screen axis of the overlay: the pixel of a rectangle's corner for a raster coordinate
// (never decreasing, or never increasing, along the coordinate), and the corner pixels worth
// drawing.
struct ScreenAxis {
    std::function<int(qint64)> corner;
    int lo = 0;
    int hi = 0;
};

// The distinct screen corners, within the axes' ranges, of the points of area whose value in map
// (0 off its grid) lies within lower .. upper. Points that share a corner share one visit, so a
// raster far denser than the screen costs what the screen holds, plus the points on the map.
void forEachCornerInRange(const Analyzed2DRes& map, const AnalyzeCond& area, double lower, double upper,
    const ScreenAxis& x, const ScreenAxis& y, const std::function<void(int px, int py)>& visit);
