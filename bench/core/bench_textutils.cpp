// Item reading over one line of growing length, 1 KiB to 4 MiB, reported as time per character
// of the line ("per_byte": the lines are ASCII): plain items, and items ending in a quote, each
// of which gives a debug line, read with debug output off and on (the lines built, then dropped
// by a silent handler). Two floors beside them: one plain pass over the characters, and the
// list of the same items built without reading. A time per character that stays flat, or
// follows the second floor, is the goal.
#include "textutils.h"

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace
{
void quiet(QtMsgType, const QMessageLogContext&, const QString&) { }

// Items "ab", or "a\"" when quoteEnded, each followed by a blank, cut to length characters.
QString lineOf(qsizetype length, bool quoteEnded)
{
    const QString item = quoteEnded ? QStringLiteral("a\" ") : QStringLiteral("ab ");
    return item.repeated(length / item.size() + 1).left(length);
}

void reportPerByte(benchmark::State& state, qsizetype length)
{
    state.SetBytesProcessed(state.iterations() * length);
    state.counters["per_byte"] = benchmark::Counter(
        double(length), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_OnePassOverLine(benchmark::State& state)
{
    const QString line = lineOf(state.range(0), false);
    for (auto _ : state) {
        qsizetype blanks = 0;
        for (const QChar c : line)
            blanks += c.isSpace();
        benchmark::DoNotOptimize(blanks);
    }
    reportPerByte(state, line.size());
}

// The list of the same items cut out at their known places, without reading the line: what
// any reader returning them pays at least. On long lines its time per character rises too,
// once the list and its strings outgrow the caches.
void BM_ListOfSameItems(benchmark::State& state)
{
    const QString line = lineOf(state.range(0), false);
    for (auto _ : state) {
        QStringList items;
        for (qsizetype pos = 0; pos < line.size(); pos += 3)
            items << line.mid(pos, 2);
        benchmark::DoNotOptimize(items.size());
    }
    reportPerByte(state, line.size());
}

void BM_ItemsAfter(benchmark::State& state, bool quoteEnded, bool debugOn)
{
    QLoggingCategory::setFilterRules(
        debugOn ? QStringLiteral("plomvexard.*.debug=true") : QStringLiteral("plomvexard.*.debug=false"));
    const QtMessageHandler previous = qInstallMessageHandler(quiet);
    const QString line = lineOf(state.range(0), quoteEnded);
    for (auto _ : state) {
        const QStringList items = itemsAfter(line, QString());
        benchmark::DoNotOptimize(items.size());
    }
    reportPerByte(state, line.size());
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
}
} // namespace

BENCHMARK(BM_OnePassOverLine)->RangeMultiplier(4)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListOfSameItems)->RangeMultiplier(4)->Range(1 << 10, 1 << 22)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ItemsAfter, plain, false, false)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ItemsAfter, quoteEnded, true, false)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ItemsAfter, quoteEndedDebugOn, true, true)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 22)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
