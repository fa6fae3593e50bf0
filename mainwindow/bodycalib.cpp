// The main window's calibration and energy-shift map slots: each forwards to the calibration
// workflow.

#include "body.h"

#include "calibworkflow.h"
#include "spectrumatcursor.h"

void Body::setupCalibCtrl()
{
    calibration->setupCalibCtrl();
}

void Body::execCalibration()
{
    calibration->execCalibration();
}

void Body::calibNextPoint()
{
    // The form's inputs once per step: no event runs between its points.
    calibration->calibNextPoint(cursorSpectrum->boxInputs());
}

void Body::finishCalib()
{
    calibration->finishCalib();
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
