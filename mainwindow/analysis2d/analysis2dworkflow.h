#pragma once
// The 2D analysis as the main window drives it: the raster over the image view's area, the
// start/stop toggle, one point in flight at a time through the analyzer window and its worker,
// recording, rendering, deglitching the shown map and the completion reports to the batch.
//
// Completion id 116: every call of the toggle reports once, to the batch command that made it
// (nothing when the window made it). A start that is refused (no I1 image, no area, no request
// per spectrum) and a call that stops a run report at once; a run reports when it ends, however
// it ends (last point, a toggle or stop, its stack cleared or replaced). The batch executor
// therefore reports nothing itself for the commands that start a 2D analysis.

#include "analysis2drun.h"
#include "cursorspectrum.h"
#include "xafsspectrum.h"

#include <optional>

class Analysis2DHost;
class AnalyzerPort;
class BatchReports;
class StackLoading;

class Analysis2DWorkflow final
{
public:
    // Everything of the analyzer window goes through port; the I1 stack is read through stacks;
    // the completions go out through reports.
    Analysis2DWorkflow(Analysis2DHost& host, StackLoading& stacks, AnalyzerPort& port, BatchReports& reports);

    // Starts a run, or stops the one in progress.
    void toggle();
    // The stop half of the toggle: ends a run in progress.
    void stop();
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
    // Every call of the toggle, and the run, report now.
    void reportDone();

    Analysis2DHost& host;
    StackLoading& stacks;
    AnalyzerPort& port;
    BatchReports& reports;
    Analysis2DRun run_;
    std::optional<Prepared> prepared; // set only while a run is in progress: every end drops it
    TotalI0 totalI0; // the file in use when the run started: every point of the run takes it
};
