// Loading a stack through the I1 loader thread into an offscreen main window, beside its
// limits measured in the same run: the bytes of the same 100 16-bit 1024 x 1024 TIFF files read
// on one thread, and TiffData::load in a plain loop. The thread's time runs from the panel's
// files-selected signal to the end of the load (ShowLatest off). Last, an I1 and an I0 stack
// of 100 files each loaded at once.

#include "body.h"
#include "colortables.h"
#include "configstore.h"
#include "globals.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "tiffdata.h"
#include "tiffwriter.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int StackSize = 100;
constexpr int Side = 1024;

struct Stack {
    QTemporaryDir dir;
    QStringList files;
    qint64 bytes = 0;
};

std::unique_ptr<Stack> writeStack(int seed)
{
    auto st = std::make_unique<Stack>();
    std::vector<quint16> samples(size_t(Side) * Side);
    for (int i = 0; i < StackSize; ++i) {
        for (size_t k = 0; k < samples.size(); ++k)
            samples[k] = quint16(1000 + (k * 2654435761u + (i + seed) * 40503u) % 20000);
        const QString f = st->dir.filePath(QStringLiteral("img%1.tif").arg(i, 3, 10, QLatin1Char('0')));
        TiffWriter().write(f, Side, Side, samples.data());
        st->files << f;
        st->bytes += QFileInfo(f).size();
    }
    return st;
}

const Stack& i1Stack()
{
    static const std::unique_ptr<Stack> s = writeStack(0);
    return *s;
}

const Stack& i0Stack()
{
    static const std::unique_ptr<Stack> s = writeStack(7);
    return *s;
}

// Made on first use, deleted by main while the application object still exists.
std::unique_ptr<Body> theWindow;

Body& window()
{
    if (!theWindow) {
        theWindow = std::make_unique<Body>();
        theWindow->SelectI1Files->setShowLatest(false);
        theWindow->SelectI0Files->setShowLatest(false);
    }
    return *theWindow;
}

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) * 1e-9;
}

void BM_ReadBytes(benchmark::State& state)
{
    const Stack& s = i1Stack();
    std::vector<char> buf(size_t(Side) * Side * 2 + 4096);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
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
        state.SetIterationTime(seconds(t));
        if (total != s.bytes)
            state.SkipWithError("read fewer bytes than the files hold");
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// The stack is kept until the iteration's time is taken, as the window keeps its images.
void BM_TiffLoadLoop(benchmark::State& state)
{
    const Stack& s = i1Stack();
    QList<TiffData*> imgs;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (const QString& f : s.files) {
            auto* d = new TiffData;
            if (!d->load(f, nullptr))
                state.SkipWithError("load failed");
            imgs.append(d);
        }
        state.SetIterationTime(seconds(t));
        deleteTiffDataList(imgs);
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_TiffLoadLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// Runs the event loop until n loads have completed.
void waitForLoads(Body& body, int n)
{
    QEventLoop loop;
    int left = n;
    const QMetaObject::Connection c = QObject::connect(&body, &Body::finishBatchExec, &loop, [&] {
        if (--left == 0)
            loop.quit(); // leaves after the end-of-load handler that follows this signal
    });
    loop.exec();
    QObject::disconnect(c);
}

void BM_LoadThroughI1Thread(benchmark::State& state)
{
    const Stack& s = i1Stack();
    Body& body = window();
    for (auto _ : state) {
        body.clearI1Files();
        QElapsedTimer t;
        t.start();
        emit body.SelectI1Files->filesSelected(s.files, true);
        waitForLoads(body, 1);
        state.SetIterationTime(seconds(t));
        if (body.i1Imgs.size() != StackSize || body.imgW != Side)
            state.SkipWithError("stack incomplete");
    }
    body.clearI1Files();
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_LoadThroughI1Thread)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

void BM_LoadI1AndI0AtOnce(benchmark::State& state)
{
    const Stack& a = i1Stack();
    const Stack& b = i0Stack();
    Body& body = window();
    for (auto _ : state) {
        body.clearI1Files();
        body.clearI0Files();
        QElapsedTimer t;
        t.start();
        emit body.SelectI1Files->filesSelected(a.files, true);
        emit body.SelectI0Files->filesSelected(b.files, true);
        waitForLoads(body, 2);
        state.SetIterationTime(seconds(t));
        if (body.i1Imgs.size() != StackSize || body.i0Imgs.size() != StackSize)
            state.SkipWithError("stacks incomplete");
    }
    body.clearI1Files();
    body.clearI0Files();
    state.SetBytesProcessed(state.iterations() * (a.bytes + b.bytes));
}
BENCHMARK(BM_LoadI1AndI0AtOnce)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv, nullptr, [] { theWindow.reset(); });
}
