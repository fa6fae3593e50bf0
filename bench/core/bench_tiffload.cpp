// Loading a stack of detector images beside its physical limit, measured in the same run:
// 200 16-bit 1024 x 1024 TIFF files written by TiffWriter, loaded into TiffData (samples,
// range and display image), against reading the same files' bytes into memory. Box sums
// (sumAround) per second at the half-widths the spectra use.

#include "colormapping.h"
#include "colortables.h"
#include "tiffdata.h"
#include "tiffwriter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int StackSize = 200;
constexpr int Side = 1024;

struct Stack {
    QTemporaryDir dir;
    QStringList files;
    qint64 bytes = 0;
};

const Stack& stack()
{
    static const std::unique_ptr<Stack> s = [] {
        initColorTables();
        static ColorMapping mapping;
        theColorBar = &mapping;
        auto st = std::make_unique<Stack>();
        std::vector<quint16> samples(size_t(Side) * Side);
        for (int i = 0; i < StackSize; ++i) {
            for (size_t k = 0; k < samples.size(); ++k)
                samples[k] = quint16(1000 + (k * 2654435761u + i * 40503u) % 20000);
            const QString f = st->dir.filePath(QStringLiteral("img%1.tif").arg(i, 3, 10, QLatin1Char('0')));
            TiffWriter().write(f, Side, Side, samples.data());
            st->files << f;
            st->bytes += QFileInfo(f).size();
        }
        return st;
    }();
    return *s;
}

// The limit: every byte of every file of the stack that BM_LoadTiffStack loads, read into
// memory once per iteration; a short read would make the limit look faster than it is.
void BM_ReadBytes(benchmark::State& state)
{
    const Stack& s = stack();
    std::vector<char> buf(size_t(Side) * Side * 2 + 4096);
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& f : s.files) {
            QFile file(f);
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("cannot open");
            qint64 n = 0;
            while ((n = file.read(buf.data(), qint64(buf.size()))) > 0) {
                total += n;
                benchmark::DoNotOptimize(buf.data());
                benchmark::ClobberMemory();
            }
        }
        if (total != s.bytes)
            state.SkipWithError("read fewer bytes than the files hold");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LoadTiffStack(benchmark::State& state)
{
    const Stack& s = stack();
    for (auto _ : state) {
        for (const QString& f : s.files) {
            TiffData t;
            if (!t.load(f, nullptr))
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(t.image.get());
        }
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_LoadTiffStack)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SumAround(benchmark::State& state)
{
    static TiffData* image = [] {
        auto* t = new TiffData;
        t->load(stack().files.first(), nullptr);
        return t;
    }();
    const int half = int(state.range(0));
    int x = 0, y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(image->sumAround(x, y, half, half));
        x = (x + 37) % Side;
        y = (y + 11) % Side;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SumAround)->Arg(0)->Arg(2)->Arg(10);

} // namespace

BENCHMARK_MAIN();
