#pragma once
// What the main-window benchmarks share: an offscreen application with the process-wide state,
// a reporter that keeps one counter of every run, the run of the benchmarks itself, and 16-bit
// images made in memory.

#include "configstore.h"
#include "globals.h"
#include "tiffdata.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints as the console reporter does and keeps the named counter of every run that did not fail.
class CounterReporter final : public benchmark::ConsoleReporter
{
public:
    explicit CounterReporter(std::string counter)
        : name(std::move(counter))
    {
    }
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            const auto it = r.counters.find(name);
            if (it != r.counters.end() && r.error_message.empty())
                values[r.benchmark_name()] = it->second.value;
        }
    }

    std::map<std::string, double> values;

private:
    std::string name;
};

// A w x h 16-bit image whose pixel (x, y) is sample(x, y), with the sample range lo .. hi; owned
// by the window it is loaded into.
template <typename Sample> TiffData* rawImage16(int w, int h, quint16 lo, quint16 hi, Sample sample)
{
    auto* t = new TiffData;
    t->storage = TiffData::StorageRaw16;
    t->width = w;
    t->height = h;
    for (int y = 0; y < h; ++y) {
        auto* row = new quint16[w];
        for (int x = 0; x < w; ++x)
            row[x] = sample(x, y);
        t->rows.append(row);
    }
    t->min = lo;
    t->max = hi;
    return t;
}

// Runs the benchmarks given on the command line under an offscreen application, through
// reporter or the default one; after() runs while the application still lives (printing
// figures, deleting the windows).
inline int runWindowBenchmarks(
    int argc, char** argv, benchmark::BenchmarkReporter* reporter, const std::function<void()>& after)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initGlobals();
    theConfig = ConfigStore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    after();
    return 0;
}
