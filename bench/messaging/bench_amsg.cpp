// Parsing one received STARS line of growing length, 1 KiB to 4 MiB, reported as time per
// character of the line ("per_byte": the lines are ASCII): a command with plain parameters,
// and one whose parameters end in a quote, each of which gives a debug line, parsed with debug
// output off and on (the lines built, then dropped by a silent handler). A flat time per
// character at every length is the goal.
#include "amsg.h"

#include <QLoggingCategory>
#include <QString>

#include <benchmark/benchmark.h>

namespace
{
void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

void BM_ParseLine(benchmark::State& state, bool quoteEnded, bool debugOn)
{
    QLoggingCategory::setFilterRules(
        debugOn ? QStringLiteral("plomvexard.*.debug=true") : QStringLiteral("plomvexard.*.debug=false"));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const QString head = QStringLiteral("System>nodeA Foo");
    const QString param = quoteEnded ? QStringLiteral(" a\"") : QStringLiteral(" ab");
    const qsizetype length = state.range(0);
    const QString line = head + param.repeated((length - head.size()) / param.size());
    for (auto _ : state) {
        QString text = line;
        AMsg m;
        benchmark::DoNotOptimize(m.parse(text));
        benchmark::DoNotOptimize(m.params.size());
    }
    state.SetBytesProcessed(state.iterations() * line.size());
    state.counters["per_byte"] = benchmark::Counter(
        double(line.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}
} // namespace

BENCHMARK_CAPTURE(BM_ParseLine, plain, false, false)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseLine, quoteEnded, true, false)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ParseLine, quoteEndedDebugOn, true, true)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
