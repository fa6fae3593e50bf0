// Body's set-up steps and slots of the image-alignment panel and the second analyzer's checks;
// the behaviour is in ImageChecks.

#include "body.h"
#include "imagechecks.h"

void Body::setupImgProc()
{
    imageChecks->setupImgProc();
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
