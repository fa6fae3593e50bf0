// Spectra per second for the edge analysis and the shift search on realistic 400-point K-edge
// scans, with one plain pass over the same points as the floor that any analysis pays.
#include "xafsspectrum.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr int PointsPerSpectrum = 400;
constexpr int PoolSize = 256; // distinct spectra, cycled so no branch pattern is learnt

// A Cu K-edge transmission scan: coarse pre-edge, fine edge, coarser EXAFS region; falling
// pre-edge background, an arctangent edge with a white line, damped EXAFS wiggles and noise.
Spectrum kEdgeScan(std::mt19937& rng)
{
    std::normal_distribution<double> noise(0, 0.003);
    std::uniform_real_distribution<double> jitter(-2, 2);
    std::uniform_real_distribution<double> scale(0.6, 1.4);
    const double e0 = 8984 + jitter(rng);
    const double jump = scale(rng);
    const double background = 0.8 * scale(rng);
    Spectrum s;
    // 100 points 8780..8960 (1.8 eV), 150 points 8960..9020 (0.4 eV), 150 points 9020..9400.
    for (int k = 0; k < PointsPerSpectrum; k++) {
        double e;
        if (k < 100)
            e = 8780 + 1.8 * k;
        else if (k < 250)
            e = 8960 + 0.4 * (k - 100);
        else
            e = 9020 + (380.0 / 150) * (k - 250);
        const double l = 12398.424360387684 / e;
        const double pre = background * (0.2 + 0.05 * l * l * l);
        const double edge = 0.5 + std::atan((e - e0) / 1.5) / M_PI;
        const double whiteLine = 0.3 * std::exp(-0.5 * std::pow((e - e0 - 8) / 4, 2));
        const double kk = e > e0 ? std::sqrt(0.2625 * (e - e0)) : 0;
        const double exafs = 0.1 * std::sin(2 * 2.5 * kk + 0.4) * std::exp(-2 * 0.005 * kk * kk);
        s.append(e, pre + jump * (edge * (1 + exafs) + whiteLine) + noise(rng));
    }
    return s;
}

std::vector<Spectrum> rawPool()
{
    std::mt19937 rng(20240301);
    std::vector<Spectrum> pool;
    for (int i = 0; i < PoolSize; i++)
        pool.push_back(kEdgeScan(rng));
    return pool;
}

std::vector<XafsSpectrum> analysedPool(int fitType)
{
    std::vector<XafsSpectrum> pool;
    for (const Spectrum& raw : rawPool())
        pool.emplace_back(raw, QStringLiteral("bench"), fitType, 0, SuggestElm());
    return pool;
}

// The physical floor: one read of every point, the least any analysis of a spectrum costs.
void BM_OnePassOverPoints(benchmark::State& state)
{
    const std::vector<Spectrum> pool = rawPool();
    size_t i = 0;
    for (auto _ : state) {
        const Spectrum& s = pool[i++ % pool.size()];
        double sum = 0;
        for (const QPointF& p : s.points)
            sum += p.y();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OnePassOverPoints);

// Re-analysis of spectra that already hold their buffers (the reference rows, the worker's
// copy after its first spectrum).
void BM_Analyze(benchmark::State& state)
{
    const int fitType = int(state.range(0));
    std::vector<XafsSpectrum> pool = analysedPool(fitType);
    size_t i = 0;
    for (auto _ : state) {
        XafsSpectrum& s = pool[i++ % pool.size()];
        s.analyze(fitType);
        benchmark::DoNotOptimize(s.midx);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(fitType == 1 ? "straight lines" : "Victoreen");
}
BENCHMARK(BM_Analyze)->Arg(1)->Arg(0);

// The per-point path of a map: a fresh spectrum built from raw sums and analysed at once.
void BM_BuildAndAnalyze(benchmark::State& state)
{
    const std::vector<Spectrum> pool = rawPool();
    const SuggestElm sElm;
    const QString name = QStringLiteral("point");
    size_t i = 0;
    for (auto _ : state) {
        const XafsSpectrum s(pool[i++ % pool.size()], name, 1, 0, sElm);
        benchmark::DoNotOptimize(s.midx);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildAndAnalyze);

// Edge shift against a standard: ±10 eV by 1, then 0.1, then 0.01 (62 correlations).
void BM_SeekShift(benchmark::State& state)
{
    const std::vector<XafsSpectrum> pool = analysedPool(1);
    const XafsSpectrum& ref = pool[0];
    size_t i = 1;
    for (auto _ : state) {
        const double shift = pool[i++ % pool.size()].seekShift(ref, 10, 1, 0.01);
        benchmark::DoNotOptimize(shift);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SeekShift);
} // namespace

BENCHMARK_MAIN();
