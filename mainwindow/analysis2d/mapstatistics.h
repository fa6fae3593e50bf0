#pragma once
// The statistics window as the main window uses it: the statistics of the analyzer's shown
// map over the analysis area, and the value range the window reports, which the image view
// outlines point by point. A repaint asks for statistics, which are recomputed only when the
// map, its values, the area or the bins changed, and a report repaints only when the outlined
// range changed, so the two never call each other without end.

#include "stats.h"
#include "statscalc.h"

class Analysis2DHost;
class AnalyzeCond;
class AnalyzerPort;
class QPainter;
class StackLoading;

class MapStatistics final
{
public:
    // The shown map comes through port, the area from the view and the I1 stack.
    MapStatistics(Analysis2DHost& host, StackLoading& stacks, AnalyzerPort& port);

    // Construction: the pointer over the image.
    void setupStats();
    void showStatistics();
    // Takes the window's reported range; true when the outline changed and wants a repaint.
    bool selectedRangeInStats();
    // The overlay's outline of the points whose value lies in the reported range, while the
    // window's Show Over Image is checked, through the image view's mapper.
    void drawRange(QPainter* p);

    Stats stats; // a window of its own
    StatsRange range;

private:
    // The analysis area; false, area unchanged, without an I1 image.
    bool fillArea(AnalyzeCond& area);

    Analysis2DHost& host;
    StackLoading& stacks;
    AnalyzerPort& port;
};
