#pragma once
// One reference row of the linear-combination fits. The row is at once the widget and the
// reference spectrum: it loads the file its selector names, normalises it with Victoreen or
// straight lines as `IsVictreen` says, shows its edge jump (`DMut`) and edge energy (`MidE`),
// shifts it by dE (`DeltaE`, both the spectrum's shift and its eCorr) and shows the fraction
// (`R`, per cent) and amplitude (`T`) of the last fit. GUI thread only.
//
// Public API used by the analyzer window and the main window:
// - takesPartInFit(): the one answer to "does this row take part in a fit" (its Use box is
//   checked and its selector holds a file that loaded; a file that fails to load leaves the
//   row empty, and out of the fits, until one loads). The LCF request, the recording of a
//   2-D run's results and the saving of the maps all ask it, so the k-th used row is the same
//   row everywhere.
// - refInput(): the row's record of an LCF request.
// - setStd(use, dE, fname, isVic): sets up the whole row at once (batch command).
// - setFraction(frac), setAmplitude(amp): the results of a fit.
// - use: mirrors the Use box; maps[0] "LCF Ref 1" (amplitude), maps[1] "LCF Ref 2" (fraction).
// - signals newFileSelected() after every load, once the row's spectrum has changed (the file
//   loaded and analysed, or the row emptied by a load that failed), newDeltaE() after an edit
//   of `DeltaE`.

#include "analyzed2dres.h"
#include "lcffit.h"
#include "ui_lcfreference.h"
#include "xafsspectrum.h"

#include <QFrame>
#include <QList>

class LCFReference final : public QFrame, public Ui_LCFReference, public XafsSpectrum
{
    Q_OBJECT

public:
    explicit LCFReference(QWidget* parent = nullptr);
    ~LCFReference() override;

    bool takesPartInFit() const;
    // used: takesPartInFit(); spectrum: a copy of the row's spectrum with its shift, eCorr,
    // lines and derived curves.
    LCFRefInput refInput() const;

    // `R` := 100·frac as "%5.2f".
    void setFraction(double frac);
    // `T` := amp in the 'g', 6 form.
    void setAmplitude(double amp);

    bool use = false; // the Use box of the selector, as last reported
    // The amplitude map (0) and the fraction map (1); children of the row, deleted with it.
    QList<Analyzed2DRes*> maps;

signals:
    void newFileSelected();
    void newDeltaE();

public slots:
    // isVic checks `IsVictreen` when empty, "VIC" in any case, or a positive base-10 int;
    // then the selector loads fname, the Use box := use, and dE := dE without newDeltaE.
    void setStd(bool use, double dE, const QString& fname, const QString& isVic);

private slots:
    void newFile(const QString& fname);
    void changedUse(bool f);
    void editedDeltaE();
    void toggledIsVictreen(bool f);

private:
    int lineForm() const { return IsVictreen->isChecked() ? 0 : 1; }
    void setDeltaE(double dE);
};

// Whether an isVic argument of setStd asks for Victoreen lines.
bool isVictreenText(const QString& isVic);
