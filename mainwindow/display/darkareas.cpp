/*
 * Holds the dark image chosen in its dialog and the I0 and I1 dark rectangles taken from the
 * view's selection, each with its list of per-image values. Setting an area copies the selection,
 * shows it on the panel, restores the view's earlier selection and then fills the values. The
 * update calls fill the list through appendDarkAreaValues with the current dark image. The clear
 * calls empty the list, and only the clearUpdate calls refill it, and only while the area is on.
 * SpectrumAtCursor reads the image, flags and lists for every box spectrum.
 */
#include "darkareas.h"

#include "cursorspectrum.h"
#include "imgdispa.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "tiffdata.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

DarkAreas::DarkAreas(const DarkAreaParts& parts)
    : darkDialog(false, QString())
    , parts(parts)
{
}

DarkAreas::~DarkAreas() = default;

void DarkAreas::setupDataFiles()
{
    // Setup starts with no dark image and both areas off.
    darkImg.reset();
    QObject::connect(parts.selectDark, &QPushButton::clicked, &darkDialog, &QWidget::show);
    i0DarkAreaOn = i1DarkAreaOn = false;
}

void DarkAreas::selectedDark(const QString& fname)
{
    // The old image and name are cleared first, so a file that fails to load leaves no dark image
    // at all rather than the previous one.
    clearDark();
    auto img = std::make_unique<TiffData>();
    if (!img->load(fname, nullptr))
        return;
    parts.fileName->setText(QFileInfo(fname).fileName());
    parts.expTime->setText(QString::number(img->exposureMs, 'g', 6));
    // The image is stored only after a successful load, once the name and exposure fields show it.
    darkImg = std::move(img);
}

void DarkAreas::clearDark()
{
    darkImg.reset();
    parts.fileName->setText(QString());
}

// The rectangle drawn for the dark area is not left as the view's selection.
void DarkAreas::setArea(bool& on, QRectF& area, QList<double>& vals, SelectDataFiles* panel)
{
    on = true;
    // The area is copied before recallOldSelectedArea gives the view back its earlier selection.
    area = parts.view->selectedArea;
    panel->darkArea(area);
    parts.view->recallOldSelectedArea();
    // Values computed for an earlier rectangle must not be reused for the new one.
    vals.clear();
}

void DarkAreas::setI1DarkArea()
{
    setArea(i1DarkAreaOn, i1DarkArea, i1DarkVals, parts.i1Panel);
    updateI1DarkArea();
}

void DarkAreas::setI0DarkArea()
{
    setArea(i0DarkAreaOn, i0DarkArea, i0DarkVals, parts.i0Panel);
    updateI0DarkArea();
}

void DarkAreas::updateI1DarkArea()
{
    appendDarkAreaValues(i1DarkVals, parts.stacks.i1Images(), darkImg.get(), i1DarkArea);
}

void DarkAreas::updateI0DarkArea()
{
    appendDarkAreaValues(i0DarkVals, parts.stacks.i0Images(), darkImg.get(), i0DarkArea);
}

void DarkAreas::clearUpdateI1DarkArea()
{
    // An area that is off stays without values, so nothing is computed for it.
    if (!i1DarkAreaOn)
        return;
    i1DarkVals.clear();
    updateI1DarkArea();
}

void DarkAreas::clearUpdateI0DarkArea()
{
    if (!i0DarkAreaOn)
        return;
    i0DarkVals.clear();
    updateI0DarkArea();
}

void DarkAreas::clearI1DarkArea()
{
    i1DarkAreaOn = false;
    i1DarkVals.clear();
}

void DarkAreas::clearI0DarkArea()
{
    i0DarkAreaOn = false;
    i0DarkVals.clear();
}

void DarkAreas::stackDropped(bool i1)
{
    (i1 ? i1DarkVals : i0DarkVals).clear();
}
