// Points per second of a 2D run through the main window, its analyzer window and the analysis
// thread: a stack of 100 energies of 256 x 256 pixels with an absorption edge, analyze bin 0
// (65,536 points), view bin 1, in edge-position mode and in LCF with four references. Beside it,
// in the same run: the same spectra built by the same builder and analysed by calling the
// analysis directly in one loop, with the arguments the analyzer sent. The ratio of the two is
// printed at the end, with the rate of a bare queued hop to a worker thread and back, one at a
// time: no run that keeps one point in flight can go faster than that.

#include "../analyzer/requestrecorder.h"
#include "analysis2dworkflow.h"
#include "analyzer.h"
#include "body.h"
#include "cmdline.h"
#include "configstore.h"
#include "globals.h"
#include "imgdispa.h"
#include "lcfreference.h"
#include "selectdatafiles.h"
#include "tiffdata.h"
#include "windowbench.h"
#include "workerthread.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace
{

constexpr int Side = 256;
constexpr int Energies = 100;
constexpr double E0 = 8980;
constexpr double EStart = E0 - 30;

// Absorption at energy e of a sample whose edge lies at edge.
double muAt(double e, double edge, double jump)
{
    const double d = e - edge;
    double mu = 1.0 - 2e-4 * (e - E0) + jump / (1 + std::exp(-d / 2));
    mu += 0.3 * jump * std::exp(-(d - 8) * (d - 8) / 30);
    return mu;
}

// The edge moves a little across the image, so every point is a spectrum of its own.
double edgeAt(int x, int y)
{
    return E0 + 2.0 * x / Side - 1.0 * y / Side;
}

TiffData* image16(double energy, bool i1)
{
    auto* t = new TiffData;
    t->storage = TiffData::StorageRaw16;
    t->width = t->height = Side;
    t->energy = energy;
    double lo = 65535, hi = 0;
    for (int y = 0; y < Side; ++y) {
        auto* row = new quint16[Side];
        for (int x = 0; x < Side; ++x) {
            const double v = i1 ? 30000 * std::exp(-muAt(energy, edgeAt(x, y), 0.8)) : 30000;
            row[x] = quint16(std::lround(v));
            lo = std::min(lo, double(row[x]));
            hi = std::max(hi, double(row[x]));
        }
        t->rows.append(row);
    }
    t->min = lo;
    t->max = hi;
    return t;
}

bool writeCurve(const QString& path, double edge)
{
    QByteArray text;
    for (int k = 0; k < 300; ++k) {
        const double e = EStart - 50 + k * 0.5;
        text += QByteArray::number(e, 'g', 12) + ' ' + QByteArray::number(muAt(e, edge, 1.0), 'g', 12) + '\n';
    }
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

struct Setup {
    Setup()
    {
        window = std::make_unique<Body>();
        Body& b = *window;
        for (SelectDataFiles* p : { b.SelectI1Files, b.SelectI0Files }) {
            p->setShowLatest(false);
            p->setEngByCalc(true);
            p->setEvenInEng(true);
            p->setEngCalcStart(EStart);
            p->setEngCalcDelta(1);
        }
        for (int i = 0; i < Energies; ++i) {
            b.loadedI1(image16(EStart + i, true), i, Energies);
            b.loadedI0(image16(EStart + i, false), i, Energies);
        }
        b.finishedLoadI1Files();
        b.finishedLoadI0Files();
        b.dispA->selected = true;
        b.dispA->selectedArea = QRectF(0, 0, Side, Side);
        b.aHWidth_->setText(QStringLiteral("0"));
        b.aVWidth_->setText(QStringLiteral("0"));
        b.vHWidth_->setText(QStringLiteral("1"));
        b.vVWidth_->setText(QStringLiteral("1"));

        Analyzer& a = *b.analyzer;
        for (int k = 0; k < 4; ++k) {
            const QString path = dir.filePath(QStringLiteral("ref%1.dat").arg(k));
            writeCurve(path, E0 - 3 + 2 * k);
            a.lcfRefs[k]->setStd(true, 0, path, QStringLiteral("0"));
        }
        a.LCFRange1->setText(QString::number(EStart));
        a.LCFRange2->setText(QString::number(EStart + Energies));
        QObject::connect(&b, &Body::finishBatchExec, &loop, &QEventLoop::quit);
        // Let the cursor spectra of the load finish first.
        while (a.pendingCount() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    void mode(bool lcf)
    {
        Analyzer& a = *window->analyzer;
        a.Sel2DA->setChecked(true);
        for (QCheckBox* box : { a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DFVA })
            box->setChecked(false);
        (lcf ? a.Sel2DAMLCFA : a.Sel2DADEdgeA)->setChecked(true);
    }

    // One run with the analyzer's requests recorded: what it sends in the current mode.
    void capture()
    {
        QObject context;
        recordRequests(*window->analyzer, context, sent);
        run();
    }

    // As a batch command starts it, so that its end is reported.
    qint64 run()
    {
        window->execCmdSlot(CmdLine(QStringLiteral("analyzer_exec_2da")), false, CmdTicket { ++serial, 0 });
        loop.exec();
        return window->analysis2D->run().aCond.rowCount() * window->analysis2D->run().aCond.pointsPerRow();
    }

    QTemporaryDir dir;
    std::unique_ptr<Body> window;
    QEventLoop loop;
    RecordedRequests sent;
    CmdSerial serial = NoCmdSerial;
};

std::unique_ptr<Setup> theSetup;
CounterReporter reporter("points/s");

Setup& setup()
{
    if (!theSetup)
        theSetup = std::make_unique<Setup>();
    return *theSetup;
}

void BM_ThroughDriver(benchmark::State& state)
{
    Setup& s = setup();
    const bool lcf = state.range(0) != 0;
    s.mode(lcf);
    qint64 points = 0;
    for (auto _ : state)
        points += s.run();
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
    state.SetLabel(lcf ? "LCF, 4 references" : "edge position");
}

// The same raster, spectra built by the main window's builder, the analysis called in a loop.
void BM_Direct(benchmark::State& state)
{
    Setup& s = setup();
    const bool lcf = state.range(0) != 0;
    s.mode(lcf);
    s.capture();
    Body& b = *s.window;
    Analyzer& a = *b.analyzer;
    AnalyzeProc proc;
    proc.setContAccess(true);
    XafsSpectrum curve;
    qint64 points = 0;
    for (auto _ : state) {
        AnalyzeCond ac;
        b.fillAnalyzeCond(ac);
        do {
            if (!ac.inGrid())
                continue;
            const SuggestElm se = b.suggestElm();
            const Spectrum raw = b.genXafsSpectrum(ac.curX, ac.curY, b.vHWidth(), b.vVWidth());
            const XafsSpectrum sp(raw, QStringLiteral("Body-AaP"), 1, b.energyShiftAt(ac.curX, ac.curY), se);
            if (lcf)
                proc.analyzeSpectrum0(
                    a.limitedSpectrum(sp), s.sent.refs, &curve, s.sent.isMLCF, s.sent.sE0, s.sent.eE0, se);
            else
                proc.analyzeSpectrumDEdge0(sp, se, s.sent.isMidPoint, s.sent.midRatio, s.sent.ref,
                    s.sent.cwRange, s.sent.cwInit, s.sent.cwMin);
            ++points;
        } while (ac.next());
    }
    state.counters["points/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
    state.SetLabel(lcf ? "LCF, 4 references" : "edge position");
}

// An empty request to a worker thread and an empty answer back, the next request sent when the
// answer has arrived, as a run sends its points.
void BM_RoundTrip(benchmark::State& state)
{
    setup(); // the same application, windows and event loop as the run
    auto* echo = new QObject;
    WorkerThread thread(echo, QStringLiteral("echo"));
    QObject home;
    QEventLoop loop;
    constexpr qint64 Trips = qint64(Side) * Side;
    qint64 trips = 0;
    for (auto _ : state) {
        qint64 left = Trips;
        std::function<void()> ping;
        ping = [&] {
            QMetaObject::invokeMethod(
                echo,
                [&] {
                    QMetaObject::invokeMethod(
                        &home,
                        [&] {
                            if (--left > 0)
                                ping();
                            else
                                loop.quit();
                        },
                        Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
        };
        ping();
        loop.exec();
        trips += Trips;
    }
    state.counters["points/s"] = benchmark::Counter(double(trips), benchmark::Counter::kIsRate);
    state.SetLabel("empty round trips");
}

BENCHMARK(BM_Direct)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThroughDriver)->Arg(0)->Arg(1)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundTrip)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv, &reporter, [] {
        const std::map<std::string, double>& rates = reporter.values;
        for (const char* mode : { "0", "1" }) {
            const std::string suffix = std::string("/") + mode + "/iterations:1/real_time";
            const auto d = rates.find("BM_Direct" + suffix);
            const auto r = rates.find("BM_ThroughDriver" + suffix);
            if (d != rates.end() && r != rates.end() && r->second > 0)
                std::printf("%s: direct %.0f points/s, through the driver %.0f points/s, ratio %.2f\n",
                    mode[0] == '1' ? "LCF, 4 references" : "edge position", d->second, r->second,
                    d->second / r->second);
        }
        const auto trip = rates.find("BM_RoundTrip/iterations:1/real_time");
        if (trip != rates.end() && trip->second > 0)
            std::printf(
                "bare queued round trip: %.0f per second, %.1f us each\n", trip->second, 1e6 / trip->second);
        theSetup.reset();
    });
}
