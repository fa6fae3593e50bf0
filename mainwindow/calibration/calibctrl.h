#pragma once
// The calibration panel: the standard spectrum of the energy calibration, the conditions of a
// run, its start and clear buttons with the progress, the statistics and geometry of the last
// energy-shift map and the buttons of the map file. It calibrates nothing itself: its buttons
// emit signals that the main window handles, and the main window reads and writes its fields.
// A top-level window made hidden by the main window, which owns it; closing it hides it.

#include "calibration.h"
#include "ui_calibctrl.h"

#include <QButtonGroup>
#include <QFrame>
#include <QString>

#include <memory>

class EShiftMapDialog;
class XafsSpectrum;

class CalibCtrl final : public QFrame, public Ui_CalibCtrl
{
    Q_OBJECT

public:
    explicit CalibCtrl(QWidget* parent = nullptr);
    ~CalibCtrl() override;

    // The loaded standard spectrum; null until a file loaded. A file that does not load keeps
    // the standard in use.
    std::unique_ptr<XafsSpectrum> stdSpectrum;
    // Save dialog (any file name, save mode) and load dialog (one existing file) of the map file.
    std::unique_ptr<EShiftMapDialog> saveDialog;
    std::unique_ptr<EShiftMapDialog> loadDialog;

    // Lattice spacing of the selected crystal, Angstrom.
    double crystalSpacing() const;
    // EdgeEeV as a number, 0 when it is not a finite number.
    double edgeEnergy() const;
    // XOffset and YOffset as base-10 integers, 0 when not one or beyond 32 bits.
    int xOffset() const;
    int yOffset() const;
    // The run's conditions as the panel shows them (the suggested element is the caller's):
    // the type, the fit type of the point spectra (0 with TargetBGVictreen checked, else 1),
    // and DEw, DEs and MinDEs, each 0 when not a number.
    CalibConds calibConds() const;

    // Width, Height, XOffset and YOffset := the four values.
    void showMapGeometry(int width, int height, int xOff, int yOff);
    // DEMin, DEMax, DEAvr and DESigma := the summary's values, 6 significant digits.
    void showSummary(const CalibSummary& summary);

signals:
    void newStdFileLoaded();
    void execCalibration();
    void saveEMap(const QString& fname);
    void loadEMap(const QString& fname);
    void clearMap();

public slots:
    // Loads the file through the SelectStd row, as if the user had chosen it.
    void loadStd(const QString& fname);
    void setEdgeEV(const QString& text);
    void loadEShiftMap(const QString& fname);
    // Progress := percent, one decimal, right-aligned in 5 characters.
    void progress(double percent);

private slots:
    void newFile(const QString& fname);
    void stdBGToggled(bool f);

private:
    int stdFitType() const;

    QButtonGroup typeGroup;
    QButtonGroup stdBGGroup;
    QButtonGroup targetBGGroup;
    QString stdFileName; // the file stdSpectrum came from
};
