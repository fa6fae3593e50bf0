#include "imagedisplay.h"

#include "analyzed2dres.h"
#include "analyzerport.h"
#include "body.h"
#include "colorbar.h"
#include "colormapping.h"
#include "globals.h"
#include "imgdispa.h"
#include "imgproc.h"
#include "mainwindowlog.h"
#include "selectdatafiles.h"
#include "tiffdata.h"
#include "workflowlinks.h"
#include "xafsview.h"

ImageDisplay::ImageDisplay(Body& body)
    : body(body)
{
}

void ImageDisplay::setupColorBarLinks()
{
    QObject::connect(body.CBar, &ColorBar::cBarUpdating, &body, &Body::cBarUpdating);
    QObject::connect(body.CBarAll, &VPushButton::clicked, &body, &Body::cBarUpdated);
}

void ImageDisplay::setupDispGroup()
{
    dispGroup.addButton(body.ShowData, DISP_I1_IMAGE);
    dispGroup.addButton(body.ShowI0, DISP_I0_IMAGE);
    dispGroup.addButton(body.ShowShiftMap, DISP_ESHIFT_MAP);
    dispGroup.addButton(body.ShowResAnalysis, DISP_RES_MAP);
    for (QAbstractButton* b : dispGroup.buttons())
        QObject::connect(b, &QAbstractButton::toggled, &body, &Body::dispImgSelected);
}

void ImageDisplay::setupNavigation()
{
    ImgDispA* view = body.dispA;
    QObject::connect(body.Prev, &QToolButton::clicked, &body, &Body::prev);
    QObject::connect(body.Next, &QToolButton::clicked, &body, &Body::next);
    QObject::connect(body.SeekBar, &QSlider::sliderMoved, &body, &Body::sliderMoved);
    QObject::connect(body.ZoomIn, &QPushButton::clicked, view, &ImgDispA::setViewWAsSelectedArea);
    QObject::connect(body.ResetScale, &QPushButton::clicked, view, &ImgDispA::resetImageViewWindow);
    QObject::connect(view, &ImgDispA::mouseMoved, &body, qOverload<double, double>(&Body::showXafsSpectrum));
    QObject::connect(view, &DispA::drawImage2, &body, &Body::draw);
    QObject::connect(view, &DispA::mouseMoved0, &body, &Body::onMouseMovedInDispA);
    // The spectrum at the cursor goes out first, then the cursor is remembered.
    QObject::connect(view, &ImgDispA::mouseRPressed, body.xafsView, &XafsView::toStars);
    QObject::connect(view, &ImgDispA::mouseRPressed, &body, &Body::savePos);
    view->setResetMax(body.resetMax_->isChecked());
    QObject::connect(body.resetMax_, &QCheckBox::toggled, view, &ImgDispA::setResetMax);
}

int ImageDisplay::mode() const
{
    return dispGroup.checkedId();
}

bool ImageDisplay::showsI1() const
{
    return body.ShowData->isChecked();
}

SelectDataFiles* ImageDisplay::shownPanel() const
{
    return showsI1() ? body.SelectI1Files : body.SelectI0Files;
}

const QList<TiffData*>& ImageDisplay::shownList() const
{
    return showsI1() ? body.i1Imgs : body.i0Imgs;
}

TiffData* ImageDisplay::shownImage() const
{
    const QList<TiffData*>& list = shownList();
    const int i = shownPanel()->Selected->currentIndex();
    return i >= 0 && i < list.size() ? list.at(i) : nullptr;
}

void ImageDisplay::setCursor(int x, int y)
{
    curX = x;
    curY = y;
}

void ImageDisplay::showData(int no)
{
    const bool mapShown = body.ShowShiftMap->isChecked() || body.ShowResAnalysis->isChecked();
    if (!mapShown)
        body.dispA->setShowOverLayer(false);
    body.SeekBar->setValue(no);
    body.ImgNo->setText(QString::number(no));
    const QList<TiffData*>& list = shownList();
    if (mapShown || no < 0 || no >= list.size())
        return;
    TiffData* img = list.at(no);
    body.dispA->setTiffData(img);
    body.ImgNo->setToolTip(img->fileName);
    body.imgProc->setImgData(img);
}

void ImageDisplay::prev()
{
    shownPanel()->prev();
}

void ImageDisplay::next()
{
    shownPanel()->next();
}

void ImageDisplay::sliderMoved(int idx)
{
    shownPanel()->select(idx);
    const QList<TiffData*>& list = shownList();
    if (idx >= 0 && idx < list.size() && body.xafsView) {
        body.xafsView->imageEnergy = list.at(idx)->energy;
        body.xafsView->update();
    }
    showData(idx);
}

void ImageDisplay::dispImgSelected()
{
    if (body.ShowData->isChecked())
        showData(body.SelectI1Files->Selected->currentIndex());
    if (body.ShowI0->isChecked())
        showData(body.SelectI0Files->Selected->currentIndex());
    if (body.ShowShiftMap->isChecked()) {
        body.dispA->setShowOverLayer(true);
        body.dispA->map = eShiftMapOf(body);
    }
    if (body.ShowResAnalysis->isChecked()) {
        body.dispA->setShowOverLayer(true);
        body.dispA->map = analyzerOf(body).currentResMap();
    }
    body.dispA->update();
}

// The map of a map mode follows the colour bar.
void ImageDisplay::regenerateShownMap()
{
    if (body.ShowShiftMap->isChecked()) {
        Analyzed2DRes* m = eShiftMapOf(body);
        if (m && m->imgValid)
            m->genImg();
    } else if (body.ShowResAnalysis->isChecked()) {
        setupResAnalysisImage();
    }
}

void ImageDisplay::cBarUpdating()
{
    if (body.ShowShiftMap->isChecked() || body.ShowResAnalysis->isChecked()) {
        regenerateShownMap();
    } else if (TiffData* img = shownImage()) {
        img->genImg();
    }
    body.dispA->update();
}

void ImageDisplay::cBarUpdated()
{
    const ColorMapping* bar = theColorBar;
    qCDebug(lcMainWindow) << "cBarUpdated" << (bar ? bar->lowerLimit() : 0.0)
                          << (bar ? bar->upperLimit() : 1.0);
    if (body.ShowShiftMap->isChecked() || body.ShowResAnalysis->isChecked()) {
        regenerateShownMap();
    } else {
        const QList<TiffData*>& list = shownList();
        const int i = shownPanel()->Selected->currentIndex();
        if (i >= 0 && i < list.size()) {
            for (TiffData* img : list)
                img->genImg();
        }
    }
    body.dispA->update();
}

void ImageDisplay::setupResAnalysisImage()
{
    if (Analyzed2DRes* m = analyzerOf(body).currentResMap())
        m->genImg();
}
