#include "analysis2dworkflow.h"

#include "analysis2dhost.h"
#include "analyzerport.h"
#include "batchreports.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "spectrumatcursor.h"
#include "stackloading.h"
#include "viewraster.h"

#include <utility>

namespace
{

constexpr int RunDoneId = 116; // analyzer_exec_LCF: what every 2D start reports

} // namespace

Analysis2DWorkflow::Analysis2DWorkflow(
    Analysis2DHost& host, StackLoading& stacks, AnalyzerPort& port, BatchReports& reports)
    : host(host)
    , stacks(stacks)
    , port(port)
    , reports(reports)
{
}

// The call owes its report from here: with the run it starts, or now, together with the run it
// stops.
void Analysis2DWorkflow::toggle()
{
    reports.owe(RunDoneId);
    if (run_.running()) {
        endInterrupted();
        return;
    }
    if (!start())
        reportDone();
    else if (run_.running())
        handCurrentPoint();
    else
        complete(); // no point of the raster lies on the image
}

void Analysis2DWorkflow::stop()
{
    if (run_.running())
        endInterrupted();
}

// False when refused: nothing changes then.
bool Analysis2DWorkflow::start()
{
    AnalyzeCond area;
    if (!port.attached())
        return false;
    const SpectrumAtCursor& spectra = host.spectrumAtCursor();
    if (!viewRaster(stacks.i1Images(), *host.imageView(), spectra.aHWidth(), spectra.aVWidth(), area)) {
        qCWarning(lcMainWindow) << "2D analysis not started: no I1 image is loaded";
        return false;
    }
    // Without a request per spectrum no answer would ever come and the run would wait forever.
    if (port.requestsPerSpectrum() == 0) {
        qCWarning(lcMainWindow) << "2D analysis not started: no analysis mode is checked";
        return false;
    }
    const RunModes modes = port.runModes();
    // Before anything changes: a refused run leaves the maps of the last one as they are.
    if (modes.dEdge && !port.prepareDEdgeRef()) {
        qCWarning(lcMainWindow)
            << "2D analysis not started: the edge shift has no reference spectrum to compare with";
        return false;
    }
    port.setProgress(0);
    port.initAnalyzeSpectrum();
    // One set of conditions per run: a file chosen or cleared during the run waits for the next.
    totalI0 = spectra.totalI0InUse();
    qCDebug(lcMainWindow).noquote() << "2D analysis with total I0 file"
                                    << (totalI0.file.isEmpty() ? QStringLiteral("(none)") : totalI0.file);
    run_.start(area, modes, port.mapSources());
    followRun(); // before the first point's requests
    return true;
}

void Analysis2DWorkflow::followRun()
{
    port.setRunInProgress(run_.running());
}

Analysis2DWorkflow::Prepared Analysis2DWorkflow::buildAt(int x, int y) const
{
    SpectrumAtCursor& spectra = host.spectrumAtCursor();
    const double t = spectra.energyShiftAt(x, y);
    const SuggestElm sElm = spectra.suggestElm();
    // A point of a run takes the file the run started with; one asked for outside a run, the file in use.
    const BoxSpectrumInputs in = run_.running() ? spectra.boxInputs(totalI0) : spectra.boxInputs();
    const Spectrum raw = boxSpectrum(in, x, y, spectra.vHWidth(), spectra.vVWidth());
    return Prepared { x, y, XafsSpectrum(raw, QStringLiteral("Body-AaP"), host.spectrumFitType(), t, sElm),
        sElm };
}

void Analysis2DWorkflow::analyzeAPoint(const AnalyzeCond& ac)
{
    if (!port.attached())
        return;
    std::optional<Prepared> p = std::exchange(prepared, std::nullopt);
    if (!p || p->x != ac.curX || p->y != ac.curY)
        p = buildAt(ac.curX, ac.curY);
    port.analyzeSpectrum(p->s, p->sElm);
}

// The worker answers a point in a few microseconds to a few tens; building the next spectrum
// meanwhile takes the build off the round trip, and the point in flight stays the only one.
void Analysis2DWorkflow::handCurrentPoint()
{
    analyzeAPoint(run_.aCond);
    int x = 0;
    int y = 0;
    if (run_.peekNext(x, y))
        prepared = buildAt(x, y);
}

void Analysis2DWorkflow::pointFinished()
{
    // The end of a live analysis at the cursor, or the point in flight of a stopped run.
    if (!run_.running())
        return;
    recordResForAPoint();
    const Analysis2DRun::Step step = run_.advance();
    if (!step.more) {
        complete();
        return;
    }
    if (step.newRow && port.rendersWhileRunning())
        generateResImages();
    if (!step.progress.isEmpty())
        port.showProgress(step.progress);
    handCurrentPoint();
}

void Analysis2DWorkflow::recordResForAPoint()
{
    if (const std::optional<PointResults> r = port.pointResults())
        run_.record(*r, port.lcfRowsInUse(), port.fvSamples());
}

void Analysis2DWorkflow::generateResImages()
{
    if (!port.attached())
        return;
    run_.render();
    if (run_.modes.fv)
        port.updateFVMap();
    host.imageView()->map = port.currentResMap();
}

bool Analysis2DWorkflow::deglitch(double factor, double ratio)
{
    Analyzed2DRes* m = port.currentResMap();
    if (!m)
        return false;
    m->setDeglitchConds(factor, ratio);
    m->selectProcImg(true);
    m->deglitch();
    return true;
}

void Analysis2DWorkflow::i1StackDropped()
{
    if (run_.running())
        endInterrupted();
}

// The last point is recorded (or the raster had none on the image): render, report. The
// analyzer's run flag drops after the render, which the rebuilds deferred during the run follow.
void Analysis2DWorkflow::complete()
{
    end();
    generateResImages();
    host.imageView()->update();
    followRun();
    port.setProgress(100);
    reportDone();
}

// Stopped before its end: nothing recorded, rendered or shown.
void Analysis2DWorkflow::endInterrupted()
{
    end();
    followRun();
    reportDone();
}

void Analysis2DWorkflow::end()
{
    run_.stop();
    prepared.reset();
}

void Analysis2DWorkflow::reportDone()
{
    reports.settleAll(RunDoneId);
}
