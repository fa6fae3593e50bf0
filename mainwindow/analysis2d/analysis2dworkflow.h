#pragma once
// The 2D analysis as the main window drives it: the raster over the image view's area, the
// start/stop toggle, one point in flight at a time through the analyzer window and its worker,
// recording, rendering, deglitching the shown map and the completion reports to the batch.
//
// Completion id 116: every batch call of the toggle gets exactly one. A start that is refused
// (no I1 image, no area, no request per spectrum) and a call that stops a run report at once; a
// run a batch call started reports when it ends, however it ends (last point, a toggle from the
// window, its stack cleared or replaced), unless the interpreter gave up waiting for that call
// first (batchMovedOn): it would take that report for a later call's. A run started from the
// window reports when it completes, as every window operation with a completion id does, and
// nothing when it is stopped. The batch executor therefore reports nothing itself for the
// commands that start a 2D analysis.

#include "analysis2drun.h"
#include "cursorspectrum.h"
#include "endreport.h"
#include "xafsspectrum.h"

#include <optional>

class Analysis2DHost;
class AnalyzerPort;
class StackLoading;

class Analysis2DWorkflow final
{
public:
    // Who called the toggle: the analyzer window's button, or a batch command.
    enum class Caller { Window, Batch };

    // Everything of the analyzer window goes through port; the I1 stack is read through stacks.
    Analysis2DWorkflow(Analysis2DHost& host, StackLoading& stacks, AnalyzerPort& port);

    void toggle(Caller caller);
    // The stop half of the toggle: ends a run in progress. A batch call is reported also when
    // nothing runs.
    void stop(Caller caller);
    // The interpreter waits for no batch call made before: it was stopped, or it has sent
    // another command. A run such a call started then ends without a report, which the
    // interpreter would take for a later call's. A run from the window keeps its report.
    void batchMovedOn();
    // Builds the spectrum of ac's current point (the view bin's box) and hands it to the
    // analyzer, which answers with finished().
    void analyzeAPoint(const AnalyzeCond& ac);
    void pointFinished();
    void recordResForAPoint();
    void generateResImages();
    // Deglitches the shown map with the given conditions; false, nothing done, without one.
    bool deglitch(double factor, double ratio);
    // The I1 stack was cleared or replaced: a run over it ends.
    void i1StackDropped();

    const Analysis2DRun& run() const { return run_; }
    bool running() const { return run_.running(); }

private:
    // A point's spectrum, built while the worker analyses the point before it.
    struct Prepared {
        int x = 0;
        int y = 0;
        XafsSpectrum s;
        SuggestElm sElm;
    };

    Prepared buildAt(int x, int y) const;
    // Hands the run's current point to the analyzer, then builds the next point's spectrum.
    void handCurrentPoint();
    bool start();
    // The analyzer's run flag to the run's own.
    void followRun();
    void complete();
    void endInterrupted();
    // Every end: the run stops, the spectrum built ahead goes.
    void end();
    void reportDone();

    Analysis2DHost& host;
    StackLoading& stacks;
    AnalyzerPort& port;
    Analysis2DRun run_;
    EndReport endReport = EndReport::None; // what the run's end reports; only while running
    std::optional<Prepared> prepared; // set only while a run is in progress: every end drops it
    TotalI0 totalI0; // the file in use when the run started: every point of the run takes it
};
