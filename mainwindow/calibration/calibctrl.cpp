/*
 * Builds the calibration panel and turns its fields into values for the main window. The crystal
 * list stores each lattice spacing as item data. Radio buttons are grouped so each pair is
 * exclusive. The map file buttons open two file dialogs, and a chosen name is passed on through
 * the panel's signals. newFile loads a chosen standard into a fresh spectrum and replaces
 * stdSpectrum only when the load succeeds. It then analyses the standard with the Std background
 * fit type and copies its edge energy into EdgeEeV. stdBGToggled re-analyses the same standard
 * when that background choice changes.
 */
#include "calibctrl.h"

#include "energyoffiles.h"
#include "filedialogs.h"
#include "mainwindowlog.h"
#include "textroom.h"
#include "xafsspectrum.h"

namespace
{

// One entry of the crystal list: the text shown in SelCrystal and the spacing kept as that item's
// data.
struct Crystal {
    const char* name;
    double spacing; // Angstrom
};

// The table's order is the list's order, so index 0 (Si(111)) is the crystal selected at start.
constexpr Crystal Crystals[] = {
    { "Si(111)", 3.1355316 },
    { "Si(311)", 1.637478 },
    { "Si(333)", 1.0451772 },
    { "Ge(111)", 3.2663822 },
    { "Ge(333)", 1.0887941 },
};

} // namespace

CalibCtrl::CalibCtrl(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    for (const Crystal& c : Crystals)
        SelCrystal->addItem(QLatin1String(c.name), c.spacing);
    SelCrystal->setCurrentIndex(0);

    typeGroup.addButton(CalibTypeDMidX);
    typeGroup.addButton(CalibTypeInnerP);
    // DMidX checked at start matches the DMidx default of CalibConds.
    CalibTypeDMidX->setChecked(true);
    stdBGGroup.addButton(StdBGSimple);
    stdBGGroup.addButton(StdBGVictreen);
    targetBGGroup.addButton(TargetBGSimple);
    targetBGGroup.addButton(TargetBGVictreen);
    // All six radios share one parent: only the groups keep one checked in each.
    StdBGSimple->setChecked(true);
    TargetBGSimple->setChecked(true);
    InnerPCtrl->setVisible(true);

    loadDialog = std::make_unique<EShiftMapDialog>(QString());
    saveDialog = std::make_unique<EShiftMapDialog>(QString());
    saveDialog->setFileMode(QFileDialog::AnyFile);
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SelectStd->Select->setText(tr("Select Std."));

    connect(SelectStd, &XafsFileSelect::newFile, this, &CalibCtrl::newFile);
    connect(ExecCalib, &QPushButton::clicked, this, &CalibCtrl::execCalibration);
    // Only the Victreen radio is connected: inside its group, any change of the Std background
    // toggles this button on or off, so one connection sees every change.
    connect(StdBGVictreen, &QRadioButton::toggled, this, &CalibCtrl::stdBGToggled);
    connect(ClearMap, &QPushButton::clicked, this, &CalibCtrl::clearMap);
    // Save and load both go through a dialog: fileSelected is forwarded straight to the panel's
    // own saveEMap and loadEMap signals.
    connect(SaveMap, &QPushButton::clicked, saveDialog.get(), &QWidget::show);
    connect(saveDialog.get(), &QFileDialog::fileSelected, this, &CalibCtrl::saveEMap);
    connect(LoadMap, &QPushButton::clicked, loadDialog.get(), &QWidget::show);
    connect(loadDialog.get(), &QFileDialog::fileSelected, this, &CalibCtrl::loadEMap);
}

CalibCtrl::~CalibCtrl() = default;

double CalibCtrl::crystalSpacing() const
{
    // With no item selected the data is an invalid QVariant, which converts to 0.
    return SelCrystal->currentData().toDouble();
}

double CalibCtrl::edgeEnergy() const
{
    return Eof::fieldNumber(EdgeEeV->text());
}

int CalibCtrl::xOffset() const
{
    return Eof::fieldCount(XOffset->text());
}

int CalibCtrl::yOffset() const
{
    return Eof::fieldCount(YOffset->text());
}

CalibConds CalibCtrl::calibConds() const
{
    CalibConds c;
    c.type = CalibTypeInnerP->isChecked() ? CalibType::InnerP : CalibType::DMidx;
    // Victoreen maps to 0 and Simple to 1, the same coding that stdFitType uses for the standard.
    c.fitType = TargetBGVictreen->isChecked() ? 0 : 1;
    c.range = Eof::fieldNumber(DEw->text());
    c.step = Eof::fieldNumber(DEs->text());
    c.minStep = Eof::fieldNumber(MinDEs->text());
    return c;
}

void CalibCtrl::showMapGeometry(int width, int height, int xOff, int yOff)
{
    Width->setText(QString::number(width));
    Height->setText(QString::number(height));
    XOffset->setText(QString::number(xOff));
    YOffset->setText(QString::number(yOff));
}

void CalibCtrl::showSummary(const CalibSummary& summary)
{
    DEMin->setText(Eof::fieldText(summary.min));
    DEMax->setText(Eof::fieldText(summary.max));
    DEAvr->setText(Eof::fieldText(summary.mean));
    DESigma->setText(Eof::fieldText(summary.sigma));
}

void CalibCtrl::loadStd(const QString& fname)
{
    SelectStd->load(fname);
}

void CalibCtrl::setEdgeEV(const QString& text)
{
    EdgeEeV->setText(text);
}

void CalibCtrl::loadEShiftMap(const QString& fname)
{
    // Goes the same way as a name chosen in the load dialog.
    emit loadEMap(fname);
}

void CalibCtrl::progress(double percent)
{
    // For example, 7.5 shows as "  7.5" and 100 shows as "100.0".
    Progress->setText(QStringLiteral("%1").arg(percent, 5, 'f', 1));
}

int CalibCtrl::stdFitType() const
{
    return StdBGVictreen->isChecked() ? 0 : 1;
}

void CalibCtrl::newFile(const QString& fname)
{
    // The file is loaded into its own object, so a failed load cannot disturb the standard in use.
    auto s = std::make_unique<XafsSpectrum>();
    if (!s->load(fname)) {
        qCWarning(lcMainWindow).noquote() << QStringLiteral("Can not load the standard spectrum : ") + fname;
        // The standard in use stays, and the row keeps naming its file.
        if (stdSpectrum) {
            SelectStd->Selected->setText(stdFileName);
        } else {
            // With no standard yet, the row is emptied and marked as holding no file, so nothing
            // looks selected.
            SelectStd->clear();
            SelectStd->hasFile = false;
        }
        return;
    }
    stdSpectrum = std::move(s);
    // stdFileName is kept so a later failed load can put this name back in the row.
    stdFileName = fname;
    // The fit type is set before analyze, which reads it, so the standard's background follows the
    // radios.
    stdSpectrum->fitType = stdFitType();
    stdSpectrum->analyze(stdSpectrum->fitType);
    // The analysed edge energy (midx) replaces whatever EdgeEeV held.
    EdgeEeV->setText(Eof::fieldText(stdSpectrum->midx));
    emit newStdFileLoaded();
}

void CalibCtrl::stdBGToggled(bool)
{
    // Before any standard is loaded there is nothing to re-analyse; the choice still applies at
    // the next load through stdFitType.
    if (!stdSpectrum)
        return;
    stdSpectrum->fitType = stdFitType();
    stdSpectrum->analyze(stdSpectrum->fitType);
}
