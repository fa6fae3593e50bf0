#include "darkareas.h"

#include "body.h"
#include "cursorspectrum.h"
#include "imgdispa.h"
#include "selectdatafiles.h"
#include "tiffdata.h"

#include <QFileInfo>

DarkAreas::DarkAreas(Body& body)
    : darkDialog(false, QString())
    , body(body)
{
}

DarkAreas::~DarkAreas() = default;

void DarkAreas::setupDataFiles()
{
    darkImg.reset();
    QObject::connect(body.SelectDark, &QPushButton::clicked, &darkDialog, &QWidget::show);
    QObject::connect(body.ClearDark, &QPushButton::clicked, &body, &Body::clearDark);
    QObject::connect(&darkDialog, &QFileDialog::fileSelected, &body, &Body::selectedDark);

    i0DarkAreaOn = i1DarkAreaOn = false;
    SelectDataFiles* i0 = body.SelectI0Files;
    SelectDataFiles* i1 = body.SelectI1Files;
    QObject::connect(i0, &SelectDataFiles::setDarkArea, &body, &Body::setI0DarkArea);
    QObject::connect(i1, &SelectDataFiles::setDarkArea, &body, &Body::setI1DarkArea);
    QObject::connect(i0, &SelectDataFiles::updateDarkArea, &body, &Body::clearUpdateI0DarkArea);
    QObject::connect(i1, &SelectDataFiles::updateDarkArea, &body, &Body::clearUpdateI1DarkArea);
    QObject::connect(i0, &SelectDataFiles::clearDarkArea, &body, &Body::clearI0DarkArea);
    QObject::connect(i1, &SelectDataFiles::clearDarkArea, &body, &Body::clearI1DarkArea);
}

void DarkAreas::selectedDark(const QString& fname)
{
    clearDark();
    auto img = std::make_unique<TiffData>();
    if (!img->load(fname, nullptr))
        return;
    body.DarkFileName->setText(QFileInfo(fname).fileName());
    body.DarkExpTime->setText(QString::number(img->exposureMs, 'g', 6));
    darkImg = std::move(img);
}

void DarkAreas::clearDark()
{
    darkImg.reset();
    body.DarkFileName->setText(QString());
}

// The rectangle drawn for the dark area is not left as the view's selection.
void DarkAreas::setArea(bool& on, QRectF& area, QList<double>& vals, SelectDataFiles* panel)
{
    on = true;
    area = body.dispA->selectedArea;
    panel->darkArea(area);
    body.dispA->recallOldSelectedArea();
    vals.clear();
}

void DarkAreas::setI1DarkArea()
{
    setArea(i1DarkAreaOn, i1DarkArea, i1DarkVals, body.SelectI1Files);
    updateI1DarkArea();
}

void DarkAreas::setI0DarkArea()
{
    setArea(i0DarkAreaOn, i0DarkArea, i0DarkVals, body.SelectI0Files);
    updateI0DarkArea();
}

void DarkAreas::updateI1DarkArea()
{
    appendDarkAreaValues(i1DarkVals, body.i1Imgs, darkImg.get(), i1DarkArea);
}

void DarkAreas::updateI0DarkArea()
{
    appendDarkAreaValues(i0DarkVals, body.i0Imgs, darkImg.get(), i0DarkArea);
}

void DarkAreas::clearUpdateI1DarkArea()
{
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
