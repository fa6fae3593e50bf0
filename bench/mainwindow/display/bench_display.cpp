// The spectrum at the cursor in an offscreen main window holding an I1 and an I0 stack of 100
// 16-bit 1024 x 1024 images, a dark image and both dark areas: the time from a pointer move
// over the image view to the spectrum standing in the spectrum window (the box spectrum, its
// analysis, the raw sums, both profiles and the readouts; painting excluded), at view bins 0,
// 2 and 10. Beside it in the same run: the box spectrum alone, and its limit, the bare box sums
// it needs (one per I1 and one per I0 image).

#include "body.h"
#include "configstore.h"
#include "cursorspectrum.h"
#include "darkareas.h"
#include "globals.h"
#include "imgdispa.h"
#include "selectdatafiles.h"
#include "tiffdata.h"
#include "windowbench.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int StackSize = 100;
constexpr int Side = 1024;

TiffData* image16(int seed, double energy)
{
    TiffData* t = rawImage16(Side, Side, 1000, 20999, [seed](int x, int y) {
        return quint16(
            1000 + (unsigned(x) * 2654435761u + unsigned(y) * 40503u + unsigned(seed) * 977u) % 20000);
    });
    t->energy = energy;
    return t;
}

// Made on first use, deleted by main while the application object still exists.
std::unique_ptr<Body> theWindow;

Body& window()
{
    if (theWindow)
        return *theWindow;
    theWindow = std::make_unique<Body>();
    Body& b = *theWindow;
    b.SelectI1Files->setShowLatest(false);
    b.SelectI0Files->setShowLatest(false);
    b.SelectI1Files->setEngByCalc(true);
    b.SelectI1Files->setEvenInEng(true);
    b.SelectI1Files->setEngCalcStart(8900);
    b.SelectI1Files->setEngCalcDelta(2);
    b.SelectI0Files->setEngByCalc(true);
    b.SelectI0Files->setEvenInEng(true);
    b.SelectI0Files->setEngCalcStart(8899);
    b.SelectI0Files->setEngCalcDelta(2);
    for (int i = 0; i < StackSize; ++i) {
        b.loadedI1(image16(i, 0), i, StackSize);
        b.loadedI0(image16(i + 1000, 0), i, StackSize);
    }
    b.finishedLoadI1Files();
    b.finishedLoadI0Files();
    b.darkAreas->darkImg.reset(image16(5000, 0));
    b.dispA->selectedArea = QRectF(0, 0, 20, 20);
    b.setI1DarkArea();
    b.dispA->selectedArea = QRectF(1000, 1000, 20, 20);
    b.setI0DarkArea();
    b.dispA->resize(1024, 1024);
    b.dispA->viewW = QRectF(0, 0, Side, Side);
    // The view's mapper as the first paint leaves it: widget pixels are image pixels.
    b.dispA->coord.setScreenRect(0, 0, Side, Side);
    b.dispA->coord.setRealRange(0, 0, Side, Side);
    return b;
}

void setBin(Body& b, int bin)
{
    b.vHWidth_->setText(QString::number(bin));
    b.vVWidth_->setText(QString::number(bin));
}

void movePointer(Body& b, int x, int y)
{
    const QPointF p(x, y);
    QMouseEvent ev(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b.dispA, &ev);
}

void BM_PointerMoveToSpectrum(benchmark::State& state)
{
    Body& b = window();
    setBin(b, int(state.range(0)));
    int k = 0;
    for (auto _ : state) {
        // Alternate between two points, so every event is a real move.
        const int x = 300 + (k & 1) * 401;
        movePointer(b, x, 500 - (k & 1) * 97);
        ++k;
        benchmark::DoNotOptimize(b.curX);
    }
    if (b.HCross->profile.count() != Side || b.VCross->profile.count() != Side)
        state.SkipWithError("the profiles were not rebuilt");
}
BENCHMARK(BM_PointerMoveToSpectrum)->Arg(0)->Arg(2)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_BoxSpectrum(benchmark::State& state)
{
    Body& b = window();
    const int bin = int(state.range(0));
    for (auto _ : state) {
        const Spectrum s = b.genXafsSpectrum(512, 400, bin, bin);
        benchmark::DoNotOptimize(s.points.constData());
    }
}
BENCHMARK(BM_BoxSpectrum)->Arg(0)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

// The limit: one box sum per I1 image and one per I0 image, nothing else.
void BM_BareBoxSums(benchmark::State& state)
{
    Body& b = window();
    const int bin = int(state.range(0));
    for (auto _ : state) {
        double s = 0;
        for (const TiffData* d : b.i1Imgs)
            s += d->sumAround(512, 400, bin, bin);
        for (const TiffData* d : b.i0Imgs)
            s += d->sumAround(512, 400, bin, bin);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_BareBoxSums)->Arg(0)->Arg(2)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv, nullptr, [] { theWindow.reset(); });
}
