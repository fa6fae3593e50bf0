// Loading a stack as a user does, beside its limits measured in the same run, all on the same
// 100 16-bit 1024 x 1024 TIFF files (read once before any timing, so they come from the page
// cache):
// - the bytes of the files read on one thread, and TiffData::load in a plain loop;
// - the loader thread alone: a LoadTiff on its own thread, its images kept by a bare receiver;
//   the floor of every load through the window;
// - the batch command load_I1_files_of_pattern into the window as the application builds and
//   shows it, with the panel's default settings (ShowLatest checked) and, as a second case,
//   with ShowLatest unchecked; timed from the command to the end of the load's handler, which
//   follows the completion reported to the batch;
// - an I1 and an I0 stack loaded at once.
// Each case reports its time per frame (ms_per_frame), the processor time of all threads per
// frame (cpu_ms_per_frame; far above or below the time, it tells work from waiting on a busy
// machine) and the page faults per frame (faults_per_frame): a fresh page can cost more than
// the bytes it takes, so a load that maps its memory page by page pays for it on every frame.
// The end of the run prints the window's time per frame over the loader thread's.

#include "body.h"
#include "cmdline.h"
#include "cmdtables.h"
#include "colortables.h"
#include "configstore.h"
#include "globals.h"
#include "loadtiff.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "tiffdata.h"
#include "tiffmessages.h"
#include "tiffwriter.h"
#include "windowbench.h"
#include "workerthread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sys/resource.h>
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

// Every file is read back once, so that all timings read them from the page cache.
qint64 readAll(const QString& f, std::vector<char>& buf)
{
    QFile file(f);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    qint64 total = 0;
    qint64 n = 0;
    while ((n = file.read(buf.data(), qint64(buf.size()))) > 0) {
        total += n;
        benchmark::DoNotOptimize(buf.data());
        benchmark::ClobberMemory();
    }
    return total;
}

std::unique_ptr<Stack> writeStack(int seed)
{
    auto st = std::make_unique<Stack>();
    std::vector<quint16> samples(size_t(Side) * Side);
    std::vector<char> buf(size_t(Side) * Side * 2 + 4096);
    for (int i = 0; i < StackSize; ++i) {
        for (size_t k = 0; k < samples.size(); ++k)
            samples[k] = quint16(1000 + (k * 2654435761u + (i + seed) * 40503u) % 20000);
        const QString f = st->dir.filePath(QStringLiteral("img%1.tif").arg(i, 3, 10, QLatin1Char('0')));
        TiffWriter().write(f, Side, Side, samples.data());
        st->files << f;
        st->bytes += QFileInfo(f).size();
    }
    for (const QString& f : std::as_const(st->files))
        readAll(f, buf);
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

// Made on first use as the application makes it, deleted by main while the application object
// still exists.
std::unique_ptr<Body> theWindow;

Body& window()
{
    if (!theWindow) {
        QApplication::setStyle(QStringLiteral("Fusion"));
        theWindow = std::make_unique<Body>();
        theWindow->show();
        QCoreApplication::processEvents();
    }
    return *theWindow;
}

double seconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) * 1e-9;
}

// Page faults of the whole process that needed no disk access: each hands one fresh page to a
// new allocation, which costs far more than the page's bytes on some machines.
qint64 minorFaults()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return qint64(u.ru_minflt);
}

// Processor time of every thread of the process: beside the wall-clock time it tells waiting
// (for the processor on a busy machine, or for each other) from working.
double processSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Times and counts the frames of every iteration; ms_per_frame, cpu_ms_per_frame (all threads)
// and faults_per_frame at the end.
class FrameClock final
{
public:
    explicit FrameClock(benchmark::State& state)
        : state(state)
    {
    }
    ~FrameClock()
    {
        if (frames == 0)
            return;
        state.counters["ms_per_frame"] = total * 1e3 / double(frames);
        state.counters["cpu_ms_per_frame"] = cpu * 1e3 / double(frames);
        state.counters["faults_per_frame"] = double(faults) / double(frames);
    }
    void start()
    {
        faultsAtStart = minorFaults();
        cpuAtStart = processSeconds();
        t.start();
    }
    void stop(qint64 framesRead)
    {
        const double s = seconds(t);
        state.SetIterationTime(s);
        total += s;
        frames += framesRead;
        faults += minorFaults() - faultsAtStart;
        cpu += processSeconds() - cpuAtStart;
    }

private:
    benchmark::State& state;
    QElapsedTimer t;
    double total = 0.0;
    qint64 frames = 0;
    qint64 faults = 0;
    qint64 faultsAtStart = 0;
    double cpu = 0.0;
    double cpuAtStart = 0.0;
};

void BM_ReadBytes(benchmark::State& state)
{
    const Stack& s = i1Stack();
    std::vector<char> buf(size_t(Side) * Side * 2 + 4096);
    FrameClock clock(state);
    for (auto _ : state) {
        clock.start();
        qint64 total = 0;
        for (const QString& f : s.files)
            total += readAll(f, buf);
        clock.stop(StackSize);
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
    FrameClock clock(state);
    for (auto _ : state) {
        clock.start();
        for (const QString& f : s.files) {
            auto* d = new TiffData;
            if (!d->load(f, nullptr))
                state.SkipWithError("load failed");
            imgs.append(d);
        }
        clock.stop(StackSize);
        deleteTiffDataList(imgs);
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_TiffLoadLoop)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

// The loader thread's own reading and decoding: a LoadTiff on its thread, a receiver that only
// keeps the images, from the request to the completion.
void BM_LoaderThread(benchmark::State& state)
{
    const Stack& s = i1Stack();
    registerLoaderMetaTypes();
    auto* loader = new LoadTiff;
    WorkerThread thread(loader, QStringLiteral("bench loader"));
    QList<TiffData*> imgs;
    QEventLoop loop;
    QObject receiver;
    QObject::connect(
        loader, &LoadTiff::loaded, &receiver, [&](TiffData* d, int, int, int) { imgs.append(d); });
    QObject::connect(loader, &LoadTiff::finishLoadFiles, &loop, &QEventLoop::quit);
    FrameClock clock(state);
    for (auto _ : state) {
        clock.start();
        QMetaObject::invokeMethod(loader, [&] {
            loader->loadTiffs(s.files, true, 1, 0, 0, nullptr, EX_LOAD_I1_FILES, loader->loadNumber());
        });
        loop.exec();
        clock.stop(StackSize);
        if (imgs.size() != StackSize)
            state.SkipWithError("stack incomplete");
        deleteTiffDataList(imgs);
    }
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_LoaderThread)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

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

// The directory with its separator: the command prefixes the names with it as given.
QString patternDir(const Stack& s)
{
    return QDir::toNativeSeparators(s.dir.path() + QLatin1Char('/'));
}

// As the interpreter hands a line over: the load reports to it.
void execLine(Body& body, const QString& line)
{
    static CmdSerial serial = NoCmdSerial;
    body.execCmdSlot(CmdLine(line), false, CmdTicket { ++serial, body.batchReports.stopsPressed() });
}

// Argument: ShowLatest of the I1 list (checked by default).
void BM_LoadThroughWindow(benchmark::State& state)
{
    const Stack& s = i1Stack();
    Body& body = window();
    const bool showLatest = state.range(0) != 0;
    body.SelectI1Files->setShowLatest(showLatest);
    const QString line = QStringLiteral("load_I1_files_of_pattern NEW %1 *.tif").arg(patternDir(s));
    FrameClock clock(state);
    for (auto _ : state) {
        execLine(body, QStringLiteral("clear_I1_files"));
        QCoreApplication::processEvents();
        clock.start();
        execLine(body, line);
        waitForLoads(body, 1);
        clock.stop(StackSize);
        if (body.i1Imgs.size() != StackSize || body.imgW != Side)
            state.SkipWithError("stack incomplete");
    }
    body.clearI1Files();
    body.SelectI1Files->setShowLatest(true);
    state.SetBytesProcessed(state.iterations() * s.bytes);
}
BENCHMARK(BM_LoadThroughWindow)
    ->ArgName("showLatest")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

void BM_LoadI1AndI0AtOnce(benchmark::State& state)
{
    const Stack& a = i1Stack();
    const Stack& b = i0Stack();
    Body& body = window();
    FrameClock clock(state);
    for (auto _ : state) {
        body.clearI1Files();
        body.clearI0Files();
        QCoreApplication::processEvents();
        clock.start();
        execLine(body, QStringLiteral("load_I1_files_of_pattern NEW %1 *.tif").arg(patternDir(a)));
        execLine(body, QStringLiteral("load_I0_files_of_pattern NEW %1 *.tif").arg(patternDir(b)));
        waitForLoads(body, 2);
        clock.stop(2 * StackSize);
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
    // As the application starts: the batch words known, libtiff's messages in the log.
    setCommandTablesInit(&initExCmdTables);
    installTiffMessageHandlers();
    // Commands run here without an interpreter, which notes every completion it did not ask for.
    QLoggingCategory::setFilterRules(QStringLiteral("plomvexard.batch.warning=false"));
    CounterReporter reporter("ms_per_frame");
    return runWindowBenchmarks(argc, argv, &reporter, [&reporter] {
        theWindow.reset();
        const auto startsWith
            = [](const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; };
        double floor = 0.0;
        for (const auto& [name, ms] : reporter.values) {
            if (startsWith(name, "BM_LoaderThread"))
                floor = ms;
        }
        if (floor <= 0.0)
            return;
        for (const auto& [name, ms] : reporter.values) {
            if (startsWith(name, "BM_LoadThroughWindow") || startsWith(name, "BM_LoadI1AndI0"))
                std::printf("%s: %.2f ms a frame, %.2f x the loader thread's %.2f ms\n", name.c_str(), ms,
                    ms / floor, floor);
        }
    });
}
