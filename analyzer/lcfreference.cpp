/*
 * Drives one LCF reference row: it loads a file through the selector, re-analyses the spectrum
 * when the line form changes, mirrors the Use box and DeltaE into the spectrum, and shows the fit
 * results. The constructor runs editedDeltaE once, so shift and eCorr match the field from the
 * start; that call also emits newDeltaE.
 */
#include "lcfreference.h"

#include "analyzerlog.h"
#include "fieldtext.h"
#include "referencefile.h"
#include "textroom.h"

bool isVictreenText(const QString& isVic)
{
    // An empty text or "vic" in any case selects Victoreen, as does "3"; "0", "-2" and "abc" do
    // not.
    if (isVic.isEmpty() || isVic.toUpper() == QLatin1String("VIC"))
        return true;
    bool ok = false;
    const int n = isVic.toInt(&ok, 10);
    return ok && n > 0;
}

LCFReference::LCFReference(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    Show->setStyleSheet(QStringLiteral(
        "::indicator:unchecked { background-color: #ccddcc; border-radius: 5px; border: 2px solid "
        "#999999; }::indicator:checked   { background-color: #ffffaa; border-radius: 5px; border: "
        "2px solid #ffaa00; }"));
    for (const char* name : { "LCF Ref 1", "LCF Ref 2" }) {
        auto* map = new Analyzed2DRes(QLatin1String(name));
        map->setParent(this);
        maps.append(map);
    }
    XFS->showUse(true);
    shiftOn = true;
    editedDeltaE();

    connect(XFS, &XafsFileSelect::newFile, this, &LCFReference::newFile);
    connect(XFS, &XafsFileSelect::changedUse, this, &LCFReference::changedUse);
    connect(DeltaE, &QLineEdit::editingFinished, this, &LCFReference::editedDeltaE);
    connect(IsVictreen, &QCheckBox::toggled, this, &LCFReference::toggledIsVictreen);
}

LCFReference::~LCFReference() = default;

bool LCFReference::takesPartInFit() const
{
    // Requiring points keeps a row whose load failed out of the fits even with Use checked, since
    // loadReference empties it.
    return XFS->Use->isChecked() && XFS->hasFile && !points.isEmpty();
}

LCFRefInput LCFReference::refInput() const
{
    return { takesPartInFit(), static_cast<const XafsSpectrum&>(*this) };
}

void LCFReference::setFraction(double frac)
{
    // A frac of 0.1234 shows as "12.34".
    R->setText(QString::asprintf("%5.2f", frac * 100));
}

void LCFReference::setAmplitude(double amp)
{
    T->setText(fieldText(amp));
}

void LCFReference::newFile(const QString& fname)
{
    // A file that fails leaves the row without a reference: it leaves the fits, and its curve,
    // saved spectrum and numbers go, rather than the file chosen before living on under the
    // new name.
    if (!loadReference(*this, fname)) {
        qCWarning(lcAnalyzer) << "Can't load the reference spectrum" << fname;
        XFS->fileNameValid(false);
        DMut->clear();
        MidE->clear();
        emit newFileSelected();
        return;
    }
    XFS->fileNameValid(true);
    // lineForm gives 0 for Victoreen lines and 1 for straight lines.
    analyze(lineForm());
    DMut->setText(fieldText(dMut));
    MidE->setText(fieldText(midx));
    emit newFileSelected();
}

void LCFReference::changedUse(bool f)
{
    use = f;
}

void LCFReference::setDeltaE(double dE)
{
    shift = dE;
    eCorr = dE;
}

void LCFReference::editedDeltaE()
{
    setDeltaE(DeltaE->text().toDouble());
    emit newDeltaE();
}

void LCFReference::toggledIsVictreen(bool)
{
    analyze(lineForm());
}

void LCFReference::setStd(bool use, double dE, const QString& fname, const QString& isVic)
{
    // The box is set before the load, so the load's analysis uses the requested line form.
    IsVictreen->setChecked(isVictreenText(isVic));
    XFS->load(fname);
    XFS->setUse(use);
    this->use = use;
    setDeltaE(dE);
    DeltaE->setText(fieldText(dE));
}
