// The recalculation of the correlation maps (recalcCorMap) over a 1024 x 1024 area at bin 0 with
// five used element rows, in points per second. Beside it, in the same run: the same values
// written into the two maps with setData alone, which the recalculation cannot avoid; a plain
// read of the five ratio maps; the walk with its reads and writes without the two images; and
// the two images alone. The
// recalculation runs on the GUI thread at every change of the threshold or of the standard
// ratios and blocks the window meanwhile.
#include "analyzer.h"
#include "correlation.h"
#include "elemctrl.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int Side = 1024;
constexpr qint64 Points = qint64(Side) * Side;

struct Setup {
    Analyzer a;
    AnalyzeCond area;
    std::vector<double> cor; // the correlation of every point, row-major

    Setup()
    {
        a.setTargetElements(QStringLiteral("Cr Mn Fe Co Ni"));
        area.set(Side, Side, 0, 0, QRectF(0, 0, Side, Side), -1, -1);
        quint32 seed = 2024;
        const auto rnd = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) / double(1 << 24);
        };
        for (ElemCtrl* row : std::as_const(a.elemRows)) {
            Analyzed2DRes& ratios = row->maps[ElemMapRatio];
            ratios.setAnalyzeCond(area);
            for (int y = 0; y < Side; y++)
                for (int x = 0; x < Side; x++)
                    ratios.setData(x, y, 0, 0, 0.5 + rnd());
            row->stdRatio = 0.5 + rnd();
        }
        a.elemsCorMap.setAnalyzeCond(area);
        a.elemsCorThMap.setAnalyzeCond(area);
        a.recalcCorMap();
        cor.assign(a.elemsCorMap.values.get(), a.elemsCorMap.values.get() + Points);
    }

    QList<CorrelationRow> usedRows() const
    {
        QList<CorrelationRow> used;
        for (const ElemCtrl* row : a.elemRows)
            used.append({ &row->maps[ElemMapRatio], row->stdRatio });
        return used;
    }
};

std::unique_ptr<Setup> theSetup;

Setup& setup()
{
    if (!theSetup)
        theSetup = std::make_unique<Setup>();
    return *theSetup;
}

void BM_RecalcCorMap(benchmark::State& state)
{
    Analyzer& a = setup().a;
    for (auto _ : state)
        a.recalcCorMap();
    state.SetItemsProcessed(state.iterations() * Points);
}

// The writes alone: the same values into the same two maps, point by point.
void BM_SetDataAlone(benchmark::State& state)
{
    Setup& s = setup();
    Analyzed2DRes& cor = s.a.elemsCorMap;
    Analyzed2DRes& corTh = s.a.elemsCorThMap;
    const double th = s.a.corTh;
    for (auto _ : state) {
        const double* c = s.cor.data();
        for (int y = 0; y < Side; y++) {
            for (int x = 0; x < Side; x++, c++) {
                cor.setData(x, y, 0, 0, *c);
                corTh.setData(x, y, 0, 0, *c < th ? 0.0 : *c);
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * Points);
}

// The recalculation without its two images: walk, reads of the five ratio maps, the cosine, the
// writes and the progress texts.
void BM_WalkAndWrites(benchmark::State& state)
{
    Setup& s = setup();
    const QList<CorrelationRow> used = s.usedRows();
    for (auto _ : state) {
        fillCorrelationMaps(s.a.elemsCorMap.area, used, true, s.a.corTh, s.a.elemsCorMap, s.a.elemsCorThMap,
            [&s](const QString& t) { s.a.Progress->setText(t); });
    }
    state.SetItemsProcessed(state.iterations() * Points);
}

// The memory floor of the reads: the five ratio maps summed, nothing written.
void BM_ReadRatioMaps(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        double sum = 0;
        for (const ElemCtrl* row : std::as_const(s.a.elemRows)) {
            const double* v = row->maps[ElemMapRatio].values.get();
            for (qint64 i = 0; i < Points; i++)
                sum += v[i];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * Points);
}

void BM_TwoImages(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        s.a.elemsCorMap.genImg();
        s.a.elemsCorThMap.genImg();
    }
    state.SetItemsProcessed(state.iterations() * Points);
}

BENCHMARK(BM_SetDataAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadRatioMaps)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WalkAndWrites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoImages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecalcCorMap)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSetup.reset();
    return 0;
}
