// Body's set-up steps and slots of the image-alignment panel, the second analyzer's checks and
// the Fourier analysis; the behaviour is in ImageChecks.

#include "body.h"
#include "imagechecks.h"

void Body::setupImgProc()
{
    imageChecks->setupImgProc();
}

void Body::setupFourierA()
{
    connect(ExecFourierA, &QPushButton::clicked, this, &Body::execFourierA);
}

void Body::setupErrPoints()
{
    imageChecks->setupErrPoints();
}

void Body::giveProcData()
{
    imageChecks->giveProcData();
}

void Body::setImgShift(int sx, int sy)
{
    imageChecks->setImgShift(sx, sy);
}

void Body::clearAllShifts()
{
    imageChecks->clearAllShifts();
}

void Body::startCollectQInfo() { }

void Body::darkCheck()
{
    imageChecks->darkCheck();
}

void Body::useErrPMaskToggled(bool f)
{
    imageChecks->useErrPMaskToggled(f);
}

void Body::execFourierA()
{
    imageChecks->execFourierA();
}
