// Calibrating every pixel (analyze bin 0) of a generated 256 x 256 stack of 100 energies whose
// edge moves smoothly over the image, with dMidx and with inner P.: the per-point work in one
// direct loop (box spectrum, shift, map write), the same points walked by CalibRun stepped in a
// plain loop (its bookkeeping without any event loop), and the whole calibration driven through
// an offscreen main window: execCalibration, then the queued doCalibNextPoint chain until
// calibEnded. Every recovered shift is checked against the generated one; the largest error and
// the RMS error are reported, and the rates of the direct loop and of the window side by side.
// A selection reaching far past the image (to the ends of the int range) is calibrated in turn
// with the image's own area, both ways, and the two times are set side by side.

#include "analyzed2dres.h"
#include "analyzer.h"
#include "body.h"
#include "calibctrl.h"
#include "calibration.h"
#include "calibworkflow.h"
#include "globals.h"
#include "imgdispa.h"
#include "selectdatafiles.h"
#include "tiffdata.h"
#include "windowbench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int Side = 256;
constexpr int Energies = 100;
constexpr double E0 = 8980.0; // standard's edge, eV
constexpr double EStart = 8930.0;
constexpr double EStep = 1.0;

// The generated shift of pixel (x, y): a smooth hill and valley of +-3 eV.
double shiftAt(int x, int y)
{
    return 3.0 * std::sin(2 * M_PI * x / Side) * std::cos(2 * M_PI * y / Side);
}

double mu(double e, double edge)
{
    return 0.3 + 1e-4 * (e - EStart) + 0.5 + std::atan((e - edge) / 3.0) / M_PI;
}

// The generated stack, images owned by the caller.
QList<TiffData*> newImages()
{
    QList<TiffData*> images;
    for (int i = 0; i < Energies; ++i) {
        auto* d = new TiffData;
        d->storage = TiffData::StorageFloat;
        d->width = Side;
        d->height = Side;
        d->energy = EStart + i * EStep;
        d->min = 1e300;
        d->max = -1e300;
        for (int y = 0; y < Side; ++y) {
            auto* row = new float[Side];
            for (int x = 0; x < Side; ++x) {
                row[x] = float(1e4 * std::exp(-mu(d->energy, E0 + shiftAt(x, y))));
                d->min = std::min(d->min, double(row[x]));
                d->max = std::max(d->max, double(row[x]));
            }
            d->rows.append(row);
        }
        images.append(d);
    }
    return images;
}

struct Stack {
    QList<TiffData*> images = newImages();
    ~Stack() { deleteTiffDataList(images); }

    // mu = ln(N / I1) of the box at (x, y), as the main window builds a point's spectrum
    // without I0 and dark images.
    Spectrum at(int x, int y, int hw, int vw) const
    {
        Spectrum s;
        const double n = double(2 * hw + 1) * (2 * vw + 1);
        for (const TiffData* d : images) {
            const double v = d->sumAround(x, y, hw, vw);
            s.append(d->energy, v * n > 0 ? std::log(n / v) : 1.0);
        }
        return s;
    }
};

const Stack& stack()
{
    static const Stack s;
    return s;
}

XafsSpectrum standard()
{
    Spectrum s;
    for (int i = 0; i < Energies; ++i) {
        const double e = EStart + i * EStep;
        s.append(e, mu(e, E0));
    }
    return XafsSpectrum(s, QStringLiteral("std"), 1, 0, SuggestElm());
}

CalibConds conds(CalibType type)
{
    CalibConds c;
    c.type = type;
    return c;
}

AnalyzeCond wholeImage()
{
    AnalyzeCond c;
    c.set(Side, Side, 0, 0, QRectF(0, 0, Side, Side), -1, -1);
    return c;
}

// Compares the map with the generated shifts; false (with the reason) when a shift is off by
// more than a tenth of the energy step.
bool checkShifts(benchmark::State& state, const Analyzed2DRes& map)
{
    double worst = 0, sq = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const double e = map.values[y * Side + x] - shiftAt(x, y);
            worst = std::max(worst, std::fabs(e));
            sq += e * e;
        }
    }
    state.counters["max_err_eV"] = worst;
    state.counters["rms_err_eV"] = std::sqrt(sq / (Side * Side));
    // Both types follow the edge to a tenth of the 1 eV energy step (inner P. refines to its
    // smallest step, 0.1 eV, around the dMidx shift).
    const double tolerance = 0.1;
    if (!(worst <= tolerance)) {
        std::fprintf(stderr, "largest shift error %g eV, RMS %g eV\n", worst, std::sqrt(sq / (Side * Side)));
        state.SkipWithError("recovered shifts differ from the generated ones");
        return false;
    }
    return true;
}

// Argument 0: the type (0 dMidx, 1 inner P.); argument 1: 0 the direct loop, 1 CalibRun.
void BM_Calibrate(benchmark::State& state)
{
    const CalibType type = CalibType(state.range(0));
    const bool viaRun = state.range(1) != 0;
    const Stack& st = stack();
    const XafsSpectrum stdSpec = standard();
    const CalibConds c = conds(type);
    const CalibRun::PointSpectrum at = [&](int x, int y) { return st.at(x, y, 0, 0); };
    Analyzed2DRes map(QStringLiteral("a2d esm"));
    for (auto _ : state) {
        if (viaRun) {
            CalibRun run;
            if (!run.start(wholeImage(), stdSpec, c, map))
                state.SkipWithError("refused");
            while (run.step(at, map, {}) == CalibRun::Step::More) { }
            benchmark::DoNotOptimize(run.finish(map, false));
            continue;
        }
        map.setAnalyzeCond(wholeImage());
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x)
                map.setData(x, y, 0, 0, calibShift(at(x, y), stdSpec, c));
    }
    state.counters["pixels/s"]
        = benchmark::Counter(double(state.iterations()) * Side * Side, benchmark::Counter::kIsRate);
    checkShifts(state, map);
}
BENCHMARK(BM_Calibrate)
    ->ArgsProduct({ { int(CalibType::DMidx), int(CalibType::InnerP) }, { 0, 1 } })
    ->ArgNames({ "innerP", "calibRun" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// An offscreen main window holding a copy of the stack as a load leaves it, the whole image
// selected, both bins 0, no I0 (the spectra of the direct loop), the standard in use.
struct Window {
    Window()
    {
        Body& b = *body;
        SelectDataFiles* p = b.SelectI1Files;
        p->setShowLatest(false);
        p->setEngByCalc(true);
        p->setEvenInEng(true);
        p->setEngCalcStart(EStart);
        p->setEngCalcDelta(EStep);
        const QList<TiffData*> images = newImages();
        for (int i = 0; i < Energies; ++i)
            b.loadedI1(images[i], i, Energies);
        b.finishedLoadI1Files();
        b.UseI0->setChecked(false);
        b.dispA->selected = true;
        b.dispA->selectedArea = QRectF(0, 0, Side, Side);
        for (QLineEdit* e : { b.aHWidth_, b.aVWidth_, b.vHWidth_, b.vVWidth_ })
            e->setText(QStringLiteral("0"));
        b.calibration->calibStd = standard();
        QObject::connect(&b, &Body::calibEnded, &loop, &QEventLoop::quit);
        // The spectra at the cursor of the load end first, and the window's start-up work that
        // arrives by posted events (the file dialogs list their directories in the
        // background): none of it belongs to the first measured run.
        while (b.analyzer->pendingCount() > 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

    // One calibration over the selection area from the start request to its end; the points
    // calibrated.
    int run(CalibType type, const QRectF& area = QRectF(0, 0, Side, Side))
    {
        CalibCtrl& panel = *body->calibration->panel();
        (type == CalibType::InnerP ? panel.CalibTypeInnerP : panel.CalibTypeDMidX)->setChecked(true);
        body->dispA->selectedArea = area;
        body->execCalibration();
        loop.exec();
        return body->calibration->calibRun.stats().count;
    }

    std::unique_ptr<Body> body = std::make_unique<Body>();
    QEventLoop loop;
};

std::unique_ptr<Window> theWindow;

Window& window()
{
    if (!theWindow)
        theWindow = std::make_unique<Window>();
    return *theWindow;
}

// Argument 0: the type (0 dMidx, 1 inner P.).
void BM_CalibrateThroughWindow(benchmark::State& state)
{
    const CalibType type = CalibType(state.range(0));
    Window& w = window();
    qint64 points = 0;
    for (auto _ : state)
        points += w.run(type);
    state.counters["pixels/s"] = benchmark::Counter(double(points), benchmark::Counter::kIsRate);
    if (points != state.iterations() * Side * Side)
        state.SkipWithError("not every pixel was calibrated");
    checkShifts(state, w.body->eShiftMap);
}
BENCHMARK(BM_CalibrateThroughWindow)
    ->Arg(int(CalibType::DMidx))
    ->Arg(int(CalibType::InnerP))
    ->ArgNames({ "innerP" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// A selection reaching far past the image against the image's own area (dMidx, bin 0): the
// same points lie on the image, so the two should cost about the same. Argument 0: the far
// selection, 1 from -20000 to 20000, 2 the whole int range; argument 1: 0 CalibRun stepped in a
// plain loop, 1 through the window. The two areas take turns within every iteration, so a drift
// of the machine's speed falls on both alike.
void BM_CalibrateFarSelection(benchmark::State& state)
{
    const double lo = INT_MIN, span = double(INT_MAX) - INT_MIN;
    const QRectF own(0, 0, Side, Side);
    const QRectF far
        = state.range(0) == 1 ? QRectF(-20000, -20000, 40000, 40000) : QRectF(lo, lo, span, span);
    const bool viaWindow = state.range(1) != 0;
    const Stack& st = stack();
    const XafsSpectrum stdSpec = standard();
    const CalibRun::PointSpectrum at = [&](int x, int y) { return st.at(x, y, 0, 0); };
    Analyzed2DRes map(QStringLiteral("a2d esm"));
    qint64 points = 0;
    // One calibration over area; its time in ns.
    const auto calibrate = [&](const QRectF& area) {
        QElapsedTimer clock;
        clock.start();
        if (viaWindow) {
            points += window().run(CalibType::DMidx, area);
            return clock.nsecsElapsed();
        }
        AnalyzeCond raster;
        raster.set(Side, Side, 0, 0, area, -1, -1);
        CalibRun run;
        if (!run.start(raster, stdSpec, conds(CalibType::DMidx), map))
            state.SkipWithError("refused");
        while (run.step(at, map, {}) == CalibRun::Step::More) { }
        benchmark::DoNotOptimize(run.finish(map, false));
        points += run.stats().count;
        return clock.nsecsElapsed();
    };
    // The window is made before the clock runs.
    if (viaWindow)
        window();
    double ownNs = 0, farNs = 0;
    for (auto _ : state) {
        ownNs += double(calibrate(own));
        farNs += double(calibrate(far));
    }
    const double n = double(state.iterations());
    state.counters["own_ms"] = ownNs / n / 1e6;
    state.counters["far_ms"] = farNs / n / 1e6;
    state.counters["far/own"] = farNs / ownNs;
    if (points != 2 * state.iterations() * Side * Side)
        state.SkipWithError("not every pixel was calibrated");
    checkShifts(state, viaWindow ? window().body->eShiftMap : map);
}
BENCHMARK(BM_CalibrateFarSelection)
    ->ArgsProduct({ { 1, 2 }, { 0, 1 } })
    ->ArgNames({ "far", "window" })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

CounterReporter reporter("pixels/s");

// The rate of the run whose name starts with prefix; 0 when it did not run.
double rateOf(const std::string& prefix)
{
    for (const auto& [name, rate] : reporter.values)
        if (name.rfind(prefix, 0) == 0)
            return rate;
    return 0;
}

void printRatios()
{
    for (const char* type : { "0", "1" }) {
        const std::string t = std::string("/innerP:") + type + "/";
        const double direct = rateOf("BM_Calibrate" + t + "calibRun:0/");
        const double run = rateOf("BM_Calibrate" + t + "calibRun:1/");
        const double chain = rateOf("BM_CalibrateThroughWindow" + t);
        if (direct > 0 && chain > 0)
            std::printf(
                "%s: direct loop %.0f pixels/s, CalibRun loop %.0f pixels/s, queued chain through the "
                "window %.0f pixels/s, direct / queued chain %.3f\n",
                type[0] == '1' ? "inner P." : "dMidx", direct, run, chain, direct / chain);
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv, &reporter, [] {
        printRatios();
        theWindow.reset();
    });
}
