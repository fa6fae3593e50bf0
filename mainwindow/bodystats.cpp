// The main window's statistics and sum-up slots and construction steps.

#include "body.h"

#include "analyzer.h"
#include "mainwindowlog.h"
#include "mapstatistics.h"
#include "sumup.h"
#include "sumupctrl.h"

// The panel lives in the analyzer window, which owns it from here on.
void Body::setupSumUp()
{
    sumUpPanel = new SumUpCtrl;
    analyzer->setSumUpPanel(sumUpPanel);
    connect(analyzer.get(), &Analyzer::askSumUp, this, &Body::doSumUp);
}

void Body::setupStats()
{
    statistics = std::make_unique<MapStatistics>(*this, *stackLoading, analyzerPort);
    connect(ShowStatistics, &QPushButton::clicked, this, &Body::showStatistics);
    connect(ShowStatistics, &QPushButton::clicked, &statistics->stats, &QWidget::show);
    connect(&statistics->stats, &Stats::rangeSelected, this, &Body::selectedRangeInStats);
    statistics->setupStats();
}

void Body::showStatistics()
{
    statistics->showStatistics();
}

void Body::selectedRangeInStats()
{
    if (!statistics->selectedRangeInStats())
        return;
    update();
    dispA->update();
}

// The sum over the current area, into the analyzer's sum map and "sumUpImg.png". Without an
// I1 image the area keeps its default and the map is re-created empty.
void Body::doSumUp()
{
    if (!sumUpPanel)
        return;
    AnalyzeCond area;
    fillAnalyzeCond(area);
    Analyzed2DRes* map = analyzerPort.sumUpMap();
    if (!map)
        return;
    sumUpMap(i1Imgs, sumUpPanel->ranges(), area, *map);
    saveSumUpImage(*map, sumUpImageName());
}
