/*
 * Ties the statistics window to the body and its image display. The Statistics button both runs
 * the body's showStatistics and shows the window, mouse moves over the image go to the window, and
 * a range chosen there is sent to the body. drawRange marks the points of the current result map
 * whose values fall in that range. The selected range and the Stats window are state shared by
 * these steps.
 */
#include "mapstatistics.h"

#include "analyzer.h"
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
    Analyzer* a = body.analyzer.get();
    Analyzed2DRes* map = a ? a->currentResMap() : nullptr;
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

void MapStatistics::drawRange(
    QPainter* p, const std::function<QRect(double, double, double, double)>& toScreen)
{
    // Nothing is drawn while no range is on or the window's over-image option is off.
    if (!range.on || !stats.showOverImage())
        return;
    p->setPen(QColor(255, 200, 200));
    Analyzer* a = body.analyzer.get();
    const Analyzed2DRes* map = a ? a->currentResMap() : nullptr;
    if (!map)
        return;
    AnalyzeCond area;
    body.fillAnalyzeCond(area);
    // Each point's box reaches its half widths to each side: with halfX 2, a point at x 10 gets a
    // rectangle from 8, 4 wide.
    const double hx = area.halfX;
    const double hy = area.halfY;
    forEachPointInRange(*map, area, range.lower, range.upper,
        [&](int x, int y) { p->drawRect(toScreen(x - hx, y - hy, 2 * hx, 2 * hy)); });
}
