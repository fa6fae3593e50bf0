// The main window's display, cursor-spectrum, dark and overlay slots and construction steps:
// each slot forwards to the workflow that owns the behaviour; the steps link the form to them.

#include "body.h"

#include "calibworkflow.h"
#include "colorbar.h"
#include "darkareas.h"
#include "imagedisplay.h"
#include "imageoverlay.h"
#include "imgdispa.h"
#include "mapstatistics.h"
#include "spectrumatcursor.h"
#include "xafsview.h"

// Fit type of the spectrum at the cursor: 0 (Victoreen lines) when the calibration panel asks
// for them, else 1 (straight lines).
int Body::cursorFitType() const
{
    // When the calibration workflow has not been made, the answer falls back to 1, the
    // straight-line fit, so the cursor spectrum can be drawn before calibration exists.
    return calibration ? calibration->targetFitType() : 1;
}

// The workflows read the form, so they come right after it (the display and the calibration,
// whose state Body's members refer to, are made with the window). The spectrum at the cursor
// reads the dark areas, so they come first.
void Body::createViewWorkflows()
{
    // The stack loader is dereferenced here, so it must already exist when this step runs.
    darkAreas = std::make_unique<DarkAreas>(DarkAreaParts {
        SelectDark, DarkFileName, DarkExpTime, dispA, SelectI1Files, SelectI0Files, *stackLoading });
    // Both display and darkAreas are dereferenced, so this must stay after the line above and
    // after the display is made; the window itself is passed as the last part.
    cursorSpectrum
        = std::make_unique<SpectrumAtCursor>(CursorSpectrumParts { vHWidth_, vVWidth_, aHWidth_, aVWidth_,
            DarkExpTime, SelectI1Files, SelectI0Files, UseI0, FluoType, QuadSurfFittedEShift, UseSuggestElm,
            SuggestingElm, SuggestingEdge, SuggestingEeV, DPreE, DPostS, ThJumpSigma, PosX, PosY, EShiftOnTbl,
            EShiftFromStd, ShowXafsView, SelectBG, ShowBG, TotalI0ofI1XAFS, TotalI0ofI0XAFS, *stackLoading,
            *display, *darkAreas, eShiftMap, eMapX0, eMapY0, analyzerPort, analysisRunning, *this });
    // The overlay dereferences cursorSpectrum, so it has to come last of the three.
    overlay = std::make_unique<ImageOverlay>(
        OverlayParts { dispA, CBar, this, BoxSize, HCross, VCross, Value, Value2, DarkValue, PosX, PosY,
            PosLbl, PosSelect, *stackLoading, *display, *cursorSpectrum, *darkAreas, analyzerPort, *this });
}

// The pointer is into the calibration workflow's own map, so it stays valid only while that
// workflow lives; callers must handle the null returned before calibration exists.
Analyzed2DRes* Body::energyShiftMap()
{
    return calibration ? &calibration->eShiftMap : nullptr;
}

void Body::drawStatistics(QPainter* p)
{
    // Statistics exist only after setupStats; a paint before that draws nothing here.
    if (!statistics)
        return;
    // The selected range is drawn on every paint, even during a run; only the statistics refresh
    // waits until analysisRunning is false.
    statistics->drawRange(p);
    // The statistics follow the shown map; they report (and repaint) only on a change.
    if (!analysisRunning)
        statistics->showStatistics();
}

void Body::setupColorBarLinks()
{
    connect(CBar, &ColorBar::cBarUpdating, this, &Body::cBarUpdating);
    connect(CBarAll, &VPushButton::clicked, this, &Body::cBarUpdated);
}

void Body::setupDispGroup()
{
    // imgProc.get() is passed, so the image-processing panel must already be made when this step
    // runs.
    display->setupDispGroup(DisplayWidgets { dispA, ShowData, ShowI0, ShowShiftMap, ShowResAnalysis,
        SelectI1Files, SelectI0Files, SeekBar, ImgNo, imgProc.get() });
    // Each button's toggle, on or off, reaches dispImgSelected, which ignores the flag and lets
    // the display read the group's state again.
    for (QAbstractButton* b : display->dispGroup.buttons())
        connect(b, &QAbstractButton::toggled, this, &Body::dispImgSelected);
}

void Body::setupSuggestedElement()
{
    cursorSpectrum->setupSuggestedElement();
    // Finishing the element edit and changing the edge both end in newElmSuggested.
    connect(SuggestingElm, &QLineEdit::editingFinished, this, &Body::newElmSuggested);
    connect(SuggestingEdge, &QComboBox::currentIndexChanged, this, &Body::newEdgeSuggested);
}

void Body::setupXafsView()
{
    // setupNavigation and setupSaveDialogs both use xafsView, so this step has to run before them.
    xafsView = cursorSpectrum->setupXafsView();
    // Positions emitted through emitCurrentPosition reach the cursor spectrum window through this
    // link.
    connect(this, &Body::currentPosition, xafsView, &XafsView::currentPosition);
    subWindows.append(xafsView);
}

void Body::setupNavigation()
{
    ImgDispA* view = dispA;
    connect(Prev, &QToolButton::clicked, this, &Body::prev);
    connect(Next, &QToolButton::clicked, this, &Body::next);
    connect(SeekBar, &QSlider::sliderMoved, this, &Body::sliderMoved);
    connect(ZoomIn, &QPushButton::clicked, view, &ImgDispA::setViewWAsSelectedArea);
    connect(ResetScale, &QPushButton::clicked, view, &ImgDispA::resetImageViewWindow);
    // qOverload picks the (x, y) form, because showXafsSpectrum also has an overload that takes no
    // arguments.
    connect(view, &ImgDispA::mouseMoved, this, qOverload<double, double>(&Body::showXafsSpectrum));
    connect(view, &DispA::drawImage2, this, &Body::draw);
    connect(view, &DispA::mouseMoved0, this, &Body::onMouseMovedInDispA);
    // The spectrum at the cursor goes out first, then the cursor is remembered.
    connect(view, &ImgDispA::mouseRPressed, xafsView, &XafsView::toStars);
    connect(view, &ImgDispA::mouseRPressed, this, &Body::savePos);
    // The view takes the box's current state first; the link below keeps it in step afterwards.
    view->setResetMax(resetMax_->isChecked());
    connect(resetMax_, &QCheckBox::toggled, view, &ImgDispA::setResetMax);
}

void Body::setupCheckVals()
{
    connect(CheckVals, &QPushButton::clicked, this, &Body::showAnalyzedVals);
}

void Body::setupBackground()
{
    cursorSpectrum->setupBackground();
    // A new background file and a cleared one each go back through the window's slots to the
    // cursor spectrum.
    connect(&cursorSpectrum->bgSelect, &XafsFileSelect::newFile, this, &Body::selectedBG);
    connect(&cursorSpectrum->bgSelect, &XafsFileSelect::cleared, this, &Body::clearedBG);
}

void Body::setupPositionFields()
{
    // Finishing an edit in either field re-reads the position from both.
    connect(PosX, &QLineEdit::editingFinished, this, &Body::newCurPos);
    connect(PosY, &QLineEdit::editingFinished, this, &Body::newCurPos);
    connect(PosMem, &QPushButton::clicked, this, &Body::savePos);
    // PosGo leads to rememberPos, while PosMem and a right click lead to savePos.
    connect(PosGo, &QPushButton::clicked, this, &Body::rememberPos);
    connect(PosDel, &QPushButton::clicked, this, &Body::deletePos);
}

XafsView* Body::cursorSpectrumWindow()
{
    return xafsView;
}

int Body::cursorSpectrumFitType() const
{
    return cursorFitType();
}

// Emitted as a signal so that the cursor spectrum window, linked in setupXafsView, follows the
// position without being called directly.
void Body::emitCurrentPosition(int ix, int iy, int hw, int vw)
{
    emit currentPosition(ix, iy, hw, vw);
}

Spectrum Body::genXafsSpectrum(int ix, int iy, int hw, int vw)
{
    return cursorSpectrum->genXafsSpectrum(ix, iy, hw, vw);
}

Spectrum Body::genRawSpectrum(int ix, int iy, int hw, int vw) const
{
    return cursorSpectrum->genRawSpectrum(ix, iy, hw, vw);
}

Spectrum Body::genHProfile(int iy, int along, int across, bool isI1) const
{
    return cursorSpectrum->genHProfile(iy, along, across, isI1);
}

Spectrum Body::genVProfile(int ix, int along, int across, bool isI1) const
{
    return cursorSpectrum->genVProfile(ix, along, across, isI1);
}

double Body::energyShiftAt(int ix, int iy) const
{
    return cursorSpectrum->energyShiftAt(ix, iy);
}

SuggestElm Body::suggestElm() const
{
    return cursorSpectrum->suggestElm();
}

// The v widths size the box for the spectrum at the cursor; the a widths further down are the ones
// fillAnalyzeCond passes to viewRaster for every 2D operation.
int Body::vHWidth() const
{
    return cursorSpectrum->vHWidth();
}

int Body::vVWidth() const
{
    return cursorSpectrum->vVWidth();
}

int Body::aHWidth() const
{
    return cursorSpectrum->aHWidth();
}

int Body::aVWidth() const
{
    return cursorSpectrum->aVWidth();
}

void Body::showData(int no)
{
    display->showData(no);
}

// Seeking and showing by number take the same path in the display.
void Body::seekImage(int imgNo)
{
    display->showData(imgNo);
}

void Body::prev()
{
    display->prev();
}

void Body::next()
{
    display->next();
}

void Body::sliderMoved(int idx)
{
    display->sliderMoved(idx);
}

// The flag is ignored; the display works out which image to show from the group itself.
void Body::dispImgSelected(bool)
{
    display->dispImgSelected();
}

void Body::cBarUpdating()
{
    display->cBarUpdating();
}

void Body::cBarUpdated()
{
    display->cBarUpdated();
}

void Body::setupResAnalysisImage()
{
    display->setupResAnalysisImage();
}

void Body::showXafsSpectrum(double x, double y)
{
    cursorSpectrum->showXafsSpectrum(x, y);
}

void Body::showXafsSpectrum()
{
    cursorSpectrum->showXafsSpectrum();
}

void Body::selectedBG(const QString& fname)
{
    cursorSpectrum->selectedBG(fname);
}

void Body::clearedBG()
{
    cursorSpectrum->clearedBG();
}

void Body::newTotalI0ofI1File(const QString& fname)
{
    cursorSpectrum->newTotalI0ofI1File(fname);
}

void Body::clearedTotalI0ofI1()
{
    cursorSpectrum->clearedTotalI0ofI1();
}

void Body::newTotalI0ofI0File(const QString& fname)
{
    cursorSpectrum->newTotalI0ofI0File(fname);
}

void Body::newElmSuggested()
{
    cursorSpectrum->newElmSuggested();
}

// The edge index is ignored; an edge change takes the same path as an edited element.
void Body::newEdgeSuggested(int)
{
    cursorSpectrum->newElmSuggested();
}

void Body::selectedDark(const QString& fname)
{
    darkAreas->selectedDark(fname);
}

void Body::clearDark()
{
    darkAreas->clearDark();
}

void Body::setI0DarkArea()
{
    darkAreas->setI0DarkArea();
}

void Body::setI1DarkArea()
{
    darkAreas->setI1DarkArea();
}

void Body::clearUpdateI0DarkArea()
{
    darkAreas->clearUpdateI0DarkArea();
}

void Body::clearUpdateI1DarkArea()
{
    darkAreas->clearUpdateI1DarkArea();
}

void Body::updateI0DarkArea()
{
    darkAreas->updateI0DarkArea();
}

void Body::updateI1DarkArea()
{
    darkAreas->updateI1DarkArea();
}

void Body::clearI0DarkArea()
{
    darkAreas->clearI0DarkArea();
}

void Body::clearI1DarkArea()
{
    darkAreas->clearI1DarkArea();
}

// Reached through the view's drawImage2 signal, so the overlay paints on top of each redraw of the
// image.
void Body::draw(QPainter* p)
{
    overlay->draw(p);
}

void Body::onMouseMovedInDispA()
{
    overlay->onMouseMovedInDispA();
}

void Body::showAnalyzedVals()
{
    overlay->showAnalyzedVals();
}

void Body::newCurPos()
{
    overlay->newCurPos();
}

void Body::savePos()
{
    overlay->savePos();
}

void Body::rememberPos()
{
    overlay->rememberPos();
}

void Body::deletePos()
{
    overlay->deletePos();
}

void Body::updatePosLbl()
{
    overlay->updatePosLbl();
}
