// Result-map hot paths beside their physical limits, measured in the same run:
// recording and rendering a 2048 x 2048 map against filling the same grid in memory, and the
// text file of a 1024 x 1024 map against writing the same bytes with one plain write.

#include "analyzed2dres.h"
#include "colormapping.h"
#include "colortables.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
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

} // namespace

BENCHMARK_MAIN();
