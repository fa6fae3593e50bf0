// Result-map hot paths beside their physical limits, measured in the same run:
// recording and rendering a 2048 x 2048 map against filling the same grid in memory, and the
// text file of a 1024 x 1024 map against writing the same bytes with one plain write.
// Then the walks over a map's area when the area reaches far past the image (a selection of
// -20000 to 20000, a view window zoomed out to the whole int range) against the image's own
// area, with the same values at the points on the image: deglitch, NES (deglitch2, copy, render)
// and the exports as analysed, whose files list every point of the area. The debug lines and
// warnings are written as the application writes them (run with stderr sent elsewhere).

#include "analyzed2dres.h"
#include "colormapping.h"
#include "colortables.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

namespace
{

ColorMapping& bar()
{
    static ColorMapping mapping;
    static const bool ready = [] {
        initColorTables();
        theColorBar = &mapping;
        return true;
    }();
    (void)ready;
    return mapping;
}

std::unique_ptr<Analyzed2DRes> newMap(int n)
{
    auto m = std::make_unique<Analyzed2DRes>(QStringLiteral("bench"));
    AnalyzeCond a;
    a.set(n, n, 0, 0, QRectF(0, 0, n, n), -1, -1);
    m->setAnalyzeCond(a);
    return m;
}

void fillMap(Analyzed2DRes& m, int n)
{
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            m.setData(x, y, 0, 0, (x ^ y) * 0.001 + y);
}

constexpr int RenderSize = 2048;
constexpr int TextSize = 1024;

// Bytes of the value grid: what setData writes and genImg reads.
void setGridBytes(benchmark::State& state, int n)
{
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n) * n * sizeof(double));
}

void BM_SetDataAndGenImg(benchmark::State& state)
{
    bar();
    auto m = newMap(RenderSize);
    for (auto _ : state) {
        fillMap(*m, RenderSize);
        m->genImg();
        benchmark::DoNotOptimize(m->img());
    }
    setGridBytes(state, RenderSize);
}
BENCHMARK(BM_SetDataAndGenImg)->Unit(benchmark::kMillisecond);

void BM_SetDataOnly(benchmark::State& state)
{
    bar();
    auto m = newMap(RenderSize);
    for (auto _ : state) {
        fillMap(*m, RenderSize);
        benchmark::DoNotOptimize(m->values.get());
    }
    setGridBytes(state, RenderSize);
}
BENCHMARK(BM_SetDataOnly)->Unit(benchmark::kMillisecond);

void BM_GenImgOnly(benchmark::State& state)
{
    bar();
    auto m = newMap(RenderSize);
    fillMap(*m, RenderSize);
    for (auto _ : state) {
        m->genImg();
        benchmark::DoNotOptimize(m->img());
    }
    setGridBytes(state, RenderSize);
}
BENCHMARK(BM_GenImgOnly)->Unit(benchmark::kMillisecond);

// Limit: writing the same grid of doubles straight into memory.
void BM_GridFillLimit(benchmark::State& state)
{
    std::vector<double> grid(static_cast<size_t>(RenderSize) * RenderSize);
    double v = 0.0;
    for (auto _ : state) {
        std::fill(grid.begin(), grid.end(), v += 1.0);
        benchmark::DoNotOptimize(grid.data());
        benchmark::ClobberMemory();
    }
    setGridBytes(state, RenderSize);
}
BENCHMARK(BM_GridFillLimit)->Unit(benchmark::kMillisecond);

struct TextFixture {
    QTemporaryDir dir;
    std::unique_ptr<Analyzed2DRes> map = newMap(TextSize);
    QString path = dir.filePath(QStringLiteral("map.dat"));
    qint64 fileBytes = 0;

    TextFixture()
    {
        bar();
        fillMap(*map, TextSize);
        map->saveAsText(QFileInfo(path), true, true, true);
        fileBytes = QFileInfo(path).size();
    }
};

TextFixture& textFixture()
{
    static TextFixture f;
    return f;
}

void BM_SaveAsText(benchmark::State& state)
{
    TextFixture& f = textFixture();
    for (auto _ : state) {
        const QString written = f.map->saveAsText(QFileInfo(f.path), true, true, true);
        if (written.isEmpty())
            state.SkipWithError("saveAsText failed");
    }
    state.SetBytesProcessed(state.iterations() * f.fileBytes);
}
BENCHMARK(BM_SaveAsText)->Unit(benchmark::kMillisecond);

// Limit: the same number of bytes written to the same directory with one plain write.
void BM_PlainWriteLimit(benchmark::State& state)
{
    TextFixture& f = textFixture();
    QFile src(f.path);
    if (!src.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no text file");
        return;
    }
    const QByteArray bytes = src.readAll();
    const QString path = f.dir.filePath(QStringLiteral("plain.dat"));
    for (auto _ : state) {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            state.SkipWithError("plain write failed");
        out.close();
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_PlainWriteLimit)->Unit(benchmark::kMillisecond);

constexpr int FarImage = 256;

enum AreaKind {
    OwnArea, // the image's own area
    FarArea, // -20000 to 20000 on both axes: 1.6e9 points, 65536 of them on the image
    NearFarArea, // -1000 to 1000: 4e6 points, for the exports, whose files list them all
    IntRangeArea, // the whole int range: 2^64 points
};

QRectF areaRect(int kind)
{
    switch (kind) {
    case FarArea:
        return QRectF(-20000, -20000, 40000, 40000);
    case NearFarArea:
        return QRectF(-1000, -1000, 2000, 2000);
    case IntRangeArea:
        return QRectF(INT_MIN, INT_MIN, 4294967295.0, 4294967295.0);
    default:
        return QRectF(0, 0, FarImage, FarImage);
    }
}

// The points on the image hold smooth values with a spike every 97th, as a calibration leaves them.
std::unique_ptr<Analyzed2DRes> mapOver(int kind)
{
    bar();
    auto m = std::make_unique<Analyzed2DRes>(QStringLiteral("bench"));
    AnalyzeCond a;
    a.set(FarImage, FarImage, 0, 0, areaRect(kind), -1, -1);
    m->setAnalyzeCond(a);
    int i = 0;
    for (int y = 0; y < FarImage; ++y)
        for (int x = 0; x < FarImage; ++x, ++i)
            m->setData(x, y, 0, 0, i % 97 == 0 ? 80.0 : 0.01 * x - 0.02 * y);
    return m;
}

void BM_DeglitchArea(benchmark::State& state)
{
    auto m = mapOver(int(state.range(0)));
    for (auto _ : state) {
        m->deglitch();
        benchmark::DoNotOptimize(m->procValues.get());
    }
}
BENCHMARK(BM_DeglitchArea)
    ->ArgName("area")
    ->Arg(OwnArea)
    ->Arg(FarArea)
    ->Arg(IntRangeArea)
    ->Unit(benchmark::kMillisecond);

// NES: deglitch2 at 40 eV, the processed values into the map, the image rendered.
void BM_NormalizeEShiftArea(benchmark::State& state)
{
    auto m = mapOver(int(state.range(0)));
    for (auto _ : state) {
        m->deglitch2(40);
        m->copyProc2Data();
        m->genImg();
        benchmark::DoNotOptimize(m->img());
    }
}
BENCHMARK(BM_NormalizeEShiftArea)
    ->ArgName("area")
    ->Arg(OwnArea)
    ->Arg(FarArea)
    ->Arg(IntRangeArea)
    ->Unit(benchmark::kMillisecond);

void BM_TiffAsAnalyzedArea(benchmark::State& state)
{
    auto m = mapOver(int(state.range(0)));
    for (auto _ : state) {
        std::unique_ptr<quint16[]> samples(m->tiffDataForSave(false, 0, 0, true));
        benchmark::DoNotOptimize(samples.get());
    }
    state.counters["samples"] = m->sampleCount;
}
BENCHMARK(BM_TiffAsAnalyzedArea)
    ->ArgName("area")
    ->Arg(OwnArea)
    ->Arg(NearFarArea)
    ->Arg(IntRangeArea)
    ->Unit(benchmark::kMillisecond);

void BM_SaveAsTextArea(benchmark::State& state)
{
    auto m = mapOver(int(state.range(0)));
    QTemporaryDir dir;
    const QFileInfo fi(dir.filePath(QStringLiteral("map.dat")));
    for (auto _ : state)
        benchmark::DoNotOptimize(m->saveAsText(fi, true, true, true));
    state.counters["bytes"] = double(QFileInfo(fi.filePath()).size());
}
BENCHMARK(BM_SaveAsTextArea)
    ->ArgName("area")
    ->Arg(OwnArea)
    ->Arg(NearFarArea)
    ->Arg(IntRangeArea)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
