#include "mapstatistics.h"

#include "body.h"
#include "imgdispa.h"

#include <QPainter>

MapStatistics::MapStatistics(Body& body)
    : body(body)
{
}

void MapStatistics::setupStats()
{
    QObject::connect(body.ShowStatistics, &QPushButton::clicked, &body, &Body::showStatistics);
    QObject::connect(body.ShowStatistics, &QPushButton::clicked, &stats, &QWidget::show);
    QObject::connect(&stats, &Stats::rangeSelected, &body, &Body::selectedRangeInStats);
    QObject::connect(body.dispA, &ImgDispA::mouseMoved, &stats, &Stats::pointedAt);
    range = StatsRange();
}

void MapStatistics::showStatistics()
{
    Analyzed2DRes* map = body.analyzerPort.currentResMap();
    if (!map)
        return;
    // Without an I1 image the area stays the default single point (0, 0).
    AnalyzeCond area;
    body.fillAnalyzeCond(area);
    stats.calcStats(map, area);
}

void MapStatistics::selectedRangeInStats()
{
    if (!range.select(stats.selLower(), stats.selUpper(), stats.showOverImage()))
        return;
    body.update();
    body.dispA->update();
}

void MapStatistics::drawRange(QPainter* p)
{
    if (!range.on || !stats.showOverImage())
        return;
    p->setPen(QColor(255, 200, 200));
    const Analyzed2DRes* map = body.analyzerPort.currentResMap();
    if (!map)
        return;
    AnalyzeCond area;
    body.fillAnalyzeCond(area);
    const ImgDispA* view = body.dispA;
    const ChCoord& c = view->coord;
    const double hx = area.halfX;
    const double hy = area.halfY;
    const int w = toPixel(c.realToScreenDX(2 * hx));
    const int h = toPixel(c.realToScreenDY(2 * hy));
    // Only corners whose rectangle (and its pen) can touch the view are drawn: an area zoomed
    // out far holds many more points than the view has pixels.
    const ScreenAxis xs { [&c, hx](qint64 x) { return toPixel(c.realToScreenX(double(x) - hx)); },
        -2 - std::max(w, 0), view->width() + 1 - std::min(w, 0) };
    const ScreenAxis ys { [&c, hy](qint64 y) { return toPixel(c.realToScreenY(double(y) - hy)); },
        -2 - std::max(h, 0), view->height() + 1 - std::min(h, 0) };
    forEachCornerInRange(*map, area, range.lower, range.upper, xs, ys,
        [&](int px, int py) { p->drawRect(QRect(px, py, w, h)); });
}
