// Map processing: two operand maps, read through the main window's energy-shift map reader or
// captured from the map on display, combined point by point into the processed map.

#include "analyzer.h"

#include "empheader.h"
#include "mapprocessing.h"

void Analyzer::setupMapProcessing()
{
    connect(SelMap1, &QPushButton::clicked, map1Dialog.get(), &QWidget::show);
    connect(SelMap2, &QPushButton::clicked, map2Dialog.get(), &QWidget::show);
    connect(map1Dialog.get(), &QFileDialog::fileSelected, this,
        [this](const QString& fname) { loadMapFile(map1, Map1Name, fname); });
    connect(map2Dialog.get(), &QFileDialog::fileSelected, this,
        [this](const QString& fname) { loadMapFile(map2, Map2Name, fname); });
    connect(CaptureAsMap1, &QPushButton::clicked, this, &Analyzer::captureAsMap1);
    connect(CaptureAsMap2, &QPushButton::clicked, this, &Analyzer::captureAsMap2);
    connect(AskProcessMaps, &QPushButton::clicked, this, &Analyzer::processMaps);
}

// The reader answers within the emit; its header says whether the map was read.
void Analyzer::loadMapFile(Analyzed2DRes& map, QLineEdit* nameField, const QString& fname)
{
    EMPHeader header;
    emit loadMap(fname, map, header);
    if (header.valid)
        nameField->setText(fname);
}

void Analyzer::captureAsMap1()
{
    // Capturing map 1 while it is on display copies nothing (copyFrom of itself).
    map1.copyFrom(currentResMap());
    Map1Name->setText(map1.name);
}

void Analyzer::captureAsMap2()
{
    map2.copyFrom(currentResMap());
    Map2Name->setText(map2.name);
}

MapProcType Analyzer::mapProcType() const
{
    if (ProcTypeSub->isChecked())
        return MapProcType::Sub;
    if (ProcTypeDiv->isChecked())
        return MapProcType::Div;
    if (ProcTypeMask->isChecked())
        return MapProcType::Mask;
    return MapProcType::Sub;
}

void Analyzer::processMaps()
{
    if (!map1.imgValid || !map2.imgValid)
        return;
    // Left at its default when the main window has no image (or nothing answers).
    AnalyzeCond ac;
    emit askAnalyzeCond(ac);
    combineMaps(map1, map2, processedMap, ac, mapProcType());
    // The display follows at the next display change.
    processedMap.genImg();
}
