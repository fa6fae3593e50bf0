#pragma once
// The spectrum at the cursor: the box spectrum of the point under the cursor, corrected by the
// energy shift there, shown in the spectrum window "Spectrum at the position" and handed to the
// analyzer for the live analysis; the builders the 2D analysis, the calibration and the saving
// of spectra use as well; the profiles of the shown image; the suggested element; the
// background spectrum windows and the two total-I0 files.

#include "cursorspectrum.h"
#include "xafsfileselect.h"
#include "xafsspectrum.h"
#include "xafsview.h"

#include <QString>

class Analyzed2DRes;
class AnalyzerPort;
class CursorSpectrumHost;
class DarkAreas;
class ImageDisplay;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SelectDataFiles;
class StackLoading;

// What the spectrum at the cursor works with, all of it living as long as the main window.
struct CursorSpectrumParts {
    // The form's inputs of the box: the half widths of the shown and of the analysed box, the
    // dark exposure time, the panels (with their exposure times) and the switches.
    QLineEdit* vHWidth;
    QLineEdit* vVWidth;
    QLineEdit* aHWidth;
    QLineEdit* aVWidth;
    QLineEdit* darkExpTime;
    SelectDataFiles* i1Panel;
    SelectDataFiles* i0Panel;
    QAbstractButton* useI0;
    QAbstractButton* fluo;
    QAbstractButton* quadSurfFittedEShift;
    // The suggested element.
    QAbstractButton* useSuggestElm;
    QLineEdit* suggestingElm;
    QComboBox* suggestingEdge;
    QLineEdit* suggestingEeV;
    QLineEdit* dPreE;
    QLineEdit* dPostS;
    QLineEdit* thJumpSigma;
    // The readouts of the spectrum shown.
    QLineEdit* posX;
    QLineEdit* posY;
    QLabel* eShiftOnTbl;
    QLabel* eShiftFromStd;
    // The buttons that show the spectrum and background windows; the total-I0 rows.
    QPushButton* showXafsView;
    QPushButton* selectBG;
    QPushButton* showBG;
    XafsFileSelect* totalI0ofI1Row;
    XafsFileSelect* totalI0ofI0Row;
    // The owners of the stacks, of the cursor and the shown image, of the dark image and areas;
    // the calibration's energy-shift map with its detector offsets; the analyzer window and
    // whether a 2D analysis runs (the live analysis waits for it).
    const StackLoading& stacks;
    ImageDisplay& display;
    DarkAreas& dark;
    const Analyzed2DRes& eShiftMap;
    const int& eMapX0;
    const int& eMapY0;
    AnalyzerPort& analyzer;
    const bool& analysisRunning;
    CursorSpectrumHost& host;
};

class SpectrumAtCursor final
{
public:
    explicit SpectrumAtCursor(const CursorSpectrumParts& parts);

    // Construction: the edge energy of the form's element, the spectrum window (returned: the
    // caller owns it and links it), the background windows, the total-I0 rows. The main window
    // links the form's and the windows' signals to its own slots.
    void setupSuggestedElement();
    XafsView* setupXafsView();
    void setupBackground();
    void connectTotalI0Files();

    // Rebuilds and shows the spectrum at the cursor; the second form first moves the cursor to
    // (x, y) truncated (a coordinate that is not a number leaves it where it was).
    void showXafsSpectrum();
    void showXafsSpectrum(double x, double y);

    Spectrum genXafsSpectrum(int ix, int iy, int hw, int vw);
    Spectrum genRawSpectrum(int ix, int iy, int hw, int vw) const;
    Spectrum genHProfile(int iy, int along, int across, bool isI1) const;
    Spectrum genVProfile(int ix, int along, int across, bool isI1) const;
    double energyShiftAt(int ix, int iy) const;
    SuggestElm suggestElm() const;
    int vHWidth() const;
    int vVWidth() const;
    int aHWidth() const;
    int aVWidth() const;

    void newElmSuggested();
    void selectedBG(const QString& fname);
    void clearedBG();
    // A file with no usable I0 is refused with a warning: the file in use (or none) stays, and
    // its row shows that file's name again. Clear drops the file: the spectra take their I0 from
    // the I0 stack (or the pixel count) again.
    void newTotalI0ofI1File(const QString& fname);
    void clearedTotalI0ofI1();
    void newTotalI0ofI0File(const QString& fname);

    // The total-I0 file of the I1 stack in use and its name, which its row shows; empty for none.
    XafsSpectrum totalI0ofI1;
    QString totalI0ofI1File;
    XafsSpectrum totalI0ofI0; // loaded and logged; no computation reads it
    XafsFileSelect bgSelect;
    XafsSpectrum bgSpectrum;
    XafsView bgView;
    bool useBG = false;

    // The form's inputs of the box spectrum; the dark-area values still missing are computed
    // first. A loop over many points reads them once (parsing the fields costs as much as a
    // small box) and hands them to boxSpectrum; they stay valid until events run again.
    BoxSpectrumInputs boxInputs();
    // The same with kept in place of the total-I0 file in use; kept must outlive the inputs.
    BoxSpectrumInputs boxInputs(const TotalI0& kept);
    // The total-I0 file in use, by value: what a run keeps from its start.
    TotalI0 totalI0InUse() const;

private:
    ProfileInputs profileInputs(bool isI1) const;
    void warnDarkExposure(const QString& text);
    static void traceTotalI0(const XafsSpectrum& s);

    const CursorSpectrumParts parts;
    QString warnedDarkExp; // the DarkExpTime text last warned about
};
