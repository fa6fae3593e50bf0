/*
 * Ties the loaded I1 stack to the image processor, the process-wide error-point mask, the dark
 * check and the Fourier analysis. The host supplies the second analyzer, whose fields give the
 * dark check's limits, and it also supplies the analysis area.
 */
#include "imagechecks.h"

#include "analyzecond.h"
#include "analyzer2.h"
#include "configstore.h"
#include "darkcheck.h"
#include "errpoints.h"
#include "errpointsmask.h"
#include "fourieranalysis.h"
#include "imgproc.h"
#include "mainwindowlog.h"
#include "procgrid.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "tiffdata.h"

#include <QDir>

ImageChecks::ImageChecks(ImageChecksHost& host, const StackLoading& loading, ImgProc& imgProc, FFTHelper& fft)
    : host(host)
    , loading(loading)
    , imgProc(imgProc)
    , fft(fft)
{
}

void ImageChecks::setupErrPoints()
{
    setupErrPointsMask(theConfig, theErrPoints, *host.secondAnalyzer());
}

TiffData* ImageChecks::selectedI1Image() const
{
    const QList<TiffData*>& imgs = loading.i1Images();
    const int idx = loading.i1Panel()->Selected->currentIndex();
    // An index outside the stack, such as -1, gives null.
    if (idx < 0 || idx >= imgs.size())
        return nullptr;
    return imgs.at(idx);
}

void ImageChecks::giveProcData()
{
    // With no I1 image, the processor keeps whatever image it had.
    if (loading.i1Images().isEmpty())
        return;
    imgProc.setImgData(selectedI1Image());
}

void ImageChecks::setImgShift(int sx, int sy)
{
    storeImageShift(loading.i1Images(), loading.i1Panel()->Selected->currentIndex(), sx, sy);
}

void ImageChecks::clearAllShifts()
{
    clearImageShifts(loading.i1Images());
}

void ImageChecks::releaseImagesOf(const QList<TiffData*>& stack)
{
    // The I1 list is matched by address. Any other stack detaches the processor only when it holds
    // the processor's image.
    if (&stack == &loading.i1Images() || (imgProc.procImage && stack.contains(imgProc.procImage)))
        imgProc.setImgData(nullptr);
}

void ImageChecks::useErrPMaskToggled(bool f)
{
    theErrPoints.setUse(f);
}

bool ImageChecks::darkCheck()
{
    const QList<TiffData*>& imgs = loading.i1Images();
    if (imgs.isEmpty()) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No dark check: no I1 image is loaded");
        return false;
    }
    const Analyzer2& a2 = *host.secondAnalyzer();
    return ::darkCheck(QDir::current(), imgs, a2.HistgMax->text().toDouble(), a2.histgBins(),
        a2.DarkTh->text().toDouble(), theErrPoints);
}

QStringList ImageChecks::execFourierA()
{
    AnalyzeCond area;
    // A false return is taken to mean that no I1 image is loaded.
    if (!host.analysisArea(area)) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No Fourier analysis: no I1 image is loaded");
        return {};
    }
    // The raster would still visit its first point, and sums over that one point mean nothing.
    if (area.x0 >= area.x1 || area.y0 >= area.y1) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("No Fourier analysis: the area is empty");
        return {};
    }
    return execFourierAnalysis(loading.i1Images(), area, fft);
}
