#include "spectrumatcursor.h"

#include "analyzerport.h"
#include "body.h"
#include "configstore.h"
#include "cursortext.h"
#include "darkareas.h"
#include "elementtables.h"
#include "globals.h"
#include "imagedisplay.h"
#include "mainwindowlog.h"
#include "selectdatafiles.h"
#include "tiffdata.h"
#include "workflowlinks.h"

SpectrumAtCursor::SpectrumAtCursor(Body& body)
    : body(body)
{
}

void SpectrumAtCursor::setupSuggestedElement()
{
    newElmSuggested();
    QObject::connect(body.SuggestingElm, &QLineEdit::editingFinished, &body, &Body::newElmSuggested);
    QObject::connect(body.SuggestingEdge, &QComboBox::currentIndexChanged, &body, &Body::newEdgeSuggested);
}

void SpectrumAtCursor::setupXafsView()
{
    auto* view = new XafsView;
    view->setWindowTitle(Body::tr("Spectrum at the position"));
    view->toStars_->setVisible(showSendToStars(theConfig));
    QObject::connect(body.ShowXafsView, &QPushButton::clicked, view, &QWidget::show);
    QObject::connect(&body, &Body::currentPosition, view, &XafsView::currentPosition);
    body.xafsView = view;
    body.subWindows.append(view);
}

void SpectrumAtCursor::setupBackground()
{
    bgSelect.setWindowTitle(Body::tr("BG File"));
    bgView.setWindowTitle(Body::tr("BG Specturm"));
    bgView.autoXRange = true;
    bgView.Normalized->setChecked(false);
    useBG = false;
    QObject::connect(body.SelectBG, &QPushButton::clicked, &bgSelect, &QWidget::show);
    QObject::connect(body.ShowBG, &QPushButton::clicked, &bgView, &QWidget::show);
    QObject::connect(&bgSelect, &XafsFileSelect::newFile, &body, &Body::selectedBG);
    QObject::connect(&bgSelect, &XafsFileSelect::cleared, &body, &Body::clearedBG);
}

void SpectrumAtCursor::connectTotalI0Files()
{
    for (XafsFileSelect* row : { body.TotalI0ofI1XAFS, body.TotalI0ofI0XAFS }) {
        row->setMaxSelectBW(50);
        row->setMaxClearBW(50);
    }
    QObject::connect(body.TotalI0ofI1XAFS, &XafsFileSelect::newFile, &body, &Body::newTotalI0ofI1File);
    QObject::connect(body.TotalI0ofI0XAFS, &XafsFileSelect::newFile, &body, &Body::newTotalI0ofI0File);
}

int SpectrumAtCursor::vHWidth() const
{
    return fieldInt(body.vHWidth_->text());
}

int SpectrumAtCursor::vVWidth() const
{
    return fieldInt(body.vVWidth_->text());
}

int SpectrumAtCursor::aHWidth() const
{
    return fieldInt(body.aHWidth_->text());
}

int SpectrumAtCursor::aVWidth() const
{
    return fieldInt(body.aVWidth_->text());
}

// Warned once per text, since the spectrum is rebuilt on every pointer move.
void SpectrumAtCursor::warnDarkExposure(const QString& text)
{
    if (text == warnedDarkExp)
        return;
    warnedDarkExp = text;
    qCWarning(lcMainWindow).noquote()
        << "Dark exposure time" << text << "is not a positive number: the dark image is not subtracted";
}

BoxSpectrumInputs SpectrumAtCursor::boxInputs()
{
    DarkAreas& dark = *body.darkAreas;
    BoxSpectrumInputs in;
    in.i1 = &body.i1Imgs;
    in.i0 = &body.i0Imgs;
    in.dark = dark.darkImg.get();
    in.darkExpMs = fieldDouble(body.DarkExpTime->text());
    if (in.dark && !darkExposureUsable(in.darkExpMs))
        warnDarkExposure(body.DarkExpTime->text());
    in.i1ExpMs = fieldDouble(body.SelectI1Files->ExpTime->text());
    in.i0ExpMs = fieldDouble(body.SelectI0Files->ExpTime->text());
    if (dark.i1DarkAreaOn) {
        dark.updateI1DarkArea();
        in.i1DarkVals = &dark.i1DarkVals;
    }
    if (dark.i0DarkAreaOn) {
        dark.updateI0DarkArea();
        in.i0DarkVals = &dark.i0DarkVals;
    }
    in.useI0 = body.UseI0->isChecked();
    in.fluo = body.FluoType->isChecked();
    in.totalI0 = &totalI0ofI1.i0;
    in.totalI0Points = totalI0ofI1.count();
    in.imgW = body.imgW;
    in.imgH = body.imgH;
    return in;
}

Spectrum SpectrumAtCursor::genXafsSpectrum(int ix, int iy, int hw, int vw)
{
    return boxSpectrum(boxInputs(), ix, iy, hw, vw);
}

Spectrum SpectrumAtCursor::genRawSpectrum(int ix, int iy, int hw, int vw) const
{
    return rawSpectrum(body.i1Imgs, body.imgW, body.imgH, ix, iy, hw, vw);
}

ProfileInputs SpectrumAtCursor::profileInputs(bool isI1) const
{
    ProfileInputs in;
    const QList<TiffData*>& stack = isI1 ? body.i1Imgs : body.i0Imgs;
    const int i = body.display->shownPanel()->Selected->currentIndex();
    in.image = i >= 0 && i < stack.size() ? stack.at(i) : nullptr;
    in.isI1 = isI1;
    in.i0 = &body.i0Imgs;
    in.fluo = body.FluoType->isChecked();
    in.imgW = body.imgW;
    in.imgH = body.imgH;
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
    const MapOffsets off { body.imgX0, body.imgY0, body.eMapX0, body.eMapY0 };
    return ::energyShiftAt(body.eShiftMap, body.QuadSurfFittedEShift->isChecked(), off, ix, iy);
}

SuggestElm SpectrumAtCursor::suggestElm() const
{
    SuggestElm s;
    s.use = body.UseSuggestElm->isChecked();
    s.z = symbolToZ(body.SuggestingElm->text());
    s.edge = body.SuggestingEdge->currentIndex();
    s.e0 = fieldDouble(body.SuggestingEeV->text());
    s.dEmin = fieldDouble(body.DPreE->text());
    s.dEmax = fieldDouble(body.DPostS->text());
    s.noiseFactor = fieldDouble(body.ThJumpSigma->text());
    return s;
}

void SpectrumAtCursor::showXafsSpectrum(double x, double y)
{
    body.display->setCursor(cursorCoord(x, body.curX), cursorCoord(y, body.curY));
    showXafsSpectrum();
}

void SpectrumAtCursor::showXafsSpectrum()
{
    XafsView* view = body.xafsView;
    if (view) {
        const TiffData* img = body.display->shownImage();
        view->imageEnergy = img ? img->energy : -1;
        view->update();
    }
    const int x = body.curX;
    const int y = body.curY;
    const int hw = vHWidth();
    const int vw = vVWidth();
    const double t = energyShiftAt(x, y);
    const SuggestElm sElm = suggestElm();
    Spectrum raw;
    const Spectrum mu = boxSpectrum(boxInputs(), x, y, hw, vw, &raw);
    const XafsSpectrum s(mu, QStringLiteral("body-show"), cursorFitType(body), t, sElm);
    const double dE = view ? view->setXafsSpectrum(s) : 0.0;
    if (!analysisRunningIn(body))
        analyzerOf(body).analyzeAndShowSpectrum(s, sElm);
    body.PosX->setText(QString::asprintf("% 4d", x));
    body.PosY->setText(QString::asprintf("% 4d", y));
    body.EShiftOnTbl->setText(QString::asprintf("%6.3f", t));
    body.EShiftFromStd->setText(QString::asprintf("%5.2f", dE));
    if (view)
        view->setRawSpectrum(raw);
    emit body.currentPosition(x, y, hw, vw);
}

void SpectrumAtCursor::newElmSuggested()
{
    const QString e = suggestedEdgeEnergy(body.SuggestingElm->text(), body.SuggestingEdge->currentIndex());
    if (!e.isEmpty())
        body.SuggestingEeV->setText(e);
}

void SpectrumAtCursor::selectedBG(const QString& fname)
{
    useBG = bgSpectrum.load(fname);
    if (!useBG)
        return;
    bgView.setXafsSpectrum(bgSpectrum);
    bgView.fitXRange();
}

void SpectrumAtCursor::clearedBG()
{
    useBG = false;
}

void SpectrumAtCursor::loadTotalI0(XafsSpectrum& s, const QString& fname)
{
    if (!s.load(fname))
        qCWarning(lcMainWindow).noquote() << "Total I0 file" << fname << "gave no points";
    for (int i = 0; i < s.count(); ++i)
        qCDebug(lcMainWindow) << s.xAt(i) << (i < s.i0.count() ? s.i0.points.at(i).y() : 0.0);
}

void SpectrumAtCursor::newTotalI0ofI1File(const QString& fname)
{
    loadTotalI0(totalI0ofI1, fname);
}

void SpectrumAtCursor::newTotalI0ofI0File(const QString& fname)
{
    loadTotalI0(totalI0ofI0, fname);
}
