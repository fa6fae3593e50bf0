#include "imagechecks.h"

#include "analyzecond.h"
#include "analyzer2.h"
#include "body.h"
#include "configstore.h"
#include "darkcheck.h"
#include "errpoints.h"
#include "errpointsmask.h"
#include "fourieranalysis.h"
#include "imgproc.h"
#include "mainwindowlog.h"
#include "procgrid.h"
#include "selectdatafiles.h"
#include "tiffdata.h"

#include <QDir>

ImageChecks::ImageChecks(Body& body)
    : body(body)
{
}

void ImageChecks::setupImgProc()
{
    ImgProc* p = body.imgProc.get();
    QObject::connect(body.ShowImgProc, &QPushButton::clicked, p, &QWidget::show);
    QObject::connect(p, &ImgProc::askGiveData, &body, &Body::giveProcData);
    QObject::connect(p, &ImgProc::imgShift, &body, &Body::setImgShift);
    QObject::connect(p, &ImgProc::askClearAllShifts, &body, &Body::clearAllShifts);
}

// Body::doCollectQInfo is never emitted: collecting is not defined yet, and the button says so
// in the analyzer's log only.
void ImageChecks::setupAnalyzer2Links()
{
    Analyzer2* a2 = body.analyzer2.get();
    QObject::connect(a2, &Analyzer2::startCollectQInfo, &body, &Body::startCollectQInfo);
    QObject::connect(&body, &Body::doCollectQInfo, a2, &Analyzer2::doCollectQInfo);
    QObject::connect(a2, &Analyzer2::askedDarkCheck, &body, &Body::darkCheck);
}

void ImageChecks::setupErrPoints()
{
    QObject::connect(body.analyzer2.get(), &Analyzer2::useErrPMaskToggled, &body, &Body::useErrPMaskToggled);
    setupErrPointsMask(theConfig, theErrPoints, *body.analyzer2);
}

TiffData* ImageChecks::selectedI1Image() const
{
    const int idx = body.SelectI1Files->Selected->currentIndex();
    if (idx < 0 || idx >= body.i1Imgs.size())
        return nullptr;
    return body.i1Imgs.at(idx);
}

void ImageChecks::giveProcData()
{
    if (body.i1Imgs.isEmpty())
        return;
    body.imgProc->setImgData(selectedI1Image());
}

void ImageChecks::setImgShift(int sx, int sy)
{
    storeImageShift(body.i1Imgs, body.SelectI1Files->Selected->currentIndex(), sx, sy);
}

void ImageChecks::clearAllShifts()
{
    clearImageShifts(body.i1Imgs);
}

void ImageChecks::releaseImagesOf(const QList<TiffData*>& stack)
{
    ImgProc* p = body.imgProc.get();
    if (!p)
        return;
    if (&stack == &body.i1Imgs || (p->procImage && stack.contains(p->procImage)))
        p->setImgData(nullptr);
}

void ImageChecks::useErrPMaskToggled(bool f)
{
    theErrPoints.setUse(f);
}

bool ImageChecks::darkCheck()
{
    if (body.i1Imgs.isEmpty()) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No dark check: no I1 image is loaded");
        return false;
    }
    const Analyzer2& a2 = *body.analyzer2;
    return ::darkCheck(QDir::current(), body.i1Imgs, a2.HistgMax->text().toDouble(), a2.histgBins(),
        a2.DarkTh->text().toDouble(), theErrPoints);
}

QStringList ImageChecks::execFourierA()
{
    AnalyzeCond area;
    if (!body.fillAnalyzeCond(area)) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No Fourier analysis: no I1 image is loaded");
        return {};
    }
    // The raster would still visit its first point, and sums over that one point mean nothing.
    if (area.x0 >= area.x1 || area.y0 >= area.y1) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No Fourier analysis: the area is empty");
        return {};
    }
    return execFourierAnalysis(body.i1Imgs, area, body.fft);
}
