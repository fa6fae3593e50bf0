/*
 * Sets up the save-format panel: its radio buttons are split into two exclusive groups, comma or
 * space separation and point-per-line or row-per-line layout, each with a default checked, and the
 * TIFF and text option frames follow SaveAsTiff. The public slots set each choice from outside,
 * such as a batch; the two getters turn the scale fields into numbers.
 */
#include "savedatacfg.h"

#include "textroom.h"

#include <QButtonGroup>

namespace
{
double numberOrZero(const QString& text)
{
    return text.toDouble(); // 0 when the text is no number
}
} // namespace

SaveDataCfg::SaveDataCfg(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    // The two pairs share the text frame with each other: groups keep them apart. The groups
    // belong to the panel so that they go with it.
    auto* separator = new QButtonGroup(this);
    separator->addButton(DataCommaSeparated);
    separator->addButton(DataSpaceSeparated);
    DataCommaSeparated->setChecked(true);
    auto* layout = new QButtonGroup(this);
    layout->addButton(DataXYVal);
    layout->addButton(DataValValVal);
    DataXYVal->setChecked(true);
    // Called by hand because toggled fires only on a change, so the frames match the state the
    // form starts in.
    toggledSaveAs(SaveAsTiff->isChecked());
    connect(SaveAsTiff, &QRadioButton::toggled, this, &SaveDataCfg::toggledSaveAs);
}

SaveDataCfg::~SaveDataCfg() = default;

double SaveDataCfg::tiffScaleMinValue() const
{
    return numberOrZero(TiffScaleMin->text());
}

double SaveDataCfg::tiffScaleMaxValue() const
{
    return numberOrZero(TiffScaleMax->text());
}

void SaveDataCfg::toggledSaveAs(bool f)
{
    // The TIFF options and the text options are never enabled together.
    TiffCfg->setEnabled(f);
    TextCfg->setEnabled(!f);
}

void SaveDataCfg::setSaveAsTiff()
{
    SaveAsTiff->setChecked(true);
}

void SaveDataCfg::setSaveAsText()
{
    SaveAsTextData->setChecked(true);
}

void SaveDataCfg::setSaveTiffScaleFixed(bool f)
{
    TiffFixedScale->setChecked(f);
}

void SaveDataCfg::setSaveTiffScaleMin(double min)
{
    // Six significant digits: 0.0001234567 is shown as 0.000123457.
    TiffScaleMin->setText(QString::number(min, 'g', 6));
}

void SaveDataCfg::setSaveTiffScaleMax(double max)
{
    TiffScaleMax->setText(QString::number(max, 'g', 6));
}

void SaveDataCfg::setSaveTiffAsAnalyzed(bool f)
{
    TiffAsAnalyzed->setChecked(f);
}

void SaveDataCfg::setSaveTextAsCSV()
{
    DataCommaSeparated->setChecked(true);
}

void SaveDataCfg::setSaveTextAsSSV()
{
    DataSpaceSeparated->setChecked(true);
}

void SaveDataCfg::setSaveTextAsXYVal()
{
    DataXYVal->setChecked(true);
}

void SaveDataCfg::setSaveTextAsValValVal()
{
    DataValValVal->setChecked(true);
}
