#include "calibworkflow.h"

#include "analyzed2dres.h"
#include "body.h"
#include "calibctrl.h"
#include "cmdtables.h"
#include "cursorspectrum.h"
#include "empfile.h"
#include "globals.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "stackloading.h"
#include "tiffdata.h"
#include "viewraster.h"
#include "xafsview.h"

#include <QTextStream>

CalibWorkflow::CalibWorkflow(Body& body, StackLoading& stacks)
    : body(body)
    , stacks(stacks)
{
}

CalibWorkflow::~CalibWorkflow() = default;

void CalibWorkflow::setupCalibCtrl()
{
    eShiftMap.no = 0;
    calibCtrl = std::make_unique<CalibCtrl>();
    connect(body.OpenCalibCtrl, &QPushButton::clicked, calibCtrl.get(), &QWidget::show);
    connect(calibCtrl.get(), &CalibCtrl::newStdFileLoaded, &body, &Body::newStdFile);
    connect(
        calibCtrl.get(), &CalibCtrl::execCalibration, &body, &Body::execCalibration, Qt::QueuedConnection);
    connect(&body, &Body::doCalibNextPoint, &body, &Body::calibNextPoint, Qt::QueuedConnection);
    connect(&body, &Body::calibProgress, calibCtrl.get(), &CalibCtrl::progress);
    connect(&body, &Body::doFinishCalib, &body, &Body::finishCalib);
    connect(calibCtrl.get(), &CalibCtrl::saveEMap, &body, qOverload<const QString&>(&Body::saveEMap));
    connect(calibCtrl.get(), &CalibCtrl::loadEMap, &body, &Body::loadEMap);
    connect(calibCtrl.get(), &CalibCtrl::clearMap, &body, &Body::clearShiftMap);
    connect(body.NormalizeEShift, &QPushButton::clicked, &body, &Body::normalizeEShift);
    body.dispA->showOverLayer = !body.ShowData->isChecked() && !body.ShowI0->isChecked();
}

int CalibWorkflow::targetFitType() const
{
    return calibCtrl && calibCtrl->TargetBGVictreen->isChecked() ? 0 : 1;
}

void CalibWorkflow::newStdFile()
{
    if (!calibCtrl->stdSpectrum)
        return;
    calibStd = *calibCtrl->stdSpectrum;
    if (body.xafsView)
        body.xafsView->setStdSpectrum(calibStd);
}

void CalibWorkflow::clearShiftMap()
{
    eShiftMap.clear();
    calibCtrl->showMapGeometry(0, 0, 0, 0);
    eMapX0 = eMapY0 = 0;
    body.dispA->update();
}

void CalibWorkflow::normalizeEShift()
{
    debugWithTime(QStringLiteral("Start Normalize E Shift"));
    eShiftMap.deglitch2(40);
    eShiftMap.copyProc2Data();
    eShiftMap.genImg();
    body.dispA->update();
    debugWithTime(QStringLiteral("End Normalize E Shift  "));
}

void CalibWorkflow::saveEMap(const QString& fname)
{
    saveEMap(fname, eShiftMap);
}

void CalibWorkflow::saveEMap(const QString& fname, const Analyzed2DRes& map)
{
    Emp::EMPWriteInput in;
    in.e0 = Emp::edgeEnergyInUse(calibCtrl->edgeEnergy(), eMapSourceEdge);
    in.spacing = calibCtrl->crystalSpacing();
    in.xOffset = calibCtrl->xOffset();
    in.yOffset = calibCtrl->yOffset();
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
    req.checkSize = calibCtrl->CheckSize->isChecked();
    const StackGeometry& geom = stacks.geometry();
    req.imgW = geom.w;
    req.imgH = geom.h;
    Emp::EMPMap data;
    const bool ok = Emp::loadEMPFile(fname, req, data, nullptr);
    empH = data.header;
    if (ok) {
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
        map.genImg();
        body.dispA->update();
        calibCtrl->EMPFileName->setText(fname);
    }
    emit body.finishBatchExec(EX_CALIB_LOAD_MAP);
}

EMPHeader CalibWorkflow::loadMapHeader(QTextStream& in)
{
    return Emp::readEMPHeader(in);
}

void CalibWorkflow::execCalibration()
{
    if (calibRun.isRunning()) {
        stopCalibration();
        return;
    }
    AnalyzeCond raster;
    if (!viewRaster(body, raster)) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No calibration : no I1 image is loaded");
        emit body.calibEnded();
        return;
    }
    CalibConds conds = calibCtrl->calibConds();
    conds.sElm = body.suggestElm();
    // A refusal is logged by the run.
    if (!calibRun.start(raster, calibStd, conds, eShiftMap)) {
        emit body.calibEnded();
        return;
    }
    debugWithTime(QStringLiteral("Start Calibration"));
    calibCond = calibRun.raster();
    const TiffData* first = stacks.i1Images().constFirst();
    calibCtrl->showMapGeometry(first->width, first->height, first->x0, first->y0);
    eMapX0 = first->x0;
    eMapY0 = first->y0;
    eMapSourceEdge = calibStd.midx;
    if (calibRun.queueStep())
        emit body.doCalibNextPoint();
}

void CalibWorkflow::stopCalibration()
{
    if (!calibRun.isRunning())
        return;
    calibRun.stop();
    emit body.calibEnded();
}

void CalibWorkflow::calibNextPoint(const BoxSpectrumInputs& in)
{
    const int hw = body.vHWidth();
    const int vw = body.vVWidth();
    const auto spectrumAt = [&](int x, int y) { return boxSpectrum(in, x, y, hw, vw); };
    const auto progress = [&](double percent) { emit body.calibProgress(percent); };
    switch (calibRun.step(spectrumAt, eShiftMap, progress, stepBudgetNs)) {
    case CalibRun::Step::Idle:
        break;
    case CalibRun::Step::More:
        if (calibRun.queueStep())
            emit body.doCalibNextPoint();
        break;
    case CalibRun::Step::Done:
        emit body.doFinishCalib();
        break;
    }
}

void CalibWorkflow::finishCalib()
{
    const CalibSummary summary = calibRun.finish(eShiftMap, body.QuadSurfFittedEShift->isChecked());
    emit body.calibProgress(100);
    calibCtrl->showSummary(summary);
    calibCond = calibRun.raster();
    eShiftMap.genImg();
    body.dispA->update();
    debugWithTime(QStringLiteral("End Calibration   "));
    emit body.calibEnded();
}
