// Body's set-up steps and slots of the image-alignment panel, the second analyzer's checks and
// the Fourier analysis; the behaviour is in ImageChecks.

#include "body.h"

#include "analyzer2.h"
#include "imagechecks.h"
#include "imgproc.h"

// ShowImgProc shows the panel; its requests reach the window's slots.
void Body::setupImgProc()
{
    ImgProc* p = imgProc.get();
    connect(ShowImgProc, &QPushButton::clicked, p, &QWidget::show);
    connect(p, &ImgProc::askGiveData, this, &Body::giveProcData);
    connect(p, &ImgProc::imgShift, this, &Body::setImgShift);
    connect(p, &ImgProc::askClearAllShifts, this, &Body::clearAllShifts);
}

void Body::setupFourierA()
{
    connect(ExecFourierA, &QPushButton::clicked, this, &Body::execFourierA);
}

// The mask box of the second analyzer, then the configured mask.
void Body::setupErrPoints()
{
    connect(analyzer2.get(), &Analyzer2::useErrPMaskToggled, this, &Body::useErrPMaskToggled);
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

bool Body::analysisArea(AnalyzeCond& ac)
{
    return fillAnalyzeCond(ac);
}

Analyzer2* Body::secondAnalyzer()
{
    return analyzer2.get();
}
