/*
 * Runs the mode buttons as one exclusive group, and the checked button decides what the view
 * shows. In the image modes that is an I1 or I0 image picked by the shown panel's current entry.
 * In the map modes it is the host's energy-shift map or the analyzer's result map, drawn as an
 * overlay. Prev, Next and the slider act on the panel, and showData then moves the slider and
 * number and, outside map modes, hands the image to the view and the alignment panel. The
 * colour-bar handlers regenerate the shown map or images before repainting. setupDispGroup must
 * run first, since every member reads the copied widgets.
 */
#include "imagedisplay.h"

#include "analyzed2dres.h"
#include "analyzerport.h"
#include "colormapping.h"
#include "displayhost.h"
#include "globals.h"
#include "imgdispa.h"
#include "imgproc.h"
#include "mainwindowlog.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "tiffdata.h"
#include "xafsview.h"

#include <QLineEdit>
#include <QSlider>

ImageDisplay::ImageDisplay(const StackLoading& stacks, AnalyzerPort& analyzer, DisplayHost& host)
    : stacks(stacks)
    , analyzer(analyzer)
    , host(host)
{
}

void ImageDisplay::setupDispGroup(const DisplayWidgets& widgets)
{
    form = widgets;
    // The button ids equal DISP_IMG_ID, so mode() returns one of those values directly.
    dispGroup.addButton(form.showI1, DISP_I1_IMAGE);
    dispGroup.addButton(form.showI0, DISP_I0_IMAGE);
    dispGroup.addButton(form.showShiftMap, DISP_ESHIFT_MAP);
    dispGroup.addButton(form.showResMap, DISP_RES_MAP);
}

int ImageDisplay::mode() const
{
    return dispGroup.checkedId();
}

bool ImageDisplay::showsI1() const
{
    return form.showI1->isChecked();
}

bool ImageDisplay::showsResMap() const
{
    return form.showResMap->isChecked();
}

SelectDataFiles* ImageDisplay::shownPanel() const
{
    // Only the Data mode shows I1. Both map modes fall back to the I0 list and panel.
    return showsI1() ? form.i1Panel : form.i0Panel;
}

const QList<TiffData*>& ImageDisplay::shownList() const
{
    return showsI1() ? stacks.i1Images() : stacks.i0Images();
}

TiffData* ImageDisplay::shownImage() const
{
    const QList<TiffData*>& list = shownList();
    const int i = shownPanel()->Selected->currentIndex();
    // The result is null for index -1, which is what an empty panel gives, and for an index past
    // the stack.
    return i >= 0 && i < list.size() ? list.at(i) : nullptr;
}

void ImageDisplay::setCursor(int x, int y)
{
    // An unchanged position skips the repaint.
    if (x == curX && y == curY)
        return;
    curX = x;
    curY = y;
    // The view draws the cursor box and cross; a cursor moved from outside the view (fields,
    // remembered positions, a load) shows at once.
    if (form.view)
        form.view->update();
}

void ImageDisplay::showData(int no)
{
    const bool aMap = mapShown();
    // The overlay is switched off only for image modes; a map mode keeps its map drawn.
    if (!aMap)
        form.view->setShowOverLayer(false);
    // The number field shows no exactly as given, even -1 from an empty panel, while the slider
    // clamps it to its own range.
    form.seekBar->setValue(no);
    form.imgNo->setText(QString::number(no));
    const QList<TiffData*>& list = shownList();
    // The view keeps its previous image when no is out of range or a map is shown.
    if (aMap || no < 0 || no >= list.size())
        return;
    TiffData* img = list.at(no);
    form.view->setTiffData(img);
    form.imgNo->setToolTip(img->fileName);
    form.alignment->setImgData(img);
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
    // The panel is moved first; the spectrum window then marks the energy of the newly chosen
    // image, when that window exists.
    shownPanel()->select(idx);
    const QList<TiffData*>& list = shownList();
    XafsView* spectrumView = host.cursorSpectrumView();
    if (idx >= 0 && idx < list.size() && spectrumView) {
        spectrumView->imageEnergy = list.at(idx)->energy;
        spectrumView->update();
    }
    showData(idx);
}

void ImageDisplay::dispImgSelected()
{
    if (form.showI1->isChecked())
        showData(form.i1Panel->Selected->currentIndex());
    if (form.showI0->isChecked())
        showData(form.i0Panel->Selected->currentIndex());
    if (form.showShiftMap->isChecked()) {
        form.view->setShowOverLayer(true);
        // The map pointer may be null while there is no calibration, so the view is given whatever
        // the host returns.
        form.view->map = host.energyShiftMap();
    }
    if (form.showResMap->isChecked()) {
        form.view->setShowOverLayer(true);
        form.view->map = analyzer.currentResMap();
    }
    form.view->update();
}

bool ImageDisplay::mapShown() const
{
    return form.showShiftMap->isChecked() || form.showResMap->isChecked();
}

// The map of a map mode follows the colour bar.
void ImageDisplay::regenerateShownMap()
{
    if (form.showShiftMap->isChecked()) {
        Analyzed2DRes* m = host.energyShiftMap();
        // The shift map is regenerated only when its image is marked valid.
        if (m && m->imgValid)
            m->genImg();
    } else if (form.showResMap->isChecked()) {
        setupResAnalysisImage();
    }
}

void ImageDisplay::cBarUpdating()
{
    if (mapShown()) {
        regenerateShownMap();
    } else if (TiffData* img = shownImage()) {
        img->genImg();
    }
    form.view->update();
}

void ImageDisplay::cBarUpdated()
{
    // Without a colour bar the log shows 0 and 1 as the limits.
    const ColorMapping* bar = theColorBar;
    qCDebug(lcMainWindow) << "cBarUpdated" << (bar ? bar->lowerLimit() : 0.0)
                          << (bar ? bar->upperLimit() : 1.0);
    if (mapShown()) {
        regenerateShownMap();
    } else {
        const QList<TiffData*>& list = shownList();
        const int i = shownPanel()->Selected->currentIndex();
        // The whole stack is regenerated, not only the shown image, so stepping later shows images
        // already in the new colours. This happens only while the panel has a valid entry. During
        // a drag, cBarUpdating regenerates just the shown image.
        if (i >= 0 && i < list.size()) {
            for (TiffData* img : list)
                img->genImg();
        }
    }
    form.view->update();
}

void ImageDisplay::setupResAnalysisImage()
{
    if (Analyzed2DRes* m = analyzer.currentResMap())
        m->genImg();
}
