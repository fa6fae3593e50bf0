// Requests per second of the analysis worker for each mode on 400-point spectra: through its
// thread by queued signals, one request at a time as a two-dimensional run sends them, beside the
// same analysis called directly on one thread. The bare queued round trip (a message to the
// worker and one back, no work) is measured alongside as the floor the thread adds.
#include "analyzeproc.h"
#include "workerthread.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr double E0 = 9000;
constexpr int Points = 400;

// A transmission-like spectrum: falling background, an edge at `edge`, a white line and damped
// oscillations of the given phase, 400 points 1 eV apart from E0 - 100.
XafsSpectrum spectrumOf(double edge, double phase, double jump)
{
    Spectrum raw;
    for (int k = 0; k < Points; ++k) {
        const double e = E0 - 100 + k;
        const double d = e - edge;
        double mu = 1.5 - 2e-4 * (e - E0) + jump / (1 + std::exp(-d / 2));
        mu += 0.3 * jump * std::exp(-(d - 8) * (d - 8) / 30);
        if (d > 15)
            mu += 0.05 * jump * std::sin(d / 9 + phase) * std::exp(-(d - 15) / 120);
        mu += 0.002 * std::sin(k * 2.39996);
        raw.append(e, mu);
    }
    SuggestElm se;
    se.e0 = E0;
    return XafsSpectrum(raw, QStringLiteral("bench"), 1, 0, se);
}

struct Inputs {
    Inputs()
    {
        se.e0 = E0;
        for (int k = 0; k < 4; ++k) {
            LCFRefInput r;
            r.used = true;
            r.spectrum = spectrumOf(E0 - 3 + 2 * k, 0.7 * k, 1.0);
            refs << r;
        }
        s = spectrumOf(E0 + 0.5, 1.1, 0.8);
        step = spectrumOf(E0, 0, 1.0);
        for (int k = 0; k < 5; ++k)
            elems << ElemCondInput { E0 - 60 + 30 * k, 5, 0.01, E0 + 10, E0 + 40, k % 2 == 0 };
    }
    SuggestElm se;
    QList<LCFRefInput> refs;
    XafsSpectrum s;
    XafsSpectrum step;
    QList<ElemCondInput> elems;
    ElemsBackground bg;
};

const Inputs& inputs()
{
    static const Inputs in;
    return in;
}

enum Mode { Lcf, LcfOld, Mlcf, DEdgeMid, DEdgeSeek, Elems, Ra, Fv };

// Sends requests the way the analyzer window does and waits for each answer in an event loop.
class Driver final : public QObject
{
    Q_OBJECT

public:
    explicit Driver(AnalyzeProc* proc)
    {
        connect(this, &Driver::analyzeSpectrum0, proc, &AnalyzeProc::analyzeSpectrum0);
        connect(this, &Driver::analyzeSpectrumDEdge0, proc, &AnalyzeProc::analyzeSpectrumDEdge0);
        connect(this, &Driver::analyzeSpectrumElems0, proc, &AnalyzeProc::analyzeSpectrumElems0);
        connect(this, &Driver::analyzeSpectrumRA, proc, &AnalyzeProc::analyzeSpectrumRA);
        connect(this, &Driver::analyzeSpectrumFV, proc, &AnalyzeProc::analyzeSpectrumFV);
        connect(this, &Driver::setLcfOld, proc, &AnalyzeProc::setLcfOld);
        connect(proc, &AnalyzeProc::finished, &loop, &QEventLoop::quit);
        connect(proc, &AnalyzeProc::finishedAElems, &loop, &QEventLoop::quit);
        connect(proc, &AnalyzeProc::finishedAFV, &loop, &QEventLoop::quit);
    }

    void roundTrip(Mode mode)
    {
        send(mode);
        loop.exec();
    }

    void send(Mode mode)
    {
        const Inputs& in = inputs();
        switch (mode) {
        case Lcf:
        case LcfOld:
            emit analyzeSpectrum0(in.s, in.refs, &curve, false, E0 - 50, E0 + 200, in.se);
            break;
        case Mlcf:
            emit analyzeSpectrum0(in.s, in.refs, &curve, true, E0 - 50, E0 + 200, in.se);
            break;
        case DEdgeMid:
            emit analyzeSpectrumDEdge0(in.s, in.se, true, 0.3, in.step, 10, 1, 0.1);
            break;
        case DEdgeSeek:
            emit analyzeSpectrumDEdge0(in.s, in.se, false, 0.5, in.step, 10, 1, 0.1);
            break;
        case Elems:
            emit analyzeSpectrumElems0(in.s, in.elems, &jumps, 0, in.bg);
            break;
        case Ra:
            emit analyzeSpectrumRA(in.s, 1.0, 8950);
            break;
        case Fv:
            emit analyzeSpectrumFV(in.s, in.se, 0.01, 1, true);
            break;
        }
    }

    QEventLoop loop;
    XafsSpectrum curve;
    QList<double> jumps;

signals:
    void setLcfOld(bool f);
    void analyzeSpectrum0(XafsSpectrum s, QList<LCFRefInput> lcfrs0, XafsSpectrum* res, bool isMLCF,
        double sE0, double eE0, SuggestElm sElm);
    void analyzeSpectrumDEdge0(XafsSpectrum s, SuggestElm sElm, bool isMidPoint, double midRatio,
        XafsSpectrum ref, double cwRangeEV, double cwInitDEeV, double cwMinDEeV);
    void analyzeSpectrumElems0(
        XafsSpectrum s, QList<ElemCondInput> elems, QList<double>* res0, int mainT, ElemsBackground aec);
    void analyzeSpectrumRA(XafsSpectrum s, double raFactor, double atEV);
    void analyzeSpectrumFV(XafsSpectrum s, SuggestElm se, double eStep, double elimReg, bool contAccess);
};

void direct(AnalyzeProc& proc, Mode mode, XafsSpectrum& curve, QList<double>& jumps)
{
    const Inputs& in = inputs();
    switch (mode) {
    case Lcf:
    case LcfOld:
        proc.analyzeSpectrum0(in.s, in.refs, &curve, false, E0 - 50, E0 + 200, in.se);
        break;
    case Mlcf:
        proc.analyzeSpectrum0(in.s, in.refs, &curve, true, E0 - 50, E0 + 200, in.se);
        break;
    case DEdgeMid:
        proc.analyzeSpectrumDEdge0(in.s, in.se, true, 0.3, in.step, 10, 1, 0.1);
        break;
    case DEdgeSeek:
        proc.analyzeSpectrumDEdge0(in.s, in.se, false, 0.5, in.step, 10, 1, 0.1);
        break;
    case Elems:
        proc.analyzeSpectrumElems0(in.s, in.elems, &jumps, 0, in.bg);
        break;
    case Ra:
        proc.analyzeSpectrumRA(in.s, 1.0, 8950);
        break;
    case Fv:
        proc.analyzeSpectrumFV(in.s, in.se, 0.01, 1, true);
        break;
    }
}

void runDirect(benchmark::State& state, Mode mode)
{
    AnalyzeProc proc;
    proc.lcfOld = mode == LcfOld;
    XafsSpectrum curve;
    QList<double> jumps;
    for (auto _ : state)
        direct(proc, mode, curve, jumps);
    state.SetItemsProcessed(state.iterations());
}

void runThroughThread(benchmark::State& state, Mode mode)
{
    auto* proc = new AnalyzeProc;
    Driver driver(proc);
    proc->setAnswerContext(&driver);
    {
        WorkerThread thread(proc);
        if (mode == LcfOld)
            emit driver.setLcfOld(true);
        for (auto _ : state)
            driver.roundTrip(mode);
    }
    state.SetItemsProcessed(state.iterations());
}

// The floor: one message to the worker thread and one back, nothing computed.
void bareRoundTrip(benchmark::State& state)
{
    {
        WorkerThread thread(new QObject);
        QObject* worker = thread.worker();
        QEventLoop loop;
        QObject home;
        for (auto _ : state) {
            QMetaObject::invokeMethod(
                worker,
                [&] {
                    QMetaObject::invokeMethod(
                        &home, [&] { loop.quit(); }, Qt::QueuedConnection);
                },
                Qt::QueuedConnection);
            loop.exec();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    registerAnalysisMetaTypes();
    // The old-variant switch writes a debug line; keep the report readable.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& msg) {
        if (type != QtDebugMsg)
            fprintf(stderr, "%s\n", qPrintable(msg));
    });

    const std::pair<const char*, Mode> modes[] = { { "LCF4", Lcf }, { "LCFOld4", LcfOld }, { "MLCF4", Mlcf },
        { "EdgeMidPoint", DEdgeMid }, { "EdgeSeekShift", DEdgeSeek }, { "Elems5", Elems },
        { "ResidualAbs", Ra }, { "FeatureValue", Fv } };
    // Wall-clock time: through the thread the work is done on the worker, not on the caller. On a
    // shared machine other processes lengthen some repetitions; the minimum shows the cost
    // without them.
    const auto least = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    for (const auto& [name, mode] : modes) {
        const Mode m = mode;
        benchmark::RegisterBenchmark(
            (std::string(name) + "/direct").c_str(), [m](benchmark::State& st) { runDirect(st, m); })
            ->UseRealTime()
            ->ComputeStatistics("min", least);
        benchmark::RegisterBenchmark(
            (std::string(name) + "/thread").c_str(), [m](benchmark::State& st) { runThroughThread(st, m); })
            ->UseRealTime()
            ->ComputeStatistics("min", least);
    }
    benchmark::RegisterBenchmark("BareRoundTrip/thread", bareRoundTrip)
        ->UseRealTime()
        ->ComputeStatistics("min", least);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "bench_analyzeproc.moc"
