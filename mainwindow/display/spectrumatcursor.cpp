/*
 * Gathers the window's fields, the stacks, the dark image and areas and the total I0 of I1 into
 * input structs for the free spectrum functions, and shows what they return. showXafsSpectrum is
 * the main path. It reads the cursor and half widths and builds the box spectrum together with its
 * raw counterpart. It gives that spectrum to the cursor's spectrum window and, outside a running
 * analysis, to the analyzer. It then writes the position and shift fields and reports the position
 * to the host. The class also owns the background file's dialog and view and both total I0
 * spectra. A refused I1 total I0 file leaves the one in use unchanged.
 */
#include "spectrumatcursor.h"

#include "analyzerport.h"
#include "configstore.h"
#include "cursorspectrumhost.h"
#include "cursortext.h"
#include "darkareas.h"
#include "elementtables.h"
#include "globals.h"
#include "imagedisplay.h"
#include "mainwindowlog.h"
#include "selectdatafiles.h"
#include "stackloading.h"
#include "tiffdata.h"

#include <QCoreApplication>

#include <utility>

SpectrumAtCursor::SpectrumAtCursor(const CursorSpectrumParts& parts)
    : parts(parts)
{
}

void SpectrumAtCursor::setupSuggestedElement()
{
    // The eV field is filled from the symbol and edge already in the form.
    newElmSuggested();
}

// The titles here and of the background windows keep the main window's translation context.
XafsView* SpectrumAtCursor::setupXafsView()
{
    // The view is created without a parent here, and the form's button shows it.
    auto* view = new XafsView;
    view->setWindowTitle(QCoreApplication::translate("Body", "Spectrum at the position"));
    view->toStars_->setVisible(showSendToStars(theConfig));
    QObject::connect(parts.showXafsView, &QPushButton::clicked, view, &QWidget::show);
    return view;
}

void SpectrumAtCursor::setupBackground()
{
    bgSelect.setWindowTitle(QCoreApplication::translate("Body", "BG File"));
    bgView.setWindowTitle(QCoreApplication::translate("Body", "BG Specturm"));
    bgView.autoXRange = true;
    bgView.Normalized->setChecked(false);
    useBG = false;
    QObject::connect(parts.selectBG, &QPushButton::clicked, &bgSelect, &QWidget::show);
    QObject::connect(parts.showBG, &QPushButton::clicked, &bgView, &QWidget::show);
}

void SpectrumAtCursor::connectTotalI0Files()
{
    for (XafsFileSelect* row : { parts.totalI0ofI1Row, parts.totalI0ofI0Row }) {
        row->setMaxSelectBW(50);
        row->setMaxClearBW(50);
    }
}

int SpectrumAtCursor::vHWidth() const
{
    // A width field that is not an integer reads 0, which gives a box one pixel wide, for example
    // in the overlay's 2 * 0 + 1.
    return fieldInt(parts.vHWidth->text());
}

int SpectrumAtCursor::vVWidth() const
{
    return fieldInt(parts.vVWidth->text());
}

int SpectrumAtCursor::aHWidth() const
{
    return fieldInt(parts.aHWidth->text());
}

int SpectrumAtCursor::aVWidth() const
{
    return fieldInt(parts.aVWidth->text());
}

// Warned once per text, since the spectrum is rebuilt on every pointer move.
void SpectrumAtCursor::warnDarkExposure(const QString& text)
{
    // A repeated bad text stays quiet; a different bad text warns again.
    if (text == warnedDarkExp)
        return;
    warnedDarkExp = text;
    qCWarning(lcMainWindow).noquote()
        << "Dark exposure time" << text << "is not a positive number: the dark image is not subtracted";
}

BoxSpectrumInputs SpectrumAtCursor::boxInputs()
{
    DarkAreas& dark = parts.dark;
    BoxSpectrumInputs in;
    in.i1 = &parts.stacks.i1Images();
    in.i0 = &parts.stacks.i0Images();
    in.dark = dark.darkImg.get();
    in.darkExpMs = fieldDouble(parts.darkExpTime->text());
    // The warning is given only when a dark image is loaded, since otherwise the exposure time is
    // unused.
    if (in.dark && !darkExposureUsable(in.darkExpMs))
        warnDarkExposure(parts.darkExpTime->text());
    in.i1ExpMs = fieldDouble(parts.i1Panel->ExpTime->text());
    in.i0ExpMs = fieldDouble(parts.i0Panel->ExpTime->text());
    // The values of an active area are brought up to date before every spectrum. An area that is
    // off leaves its pointer unset.
    if (dark.i1DarkAreaOn) {
        dark.updateI1DarkArea();
        in.i1DarkVals = &dark.i1DarkVals;
    }
    if (dark.i0DarkAreaOn) {
        dark.updateI0DarkArea();
        in.i0DarkVals = &dark.i0DarkVals;
    }
    in.useI0 = parts.useI0->isChecked();
    in.fluo = parts.fluo->isChecked();
    // The box spectrum always gets the total I0 of the I1 file in use; totalI0ofI0 is not read
    // here.
    in.totalI0 = &totalI0ofI1.i0;
    in.totalI0Points = totalI0ofI1.count();
    in.imgW = parts.stacks.geometry().w;
    in.imgH = parts.stacks.geometry().h;
    return in;
}

BoxSpectrumInputs SpectrumAtCursor::boxInputs(const TotalI0& kept)
{
    // This overload uses the normal inputs but swaps in a kept copy of a total I0 for the live
    // one.
    BoxSpectrumInputs in = boxInputs();
    in.totalI0 = &kept.i0;
    in.totalI0Points = kept.points;
    return in;
}

TotalI0 SpectrumAtCursor::totalI0InUse() const
{
    // Returns a copy of the I0 points in use, their count and the file they came from.
    return TotalI0 { totalI0ofI1.i0, totalI0ofI1.count(), totalI0ofI1File };
}

Spectrum SpectrumAtCursor::genXafsSpectrum(int ix, int iy, int hw, int vw)
{
    return boxSpectrum(boxInputs(), ix, iy, hw, vw);
}

Spectrum SpectrumAtCursor::genRawSpectrum(int ix, int iy, int hw, int vw) const
{
    return rawSpectrum(
        parts.stacks.i1Images(), parts.stacks.geometry().w, parts.stacks.geometry().h, ix, iy, hw, vw);
}

ProfileInputs SpectrumAtCursor::profileInputs(bool isI1) const
{
    ProfileInputs in;
    const QList<TiffData*>& stack = isI1 ? parts.stacks.i1Images() : parts.stacks.i0Images();
    // The shown panel's index is applied to whichever stack isI1 picks, so both profiles follow
    // the shown image number.
    const int i = parts.display.shownPanel()->Selected->currentIndex();
    in.image = i >= 0 && i < stack.size() ? stack.at(i) : nullptr;
    in.isI1 = isI1;
    in.i0 = &parts.stacks.i0Images();
    in.fluo = parts.fluo->isChecked();
    in.imgW = parts.stacks.geometry().w;
    in.imgH = parts.stacks.geometry().h;
    return in;
}

Spectrum SpectrumAtCursor::genHProfile(int iy, int along, int across, bool isI1) const
{
    return hProfile(profileInputs(isI1), iy, along, across);
}

Spectrum SpectrumAtCursor::genVProfile(int ix, int along, int across, bool isI1) const
{
    return vProfile(profileInputs(isI1), ix, along, across);
}

double SpectrumAtCursor::energyShiftAt(int ix, int iy) const
{
    const StackGeometry& g = parts.stacks.geometry();
    const MapOffsets off { g.x0, g.y0, parts.eMapX0, parts.eMapY0 };
    return ::energyShiftAt(parts.eShiftMap, parts.quadSurfFittedEShift->isChecked(), off, ix, iy);
}

SuggestElm SpectrumAtCursor::suggestElm() const
{
    SuggestElm s;
    s.use = parts.useSuggestElm->isChecked();
    s.z = symbolToZ(parts.suggestingElm->text());
    s.edge = parts.suggestingEdge->currentIndex();
    s.e0 = fieldDouble(parts.suggestingEeV->text());
    s.dEmin = fieldDouble(parts.dPreE->text());
    s.dEmax = fieldDouble(parts.dPostS->text());
    s.noiseFactor = fieldDouble(parts.thJumpSigma->text());
    return s;
}

void SpectrumAtCursor::showXafsSpectrum(double x, double y)
{
    // NaN keeps the current coordinate; values beyond the int range are clamped.
    parts.display.setCursor(cursorCoord(x, parts.display.cursorX()), cursorCoord(y, parts.display.cursorY()));
    showXafsSpectrum();
}

void SpectrumAtCursor::showXafsSpectrum()
{
    XafsView* view = parts.host.cursorSpectrumWindow();
    if (view) {
        const TiffData* img = parts.display.shownImage();
        // The window gets -1 when no image is shown.
        view->imageEnergy = img ? img->energy : -1;
        view->update();
    }
    const int x = parts.display.cursorX();
    const int y = parts.display.cursorY();
    const int hw = vHWidth();
    const int vw = vVWidth();
    const double t = energyShiftAt(x, y);
    const SuggestElm sElm = suggestElm();
    Spectrum raw;
    // raw is filled through the pointer in the same pass as mu.
    const Spectrum mu = boxSpectrum(boxInputs(), x, y, hw, vw, &raw);
    const XafsSpectrum s(mu, QStringLiteral("body-show"), parts.host.cursorSpectrumFitType(), t, sElm);
    // Without the spectrum window the shift from the standard reads 0.
    const double dE = view ? view->setXafsSpectrum(s) : 0.0;
    // While an analysis is running, the analyzer is left alone.
    if (!parts.analysisRunning)
        parts.analyzer.analyzeAndShowSpectrum(s, sElm);
    // These padded texts are what newCurPos reads back, after trimming.
    parts.posX->setText(QString::asprintf("% 4d", x));
    parts.posY->setText(QString::asprintf("% 4d", y));
    parts.eShiftOnTbl->setText(QString::asprintf("%6.3f", t));
    parts.eShiftFromStd->setText(QString::asprintf("%5.2f", dE));
    if (view)
        view->setRawSpectrum(raw);
    parts.host.emitCurrentPosition(x, y, hw, vw);
}

void SpectrumAtCursor::newElmSuggested()
{
    const QString e = suggestedEdgeEnergy(parts.suggestingElm->text(), parts.suggestingEdge->currentIndex());
    // An unknown symbol or edge leaves the eV field as it was.
    if (!e.isEmpty())
        parts.suggestingEeV->setText(e);
}

void SpectrumAtCursor::selectedBG(const QString& fname)
{
    // A failed load turns the background off but leaves bgView showing the previous one.
    useBG = bgSpectrum.load(fname);
    if (!useBG)
        return;
    bgView.setXafsSpectrum(bgSpectrum);
    bgView.fitXRange();
}

void SpectrumAtCursor::clearedBG()
{
    // Only the flag goes; the background spectrum and its view stay loaded.
    useBG = false;
}

void SpectrumAtCursor::traceTotalI0(const XafsSpectrum& s)
{
    for (int i = 0; i < s.count(); ++i)
        qCDebug(lcMainWindow) << s.xAt(i) << (i < s.i0.count() ? s.i0.points.at(i).y() : 0.0);
}

void SpectrumAtCursor::newTotalI0ofI1File(const QString& fname)
{
    // Read into a spectrum of its own: a refused file must not touch the one in use, and a
    // two-column file would otherwise keep the I0 column of the file read before it.
    XafsSpectrum s;
    const bool read = s.load(fname);
    if (!read || !hasTotalI0Values(s.i0)) {
        qCWarning(lcMainWindow).noquote()
            << "Total I0 file" << fname << (read ? "has no I0 values" : "gave no points")
            << "(refused; the I0 of the spectra is unchanged)";
        // The row's field is reset to the file still in use, which is empty when there is none.
        parts.totalI0ofI1Row->Selected->setText(totalI0ofI1File);
        return;
    }
    totalI0ofI1 = std::move(s);
    totalI0ofI1File = fname;
    traceTotalI0(totalI0ofI1);
    // The spectrum is rebuilt so that it uses the new I0 at once.
    showXafsSpectrum();
}

void SpectrumAtCursor::clearedTotalI0ofI1()
{
    // With no file in use there is nothing to drop, and no rebuild happens.
    if (totalI0ofI1File.isEmpty())
        return;
    qCDebug(lcMainWindow).noquote() << "Total I0 file" << totalI0ofI1File << "dropped";
    totalI0ofI1 = XafsSpectrum();
    totalI0ofI1File.clear();
    showXafsSpectrum();
}

void SpectrumAtCursor::newTotalI0ofI0File(const QString& fname)
{
    // Unlike the I1 file, this one is loaded in place, and a failed load is only warned about;
    // whatever the load left is traced.
    if (!totalI0ofI0.load(fname))
        qCWarning(lcMainWindow).noquote() << "Total I0 file" << fname << "gave no points";
    traceTotalI0(totalI0ofI0);
}
