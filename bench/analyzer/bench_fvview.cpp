// The feature-value view's update beside its physical limit, measured in the same run: drawing
// and saving both 512 x 512 pictures for 10,000 samples against saving the same two pictures as
// PNG alone. Goal: the update under 3x the two saves. The pictures alone are also measured with
// kernels as wide as the picture and wider, where the kernel's part on the grid bounds the work.

#include "fvmaps.h"
#include "fvview.h"
#include "savefile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{

constexpr int SampleCount = 10000;

// On a shared machine other processes lengthen some repetitions; the minimum shows the cost
// without them.
double least(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

// Three clusters of spots, as a run over a sample of a few phases gives.
FVSamples clusteredSamples()
{
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double centres[3][2] = { { 0.8, 12 }, { 1.1, 18 }, { 0.5, 25 } };
    FVSamples s;
    for (int i = 0; i < SampleCount; i++) {
        const double* c = centres[i % 3];
        const double height = c[0] + 0.05 * noise(gen);
        const double width = c[1] + 1.5 * noise(gen);
        s.add({ height, 8980, 8980 + width });
    }
    return s;
}

struct Fixture {
    FVSamples samples = clusteredSamples();
    std::unique_ptr<FVView> view;

    Fixture()
    {
        view = std::make_unique<FVView>();
        view->samples = &samples;
        view->updateMap();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_UpdateMap(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        f.view->updateMap();
}
BENCHMARK(BM_UpdateMap)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", least);

// The two pictures without saving them, for the kernel half-width given.
void BM_PicturesOnly(benchmark::State& state)
{
    Fixture& f = fixture();
    ChCoord c;
    setFVCoord(c, fvPlotRange(f.samples), 512);
    FVDensityWork work;
    const int halfWidth = int(state.range(0));
    for (auto _ : state) {
        QImage points = fvPointImage(&f.samples, c, 512);
        QImage density = fvDensityImage(&f.samples, c, 512, halfWidth, 0.01, 0.002, work);
        benchmark::DoNotOptimize(points.constBits());
        benchmark::DoNotOptimize(density.constBits());
    }
}
BENCHMARK(BM_PicturesOnly)
    ->Arg(10)
    ->Arg(512)
    ->Arg(1000)
    ->Arg(1 << 30)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", least);

// Limit: saving the same two pictures as PNG, the way the update saves them.
void BM_TwoPngSavesLimit(benchmark::State& state)
{
    Fixture& f = fixture();
    const QImage points = f.view->vMap;
    const QImage density = f.view->vhMap;
    for (auto _ : state) {
        const bool ok = saveFileWhole(QStringLiteral("limitMap.png"),
                            [&](QIODevice& d) { return points.save(&d, "PNG"); })
            && saveFileWhole(
                QStringLiteral("limitHMap.png"), [&](QIODevice& d) { return density.save(&d, "PNG"); });
        if (!ok)
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_TwoPngSavesLimit)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", least);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The view writes into the working directory.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture().view.reset();
    return 0;
}
