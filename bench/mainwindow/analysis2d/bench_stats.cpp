// A repaint of the image view of a shown offscreen main window over a stack of 512 x 512 images,
// whose analyzer shows a 512 x 512 result map: the overlay and the statistics of the map that
// every repaint asks for. Each repaint of the "recalculated" runs changes the bin count, so the
// statistics are computed anew; the "unchanged" run repaints with nothing changed. The area is
// the map's own, a selection of the whole int range, or the view window zoomed out by a number
// of wheel steps (1.1 each) with nothing selected. The "outline" runs also outline the points
// of a value range holding 0 (Show Over Image). Counter "points": the statistics' point count.

#include "analyzed2dres.h"
#include "analyzer.h"
#include "body.h"
#include "imgdispa.h"
#include "mapstatistics.h"
#include "tiffdata.h"
#include "windowbench.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <memory>

namespace
{

constexpr int Side = 512;
constexpr int StackSize = 4;

TiffData* rampImage(int seed)
{
    return rawImage16(Side, Side, 1000, 5999,
        [seed](int x, int y) { return quint16(1000 + (x * 7 + y * 13 + seed * 101) % 5000); });
}

// A shown window over the stack whose analyzer shows the map, nothing selected.
std::unique_ptr<Body> shownWindow()
{
    auto b = std::make_unique<Body>();
    for (int i = 0; i < StackSize; ++i)
        b->loadedI1(rampImage(i), i, StackSize);
    b->finishedLoadI1Files();
    b->aHWidth_->setText(QStringLiteral("0"));
    b->aVWidth_->setText(QStringLiteral("0"));
    Analyzed2DRes* map = b->analyzer->currentResMap();
    AnalyzeCond whole;
    whole.set(Side, Side, 0, 0, QRectF(0, 0, Side, Side), -1, -1);
    map->setAnalyzeCond(whole);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            map->setData(x, y, 0, 0, std::sin(x * 0.05) * std::cos(y * 0.03) * 100);
    b->resize(1200, 900);
    b->show();
    QApplication::processEvents();
    if (!b->dispA->isVisible())
        qFatal("the window was not shown");
    return b;
}

std::unique_ptr<Body> theWindow; // deleted by main while the application still exists

Body& window()
{
    if (!theWindow)
        theWindow = shownWindow();
    return *theWindow;
}

enum Area { MapArea = -1, IntRange = -2 }; // else: wheel steps out, nothing selected

void setArea(Body& b, int area)
{
    ImgDispA* v = b.dispA;
    v->resetImageViewWindow();
    if (area == MapArea) {
        v->selected = true;
        v->selectedArea = QRectF(0, 0, Side, Side);
    } else if (area == IntRange) {
        v->setSelectedArea(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    } else {
        v->selected = false;
        const QRectF w = v->viewW;
        const double f = std::pow(1.1, area);
        v->viewW = QRectF(w.center().x() - w.width() * f / 2, w.center().y() - w.height() * f / 2,
            w.width() * f, w.height() * f);
    }
}

void repaints(benchmark::State& state, bool recalculate, bool outline)
{
    Body& b = window();
    Stats& stats = b.statistics->stats;
    stats.setBins(100);
    stats.setOverImage(outline);
    setArea(b, int(state.range(0)));
    b.dispA->repaint(); // the first calculation, and the range it reports
    if (outline) {
        // A range holding 0, so every point off the map is outlined.
        b.statistics->range.select(-1e300, 1e300, true);
    }
    int k = 0;
    for (auto _ : state) {
        if (recalculate)
            stats.setBins(100 + (++k & 1));
        b.dispA->repaint();
    }
    state.counters["points"] = double(stats.stats().pointCount);
    stats.setOverImage(false);
}

void BM_RepaintUnchanged(benchmark::State& state)
{
    repaints(state, false, false);
}

void BM_RepaintRecalculated(benchmark::State& state)
{
    repaints(state, true, false);
}

void BM_RepaintOutline(benchmark::State& state)
{
    repaints(state, false, true);
}

void areas(benchmark::internal::Benchmark* b)
{
    for (int a : { int(MapArea), int(IntRange), 0, 20, 30, 40, 80, 100, 200 })
        b->Arg(a);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RepaintUnchanged)->Apply(areas);
BENCHMARK(BM_RepaintRecalculated)->Apply(areas);
BENCHMARK(BM_RepaintOutline)->Apply(areas);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv, nullptr, [] { theWindow.reset(); });
}
