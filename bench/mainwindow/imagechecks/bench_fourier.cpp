// The Fourier analysis over a generated stack of 64 images of 256 x 256 pixels at analysis bin
// 2 (half widths 2, one point per 5 x 5 block). Beside each other in one run: the sums with
// each point's spectrum built and transformed once and added to all 64 sums; the
// per-component loop, which walks the area once per component and transforms every point's
// spectrum again (64 times the transforms); and the floor, every point's raw box-sum spectrum
// built once without any transform. Before timing, the two ways' "Res" lines are checked to
// be identical.
#include "analyzecond.h"
#include "ffthelper.h"
#include "fourieranalysis.h"
#include "tiffdata.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

constexpr int Images = 64;
constexpr int Side = 256;
constexpr int Half = 2;

struct Setup {
    QList<TiffData*> stack;
    AnalyzeCond area;
    qint64 points = 0;

    Setup()
    {
        quint32 seed = 7;
        for (int k = 0; k < Images; ++k) {
            auto* img = new TiffData;
            img->storage = TiffData::StorageRaw16;
            img->width = Side;
            img->height = Side;
            for (int y = 0; y < Side; ++y) {
                auto* row = new quint16[Side];
                for (int x = 0; x < Side; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    row[x] = quint16(1000 + 40 * k + (seed >> 20));
                }
                img->rows.append(row);
            }
            stack.append(img);
        }
        area.set(Side, Side, Half, Half, QRectF(0, 0, Side, Side), -1, -1);
        points = area.pointsPerRow() * area.rowCount();
    }
    ~Setup() { deleteTiffDataList(stack); }
    Setup(const Setup&) = delete;
    Setup& operator=(const Setup&) = delete;
};

std::unique_ptr<Setup> theSetup;

Setup& setup()
{
    if (!theSetup)
        theSetup = std::make_unique<Setup>();
    return *theSetup;
}

using SumsFunction = std::vector<FourierSums> (*)(const QList<TiffData*>&, const AnalyzeCond&, FFTHelper&);

void BM_Fourier(benchmark::State& state, SumsFunction sums)
{
    Setup& s = setup();
    FFTHelper fft;
    for (auto _ : state)
        benchmark::DoNotOptimize(sums(s.stack, s.area, fft));
    state.SetItemsProcessed(state.iterations() * s.points);
}

// The floor: every point's raw spectrum built once, nothing transformed or summed.
void BM_RawSpectraOnce(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state) {
        AnalyzeCond a = s.area;
        a.rewind();
        do {
            benchmark::DoNotOptimize(rawBoxSums(s.stack, a.curX, a.curY, a.halfX, a.halfY, a.w, a.h));
        } while (a.next());
    }
    state.SetItemsProcessed(state.iterations() * s.points);
}

BENCHMARK(BM_RawSpectraOnce)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Fourier, EachPointOnce, &fourierSums)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Fourier, PerComponent, &fourierSumsPerComponent)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    {
        Setup& s = setup();
        FFTHelper fft;
        const QStringList once = fourierResLines(fourierSums(s.stack, s.area, fft));
        const QStringList perComponent = fourierResLines(fourierSumsPerComponent(s.stack, s.area, fft));
        if (once != perComponent || once.size() != Images) {
            std::fprintf(stderr, "The two ways' Res lines differ\n");
            return EXIT_FAILURE;
        }
        std::printf("%d identical Res lines over %lld points; first: %s\n", int(once.size()),
            static_cast<long long>(s.points), qPrintable(once.first()));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSetup.reset();
    return 0;
}
