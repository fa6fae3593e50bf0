// The main window's calibration and energy-shift map slots: each forwards to the calibration
// workflow.

#include "body.h"

#include "calibctrl.h"
#include "calibworkflow.h"
#include "spectrumatcursor.h"

// The panel's requests come here; the run's chain leaves through Body's signals.
void Body::setupCalibCtrl()
{
    calibration->setupCalibCtrl();
    CalibCtrl* panel = calibration->panel();
    CalibWorkflow* calib = calibration.get();
    connect(OpenCalibCtrl, &QPushButton::clicked, panel, &QWidget::show);
    connect(panel, &CalibCtrl::newStdFileLoaded, this, &Body::newStdFile);
    connect(panel, &CalibCtrl::execCalibration, this, &Body::execCalibration, Qt::QueuedConnection);
    connect(calib, &CalibWorkflow::nextSliceDue, this, &Body::doCalibNextPoint);
    connect(this, &Body::doCalibNextPoint, this, &Body::calibNextPoint, Qt::QueuedConnection);
    connect(calib, &CalibWorkflow::progress, this, &Body::calibProgress);
    connect(this, &Body::calibProgress, panel, &CalibCtrl::progress);
    connect(calib, &CalibWorkflow::lastSliceDone, this, &Body::doFinishCalib);
    connect(this, &Body::doFinishCalib, this, &Body::finishCalib);
    connect(calib, &CalibWorkflow::ended, this, &Body::calibEnded);
    connect(panel, &CalibCtrl::saveEMap, this, qOverload<const QString&>(&Body::saveEMap));
    connect(panel, &CalibCtrl::loadEMap, this, &Body::loadEMap);
    connect(panel, &CalibCtrl::clearMap, this, &Body::clearShiftMap);
    connect(NormalizeEShift, &QPushButton::clicked, this, &Body::normalizeEShift);
    dispA->showOverLayer = !ShowData->isChecked() && !ShowI0->isChecked();
}

void Body::execCalibration()
{
    calibration->execCalibration();
}

void Body::calibNextPoint()
{
    // The form's inputs once per step: no event runs between its points. The total-I0 file is
    // the one the run started with.
    calibration->calibNextPoint(cursorSpectrum->boxInputs(calibration->runTotalI0));
}

void Body::finishCalib()
{
    calibration->finishCalib(QuadSurfFittedEShift->isChecked());
}

void Body::newStdFile()
{
    calibration->newStdFile();
}

void Body::clearShiftMap()
{
    calibration->clearShiftMap();
}

void Body::normalizeEShift()
{
    calibration->normalizeEShift();
}

void Body::saveEMap(const QString& fname)
{
    calibration->saveEMap(fname);
}

void Body::saveEMap(const QString& fname, const Analyzed2DRes& map)
{
    calibration->saveEMap(fname, map);
}

void Body::loadEMap(const QString& fname)
{
    calibration->loadEMap(fname);
}

void Body::loadMap(const QString& fname, Analyzed2DRes& map, EMPHeader& empH)
{
    calibration->loadMap(fname, map, empH);
}

EMPHeader Body::loadMapHeader(QTextStream& in)
{
    return calibration->loadMapHeader(in);
}

// What the calibration and the 2D analysis read of the window.
ImgDispA* Body::imageView()
{
    return dispA;
}

SpectrumAtCursor& Body::spectrumAtCursor()
{
    return *cursorSpectrum;
}
