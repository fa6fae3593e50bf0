/*
 * Links the calibration panel to the main window's stacks, image view and batch reports, and owns
 * the energy-shift map. execCalibration builds a raster from the view, starts a CalibRun and emits
 * nextSliceDue. Each slice that the main window then runs calls calibNextPoint. That call either
 * emits nextSliceDue again or emits lastSliceDone, after which finishCalib shows the summary.
 * Every path out of a run, whether refusal, stop or finish, passes through endRun. Loading and
 * saving map files goes through the Emp functions, using the panel's edge energy, crystal and
 * offsets together with calibCond and eMapSourceEdge.
 */
#include "calibworkflow.h"

#include "analyzed2dres.h"
#include "batchreports.h"
#include "calibctrl.h"
#include "calibhost.h"
#include "cmdtables.h"
#include "cursorspectrum.h"
#include "empfile.h"
#include "globals.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "spectrumatcursor.h"
#include "stackloading.h"
#include "tiffdata.h"
#include "viewraster.h"
#include "xafsview.h"

#include <QTextStream>

CalibWorkflow::CalibWorkflow(CalibHost& host, StackLoading& stacks, BatchReports& reports)
    : host(host)
    , stacks(stacks)
    , reports(reports)
{
}

CalibWorkflow::~CalibWorkflow() = default;

void CalibWorkflow::setupCalibCtrl()
{
    eShiftMap.no = 0;
    calibCtrl = std::make_unique<CalibCtrl>();
}

int CalibWorkflow::targetFitType() const
{
    // Without a panel, the answer is 1 (straight lines).
    return calibCtrl && calibCtrl->TargetBGVictreen->isChecked() ? 0 : 1;
}

void CalibWorkflow::newStdFile()
{
    if (!calibCtrl->stdSpectrum)
        return;
    // A copy is taken, so later loads into the panel change nothing here until newStdFile runs
    // again.
    calibStd = *calibCtrl->stdSpectrum;
    // The cursor spectrum window may not exist yet; it then simply misses this standard.
    if (XafsView* view = host.cursorSpectrumView())
        view->setStdSpectrum(calibStd);
}

void CalibWorkflow::clearShiftMap()
{
    eShiftMap.clear();
    calibCtrl->showMapGeometry(0, 0, 0, 0);
    // The offsets go back to 0 together with the fields, so a later save describes an empty map.
    eMapX0 = eMapY0 = 0;
    host.imageView()->update();
}

void CalibWorkflow::normalizeEShift()
{
    debugWithTime(QStringLiteral("Start Normalize E Shift"));
    eShiftMap.deglitch2(40);
    eShiftMap.copyProc2Data();
    eShiftMap.genImg();
    host.imageView()->update();
    debugWithTime(QStringLiteral("End Normalize E Shift  "));
}

void CalibWorkflow::saveEMap(const QString& fname)
{
    saveEMap(fname, eShiftMap);
}

void CalibWorkflow::saveEMap(const QString& fname, const Analyzed2DRes& map)
{
    Emp::EMPWriteInput in;
    // The panel's edge is used when it is positive; otherwise the map's source edge is. For
    // example, a panel at 0 and a source at 8979 give 8979.
    in.e0 = Emp::edgeEnergyInUse(calibCtrl->edgeEnergy(), eMapSourceEdge);
    in.spacing = calibCtrl->crystalSpacing();
    in.xOffset = calibCtrl->xOffset();
    in.yOffset = calibCtrl->yOffset();
    // calibCond is the raster of the last calibration or load, so the file describes that geometry
    // rather than the current view.
    in.cond = calibCond;
    in.stdFileName = calibCtrl->SelectStd->Selected->text();
    // The writer logs the start and end of the data rows, and says why a save failed.
    if (!Emp::saveEMP(fname, in, map, nullptr))
        return;
    calibCtrl->EMPFileName->setText(fname);
}

void CalibWorkflow::loadEMap(const QString& fname)
{
    qCDebug(lcMainWindow).noquote() << QStringLiteral("loading emap") << fname;
    EMPHeader empH;
    loadMap(fname, eShiftMap, empH);
}

void CalibWorkflow::loadMap(const QString& fname, Analyzed2DRes& map, EMPHeader& empH)
{
    Emp::EMPReadRequest req;
    req.panelEdgeEnergy = calibCtrl->edgeEnergy();
    // The map's size is checked against the loaded stacks only when CheckSize is on.
    req.checkSize = calibCtrl->CheckSize->isChecked();
    const StackGeometry& geom = stacks.geometry();
    req.imgW = geom.w;
    req.imgH = geom.h;
    Emp::EMPMap data;
    const bool ok = Emp::loadEMPFile(fname, req, data, nullptr);
    empH = data.header;
    if (ok) {
        // The reader asks for this only when no image is loaded, so the stacks take the map's
        // size.
        if (data.setsImageSize)
            stacks.adoptImageSize(data.header.width, data.header.height);
        Emp::applyEMP(data, map);
        // The offsets, fields and raster describe the main window's own map; an operand map
        // the analyzer reads leaves them.
        if (&map == &eShiftMap) {
            calibCtrl->showMapGeometry(
                data.header.width, data.header.height, data.header.xOffset, data.header.yOffset);
            eMapX0 = data.header.xOffset;
            eMapY0 = data.header.yOffset;
            calibCond = data.cond;
            eMapSourceEdge = data.e0;
        }
        // The image is rebuilt and the file name shown for any map that loaded, the operand maps
        // included.
        map.genImg();
        host.imageView()->update();
        calibCtrl->EMPFileName->setText(fname);
    }
}

EMPHeader CalibWorkflow::loadMapHeader(QTextStream& in)
{
    return Emp::readEMPHeader(in);
}

void CalibWorkflow::execCalibration()
{
    // The report is owed before any branch, so the endRun on every path below settles it.
    reports.owe(EX_CALIB_EXEC);
    // The same button stops a running calibration instead of starting a second one.
    if (calibRun.isRunning()) {
        stopCalibration();
        return;
    }
    const SpectrumAtCursor& spectra = host.spectrumAtCursor();
    AnalyzeCond raster;
    if (!viewRaster(stacks.i1Images(), *host.imageView(), spectra.aHWidth(), spectra.aVWidth(), raster)) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No calibration : no I1 image is loaded");
        endRun();
        return;
    }
    // The conditions are read once here; edits to the panel during the run do not reach it.
    CalibConds conds = calibCtrl->calibConds();
    conds.sElm = spectra.suggestElm();
    // A refusal is logged by the run.
    if (!calibRun.start(raster, calibStd, conds, eShiftMap)) {
        endRun();
        return;
    }
    debugWithTime(QStringLiteral("Start Calibration"));
    // One set of conditions per run: a file chosen or cleared during the run waits for the next.
    runTotalI0 = spectra.totalI0InUse();
    qCDebug(lcMainWindow).noquote() << "Calibration with total I0 file"
                                    << (runTotalI0.file.isEmpty() ? QStringLiteral("(none)")
                                                                  : runTotalI0.file);
    calibCond = calibRun.raster();
    const TiffData* first = stacks.i1Images().constFirst();
    // The geometry fields and the map offsets take the first I1 image's size and detector offsets.
    calibCtrl->showMapGeometry(first->width, first->height, first->x0, first->y0);
    eMapX0 = first->x0;
    eMapY0 = first->y0;
    // A later save falls back to this edge when the panel's own edge is not positive.
    eMapSourceEdge = calibStd.midx;
    // A step still queued from a stopped run returns false here, and that step then drives this
    // run.
    if (calibRun.queueStep())
        emit nextSliceDue();
}

void CalibWorkflow::stopCalibration()
{
    if (!calibRun.isRunning())
        return;
    calibRun.stop();
    endRun();
}

void CalibWorkflow::calibNextPoint(const BoxSpectrumInputs& in)
{
    const SpectrumAtCursor& spectra = host.spectrumAtCursor();
    const int hw = spectra.vHWidth();
    const int vw = spectra.vVWidth();
    // Point spectra use the view bin widths, while the raster was laid with the analyze widths.
    const auto spectrumAt = [&](int x, int y) { return boxSpectrum(in, x, y, hw, vw); };
    const auto report = [this](double percent) { emit progress(percent); };
    // With the default 4'000'000 ns, one slice calibrates points for about 4 ms before yielding to
    // the event loop.
    switch (calibRun.step(spectrumAt, eShiftMap, report, stepBudgetNs)) {
    case CalibRun::Step::Idle:
        // A stale step from a stopped run: it does nothing and queues nothing, which ends the
        // chain.
        break;
    case CalibRun::Step::More:
        if (calibRun.queueStep())
            emit nextSliceDue();
        break;
    case CalibRun::Step::Done:
        emit lastSliceDone();
        break;
    }
}

void CalibWorkflow::finishCalib(bool quadSurfFitted)
{
    const CalibSummary summary = calibRun.finish(eShiftMap, quadSurfFitted);
    // Progress is otherwise reported only at the start of each row, so it would never reach 100 by
    // itself.
    emit progress(100);
    calibCtrl->showSummary(summary);
    // calibCond is set again to the run's raster so a save after the run describes it.
    calibCond = calibRun.raster();
    eShiftMap.genImg();
    host.imageView()->update();
    debugWithTime(QStringLiteral("End Calibration   "));
    endRun();
}

void CalibWorkflow::endRun()
{
    // ended is emitted before the reports are settled, so listeners see the end first.
    emit ended();
    reports.settleAll(EX_CALIB_EXEC);
}
