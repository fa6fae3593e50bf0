/*
 * Links the statistics window to the main window. Pointer moves over the image go to the window.
 * The statistics and the range outline both use the analyzer's current map and an area rastered
 * again from the view and the I1 stack at each call.
 */
#include "mapstatistics.h"

#include "analysis2dhost.h"
#include "analyzerport.h"
#include "imgdispa.h"
#include "spectrumatcursor.h"
#include "stackloading.h"
#include "viewraster.h"

#include <QPainter>

MapStatistics::MapStatistics(Analysis2DHost& host, StackLoading& stacks, AnalyzerPort& port)
    : host(host)
    , stacks(stacks)
    , port(port)
{
}

void MapStatistics::setupStats()
{
    QObject::connect(host.imageView(), &ImgDispA::mouseMoved, &stats, &Stats::pointedAt);
    range = StatsRange();
}

bool MapStatistics::fillArea(AnalyzeCond& area)
{
    const SpectrumAtCursor& spectra = host.spectrumAtCursor();
    return viewRaster(stacks.i1Images(), *host.imageView(), spectra.aHWidth(), spectra.aVWidth(), area);
}

void MapStatistics::showStatistics()
{
    Analyzed2DRes* map = port.currentResMap();
    if (!map)
        return;
    // Without an I1 image the area stays the default single point (0, 0).
    AnalyzeCond area;
    fillArea(area);
    stats.calcStats(map, area);
}

bool MapStatistics::selectedRangeInStats()
{
    // Stores the bounds and the Show Over Image state. It reports a change when the range was off,
    // when a bound differs bit for bit, or when the state flipped.
    return range.select(stats.selLower(), stats.selUpper(), stats.showOverImage());
}

void MapStatistics::drawRange(QPainter* p)
{
    if (!range.on || !stats.showOverImage())
        return;
    p->setPen(QColor(255, 200, 200));
    const Analyzed2DRes* map = port.currentResMap();
    if (!map)
        return;
    AnalyzeCond area;
    fillArea(area);
    const ImgDispA* view = host.imageView();
    const ChCoord& c = view->coord;
    const double hx = area.halfX;
    const double hy = area.halfY;
    // One point covers twice its half widths on each axis; the axis bounds below also allow for a
    // negative w or h.
    const int w = toPixel(c.realToScreenDX(2 * hx));
    const int h = toPixel(c.realToScreenDY(2 * hy));
    // Only corners whose rectangle (and its pen) can touch the view are drawn: an area zoomed
    // out far holds many more points than the view has pixels.
    const ScreenAxis xs { [&c, hx](qint64 x) { return toPixel(c.realToScreenX(double(x) - hx)); },
        -2 - std::max(w, 0), view->width() + 1 - std::min(w, 0) };
    const ScreenAxis ys { [&c, hy](qint64 y) { return toPixel(c.realToScreenY(double(y) - hy)); },
        -2 - std::max(h, 0), view->height() + 1 - std::min(h, 0) };
    // Each visit gives the screen corner of points that share one pixel, and each corner gets one
    // rectangle. For example, with w = 4 and a view 100 pixels wide, x corners from -6 to 101 are
    // kept.
    forEachCornerInRange(*map, area, range.lower, range.upper, xs, ys,
        [&](int px, int py) { p->drawRect(QRect(px, py, w, h)); });
}
