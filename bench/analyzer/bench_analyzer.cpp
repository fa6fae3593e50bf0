// Points per second of a 2D run through the analyzer window: all five modes on, four used
// reference rows, five element rows, 400-point spectra, from analyzeSpectrum to finished().
// Beside it, in the same run: the same five analyses called directly on one thread, and the same
// five requests sent straight to a worker thread, both with the arguments the analyzer sent (so
// they skip what the analyzer adds: reading its form, building the records and the limited
// spectrum, counting the answers).
#include "aelemsconds.h"
#include "analyzer.h"
#include "elemctrl.h"
#include "lcfreference.h"
#include "requestrecorder.h"
#include "workerthread.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

constexpr double E0 = 9000;
constexpr int Points = 400;

// A transmission-like spectrum: falling background, an edge at `edge`, a white line and damped
// oscillations of the given phase, 400 points 1 eV apart from E0 - 100.
Spectrum curveOf(double edge, double phase, double jump)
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
    return raw;
}

bool writeCurve(const QString& path, const Spectrum& c)
{
    QByteArray text;
    for (const QPointF& p : c.points)
        text += QByteArray::number(p.x(), 'g', 12) + ' ' + QByteArray::number(p.y(), 'g', 12) + '\n';
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

using Requests = RecordedRequests; // the five requests of one point

// The analyzer as a run sees it, and what it sends for one point.
struct Setup {
    Setup()
    {
        se.e0 = E0;
        spectrum = XafsSpectrum(curveOf(E0 + 0.5, 1.1, 0.8), QStringLiteral("bench"), 1, 0, se);
        analyzer = std::make_unique<Analyzer>();
        Analyzer& a = *analyzer;
        for (int k = 0; k < 4; ++k) {
            const QString path = dir.filePath(QStringLiteral("ref%1.dat").arg(k));
            writeCurve(path, curveOf(E0 - 3 + 2 * k, 0.7 * k, 1.0));
            a.lcfRefs[k]->setStd(true, 0, path, QStringLiteral("0"));
        }
        a.setTargetElements(QStringLiteral("Cr Mn Fe Co Ni"));
        for (int k = 0; k < a.elemRows.size(); ++k) {
            ElemCtrl* row = a.elemRows[k];
            row->Eng->setText(QString::number(E0 - 60 + 30 * k));
            row->PrePostDE->setText(QStringLiteral("5"));
            row->ThDMut->setText(QStringLiteral("0.01"));
            row->ROIs->setText(QString::number(E0 + 10));
            row->ROIe->setText(QString::number(E0 + 40));
        }
        a.LCFRange1->setText(QString::number(E0 - 50));
        a.LCFRange2->setText(QString::number(E0 + 200));
        a.Sel2DA->setChecked(true);
        for (QCheckBox* box : { a.Sel2DAMLCFA, a.Sel2DADEdgeA, a.Sel2DAElemA, a.Sel2DARAA, a.Sel2DFVA })
            box->setChecked(true);
        a.RAAtEV->setText(QString::number(E0 - 50));
        a.setContAccess(true);
        a.initAnalyzeSpectrum();
        QObject::connect(&a, &Analyzer::finished, &loop, &QEventLoop::quit);
        capture();
    }

    // One point through the analyzer, its five requests recorded on the way.
    void capture()
    {
        QObject context;
        recordRequests(*analyzer, context, sent);
        point();
    }

    void point()
    {
        analyzer->analyzeSpectrum(spectrum, se);
        loop.exec();
    }

    QTemporaryDir dir;
    SuggestElm se;
    XafsSpectrum spectrum;
    std::unique_ptr<Analyzer> analyzer;
    QEventLoop loop;
    Requests sent;
};

// Made on first use and released before the application object.
std::unique_ptr<Setup> theSetup;

Setup& setup()
{
    if (!theSetup)
        theSetup = std::make_unique<Setup>();
    return *theSetup;
}

// Sends the recorded requests to a worker and waits for the five answers.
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
        for (auto answer : { &AnalyzeProc::finished, &AnalyzeProc::finishedAElems })
            connect(proc, answer, this, &Driver::answered);
        connect(proc, &AnalyzeProc::finishedAFV, this, &Driver::answered);
    }

    void point(const Requests& r)
    {
        pending = 5;
        emit analyzeSpectrum0(r.limited, r.refs, &curve, r.isMLCF, r.sE0, r.eE0, r.se);
        emit analyzeSpectrumDEdge0(r.s, r.se, r.isMidPoint, r.midRatio, r.ref, r.cwRange, r.cwInit, r.cwMin);
        emit analyzeSpectrumElems0(r.s, r.elems, &jumps, r.mainT, r.bg);
        emit analyzeSpectrumRA(r.s, r.raFactor, r.raAt);
        emit analyzeSpectrumFV(r.s, r.se, r.eStep, r.elimReg, r.contAccess);
        loop.exec();
    }

signals:
    void analyzeSpectrum0(const XafsSpectrum& s, const QList<LCFRefInput>& lcfrs0, XafsSpectrum* res,
        bool isMLCF, double sE0, double eE0, const SuggestElm& sElm);
    void analyzeSpectrumDEdge0(const XafsSpectrum& s, const SuggestElm& sElm, bool isMidPoint,
        double midRatio, const XafsSpectrum& ref, double cwRangeEV, double cwInitDEeV, double cwMinDEeV);
    void analyzeSpectrumElems0(const XafsSpectrum& s, const QList<ElemCondInput>& elems, QList<double>* res0,
        int mainT, const ElemsBackground& aec);
    void analyzeSpectrumRA(const XafsSpectrum& s, double raFactor, double atEV);
    void analyzeSpectrumFV(
        const XafsSpectrum& s, const SuggestElm& se, double eStep, double elimReg, bool contAccess);

private:
    void answered()
    {
        if (--pending == 0)
            loop.quit();
    }

    int pending = 0;
    QEventLoop loop;
    XafsSpectrum curve;
    QList<double> jumps;
};

void BM_ThroughAnalyzer(benchmark::State& state)
{
    Setup& s = setup();
    for (auto _ : state)
        s.point();
    state.SetItemsProcessed(state.iterations());
}

void BM_StraightToWorker(benchmark::State& state)
{
    const Requests& r = setup().sent;
    auto* proc = new AnalyzeProc;
    proc->setContAccess(true);
    Driver driver(proc);
    proc->setAnswerContext(&driver);
    {
        WorkerThread worker(proc, QStringLiteral("bench worker"));
        for (auto _ : state)
            driver.point(r);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Direct(benchmark::State& state)
{
    const Requests& r = setup().sent;
    AnalyzeProc proc;
    proc.setContAccess(true);
    XafsSpectrum curve;
    QList<double> jumps;
    for (auto _ : state) {
        proc.analyzeSpectrum0(r.limited, r.refs, &curve, r.isMLCF, r.sE0, r.eE0, r.se);
        proc.analyzeSpectrumDEdge0(r.s, r.se, r.isMidPoint, r.midRatio, r.ref, r.cwRange, r.cwInit, r.cwMin);
        proc.analyzeSpectrumElems0(r.s, r.elems, &jumps, r.mainT, r.bg);
        proc.analyzeSpectrumRA(r.s, r.raFactor, r.raAt);
        proc.analyzeSpectrumFV(r.s, r.se, r.eStep, r.elimReg, r.contAccess);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Direct)->UseRealTime();
BENCHMARK(BM_StraightToWorker)->UseRealTime();
BENCHMARK(BM_ThroughAnalyzer)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAnalyzerMetaTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    theSetup.reset();
    return 0;
}

#include "bench_analyzer.moc"
