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

class Body;

class SpectrumAtCursor final
{
public:
    explicit SpectrumAtCursor(Body& body);

    // Construction: the edge energy of the form's element and its links, the spectrum window,
    // the background windows, the total-I0 rows.
    void setupSuggestedElement();
    void setupXafsView();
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
    void newTotalI0ofI1File(const QString& fname);
    void newTotalI0ofI0File(const QString& fname);

    XafsSpectrum totalI0ofI1;
    XafsSpectrum totalI0ofI0; // loaded and logged; no computation reads it
    XafsFileSelect bgSelect;
    XafsSpectrum bgSpectrum;
    XafsView bgView;
    bool useBG = false;

    // The form's inputs of the box spectrum; the dark-area values still missing are computed
    // first. A loop over many points reads them once (parsing the fields costs as much as a
    // small box) and hands them to boxSpectrum; they stay valid until events run again.
    BoxSpectrumInputs boxInputs();

private:
    ProfileInputs profileInputs(bool isI1) const;
    void warnDarkExposure(const QString& text);
    void loadTotalI0(XafsSpectrum& s, const QString& fname);

    Body& body;
    QString warnedDarkExp; // the DarkExpTime text last warned about
};
