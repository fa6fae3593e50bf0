/*
 * Shows the main XAFS spectrum with its standard and extra spectra on a DispA canvas, in one of
 * four views: normalised, mu with pre- and post-edge lines, raw sums, or an FFT of the raw sums.
 * Setters store the spectra and request a paced repaint, and draw picks the view from the check
 * boxes, sets up coord, and then draws the curves, markers and ticks. The pointer handlers rebuild
 * the same mapping through setViewMapping before converting pixels, and pan or zoom the shown
 * energies viewX0..viewX1. resetXScale returns to the fullX0..fullX1 that fitXRange stored.
 * saveData writes one .dat file per spectrum, named by saveNames.
 */
#include "xafsview.h"

#include "colortables.h"
#include "dispa.h"
#include "filedialogs.h"
#include "textroom.h"
#include "xafsplot.h"

#include "viewslog.h"
#include <QFont>
#include <QPainter>

#include <cmath>

using namespace XafsPlot;

namespace
{

double shiftOf(const Spectrum& s)
{
    // The shift counts only while its spectrum's shiftOn is set; every plotted energy has it
    // subtracted.
    return s.shiftOn ? s.shift : 0;
}

QPen dashed(QPen pen, const QList<qreal>& pattern)
{
    // The pen is taken by value, so the caller's pen keeps its solid style.
    pen.setDashPattern(pattern);
    return pen;
}

// y_k of a normalised curve, 0 beyond its end (it may be shorter than the spectrum).
double normalizedY(const XafsSpectrum& s, int k)
{
    const QList<QPointF>& norm = s.dblNormPreBase.points;
    return k < norm.size() ? norm[k].y() : 0;
}

// Gives the energies that splitAtGaps needs to cut a curve into pieces.
QList<double> xsOf(const QList<QPointF>& points)
{
    QList<double> xs;
    xs.reserve(points.size());
    for (const QPointF& p : points)
        xs.append(p.x());
    return xs;
}

constexpr int LabelMaxPoints = 12;

} // namespace

XafsView::XafsView(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    // The Stars button is hidden; its click is still connected below.
    toStars_->hide();
    // DispA's own zoom and pan stay off; this view pans and zooms only its energy axis, in
    // onMouseMoved and onWheelMoved.
    Xafs->zoomAllowed = false;
    Xafs->panAllowed = false;
    // Each DispA paint calls draw with its painter, so all the drawing below happens inside that
    // paint.
    connect(Xafs, &DispA::drawImage1, this, &XafsView::draw);
    // Repaint requests go through the pacer, and draw reports each finished paint back to it.
    pacer = std::make_unique<RefreshPacer>(Xafs);

    saveDialog = std::make_unique<_FileDialog>(QString(), nullptr);
    saveDialog->setFileMode(QFileDialog::AnyFile);
    saveDialog->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog->setNameFilters({ tr("Data File (*.dat)"), tr("Any Files (* *.*)") });
    connect(Save, &QPushButton::clicked, saveDialog.get(), &QWidget::show);
    connect(saveDialog.get(), &QFileDialog::fileSelected, this, &XafsView::saveData);

    // Both pointer handlers read positions and buttons through this pointer into the canvas's own
    // mouse state.
    mouse = &Xafs->mouse;
    connect(Xafs, &DispA::mouseMoved0, this, &XafsView::onMouseMoved);
    connect(Xafs, &DispA::wheelMoved0, this, &XafsView::onWheelMoved);
    connect(ResetXScale, &QPushButton::clicked, this, &XafsView::resetXScale);
    connect(toStars_, &QPushButton::clicked, this, &XafsView::toStars);
}

XafsView::~XafsView() = default;

double XafsView::setXafsSpectrum(const XafsSpectrum& s)
{
    // The spectrum is stored before fitXRange, which reads it.
    mainSpectrum = s;
    fitXRange();
    update();
    // Returns the main spectrum's edge position minus the standard's; for example, 8984.3 against
    // 8980.0 gives 4.3.
    return mainSpectrum.midx - stdSpectrum.midx;
}

void XafsView::fitXRange()
{
    // With the automatic range off, a new spectrum keeps whatever range the user panned or zoomed
    // to.
    if (!autoXRange)
        return;
    // Only a range that maps onto the plot replaces the one shown: an empty spectrum keeps it,
    // a single energy is opened around itself, energies that are not finite are left out.
    const Range r = plotRange(mainSpectrum.points, true);
    const double d = shiftOf(mainSpectrum);
    // For example, energies 8900..9100 with a shift of 5 switched on give 8895..9095.
    const Range shifted { r.lo - d, r.hi - d };
    if (!shifted.usable())
        return;
    // The range shown and the one that resetXScale returns to are set together.
    viewX0 = fullX0 = shifted.lo;
    viewX1 = fullX1 = shifted.hi;
}

void XafsView::setRawSpectrum(const Spectrum& s)
{
    rawSpectrum = s;
    update();
}

void XafsView::setStdSpectrum(const XafsSpectrum& s)
{
    stdSpectrum = s;
    update();
}

void XafsView::addOtherSpectrum(XafsSpectrum* s)
{
    // Only the pointer is kept, and each paint and save reads the spectrum through it.
    otherSpectra.append(s);
}

void XafsView::update()
{
    // Every request also emits updated, even when the pacer merges several requests into one
    // paint.
    pacer->request();
    emit updated();
}

void XafsView::setNormalize(bool f)
{
    Normalized->setChecked(f);
}

void XafsView::setEnergyCorrection(bool f)
{
    ECorrect->setChecked(f);
}

void XafsView::currentPosition(int ix_, int iy_, int hw_, int vw_)
{
    ix = ix_;
    iy = iy_;
    hw = hw_;
    vw = vw_;
}

bool XafsView::fftView() const
{
    return ShowRaw->isChecked() && ShowFFT->isChecked();
}

void XafsView::setScreen()
{
    // Screen y runs from the bottom (height) to the top (0), so larger values plot higher.
    coord.setScreenRect(0, Xafs->height(), Xafs->width(), 0);
    coord.applyMargins();
}

// The mapping of the Normalized and mu views: the energy range shown and the main curve's y.
void XafsView::setCurveRange()
{
    const Spectrum& curve = Normalized->isChecked() ? mainSpectrum.dblNormPreBase : mainSpectrum;
    const Range y = plotRange(curve.points, false);
    coord.setRealRange(viewX0, y.lo, viewX1, y.hi);
}

QPen XafsView::otherPen(int i) const
{
    // Other spectra beyond the configured pens get a solid one-pixel pen in the colour lineColor
    // gives their index.
    if (i < pens.size())
        return pens[i];
    return QPen(lineColor(i), 1, Qt::SolidLine);
}

void XafsView::draw(QPainter* p)
{
    pacer->painted();
    const bool eCorrect = ECorrect->isChecked();
    setScreen();
    // The normalised and mu views set coord's range while drawing their curves; the raw views set
    // it here, before anything is drawn.
    if (!ShowRaw->isChecked()) {
        if (Normalized->isChecked())
            drawNormalizedView(p, eCorrect);
        else
            drawMuView(p, eCorrect);
    } else {
        // The raw and FFT ranges are set before the markers and ticks so that both use them.
        setRawRange();
    }
    // In the normalised and mu views the markers are painted over the curves; the raw curve is
    // painted over the markers.
    drawMarkers(p);
    if (ShowRaw->isChecked())
        drawRawCurve(p);
    // The status line is rewritten on every paint from the main spectrum.
    ExtMsg->setText(
        statusText(mainSpectrum.dMut, mainSpectrum.midx, mainSpectrum.outOfRange, mainSpectrum.noisy));
}

void XafsView::drawCurve(QPainter* p, const QList<QPointF>& data)
{
    QList<QPointF> screen;
    screen.reserve(data.size());
    for (const QPointF& d : data)
        screen.append({ coord.realToScreenX(d.x()), coord.realToScreenY(d.y()) });
    for (const QPolygon& line : toPolylines(screen))
        p->drawPolyline(line);
}

// A main curve, drawn in pieces wherever the energy jumps by more than MaxJoinGap.
void XafsView::drawPieces(QPainter* p, const QList<QPointF>& data)
{
    // For example, a scan with a skipped region from 9100 to 9300 eV is drawn as two polylines.
    for (const auto& [begin, end] : splitAtGaps(xsOf(data)))
        drawCurve(p, data.mid(begin, end - begin));
}

void XafsView::drawNormalizedView(QPainter* p, bool eCorrect)
{
    setCurveRange();

    const auto normalizedCurve = [](const XafsSpectrum& s) {
        QList<QPointF> data;
        const double shift = shiftOf(s);
        for (int k = 0; k < s.points.size(); ++k)
            data.append({ s.points[k].x() - shift, normalizedY(s, k) });
        return data;
    };
    // The standard is drawn only when it has a normalised curve.
    if (!stdSpectrum.dblNormPreBase.points.isEmpty()) {
        p->setPen(QPen(QColor(255, 0, 0), 1));
        drawCurve(p, normalizedCurve(stdSpectrum));
    }
    for (int i = 0; i < otherSpectra.size(); ++i) {
        p->setPen(otherPen(i));
        drawCurve(p, normalizedCurve(*otherSpectra[i]));
    }

    const Spectrum& norm = mainSpectrum.dblNormPreBase;
    if (norm.points.isEmpty())
        return;
    // This uses the normalised curve's own shift, plus the main spectrum's energy correction when
    // that is switched on.
    const double dx = shiftOf(norm) + (eCorrect ? mainSpectrum.eCorr : 0);
    QList<QPointF> data;
    data.reserve(norm.points.size());
    for (const QPointF& pt : norm.points)
        data.append({ pt.x() - dx, pt.y() });
    p->setPen(QPen(QColor(0, 0, 0), 2));
    drawPieces(p, data);
}

// The pre- and post-edge lines of s at its own energies, with one pen.
void XafsView::drawLines(QPainter* p, const XafsSpectrum& s, const QPen& pen)
{
    QList<QPointF> pre, post;
    const double shift = shiftOf(s);
    for (const QPointF& pt : s.points) {
        const double x = pt.x() - shift;
        // The edge lines are evaluated at the shifted energies, which are the x positions they are
        // drawn at.
        pre.append({ x, s.pre.valueAt(x) });
        post.append({ x, s.post.valueAt(x) });
    }
    p->setPen(pen);
    drawCurve(p, pre);
    drawCurve(p, post);
}

void XafsView::drawMuView(QPainter* p, bool eCorrect)
{
    // Each spectrum is drawn in its own y range, so that every curve fills the plot height.
    const auto setYRange = [this](const XafsSpectrum& s) {
        const Range y = plotRange(s.points, false);
        coord.setRealRange(viewX0, y.lo, viewX1, y.hi);
    };
    const auto curve = [](const XafsSpectrum& s) {
        QList<QPointF> data;
        const double shift = shiftOf(s);
        for (const QPointF& pt : s.points)
            data.append({ pt.x() - shift, pt.y() });
        return data;
    };
    if (!stdSpectrum.points.isEmpty()) {
        setYRange(stdSpectrum);
        drawLines(p, stdSpectrum, dashed(QPen(QColor(220, 192, 0)), { 6, 2 }));
        p->setPen(QPen(QColor(255, 0, 0), 1));
        drawCurve(p, curve(stdSpectrum));
    }
    for (int i = 0; i < otherSpectra.size(); ++i) {
        const XafsSpectrum& s = *otherSpectra[i];
        setYRange(s);
        drawLines(p, s, dashed(otherPen(i), { 6, 2 }));
        p->setPen(otherPen(i));
        drawCurve(p, curve(s));
    }

    // The main spectrum is done last, which leaves coord on its y range for the markers and ticks.
    setYRange(mainSpectrum);
    // The lines stay at the measured energies; only the curve moves with the correction.
    const double shift = shiftOf(mainSpectrum);
    const double dx = shift + (eCorrect ? mainSpectrum.eCorr : 0);
    const QList<QPointF>& pts = mainSpectrum.points;
    // The main curve and its two lines break together at each energy gap.
    for (const auto& [begin, end] : splitAtGaps(xsOf(pts))) {
        QList<QPointF> data, pre, post;
        for (int k = begin; k < end; ++k) {
            const double x = pts[k].x() - shift;
            // Only the curve moves by the correction: a correction of 2 eV moves the curve, not
            // its lines, 2 eV left.
            data.append({ pts[k].x() - dx, pts[k].y() });
            pre.append({ x, mainSpectrum.pre.valueAt(x) });
            post.append({ x, mainSpectrum.post.valueAt(x) });
        }
        p->setPen(dashed(QPen(QColor(0, 192, 220)), { 8, 3 }));
        drawCurve(p, pre);
        p->setPen(dashed(QPen(QColor(0, 220, 192)), { 8, 3, 3, 3 }));
        drawCurve(p, post);
        p->setPen(QPen(QColor(0, 0, 0), 2));
        drawCurve(p, data);
    }
}

void XafsView::drawVerticalLine(QPainter* p, double x)
{
    QPoint top, bottom;
    const double sx = coord.realToScreenX(x);
    // An energy that maps to a non-finite pixel draws no line.
    if (placePixel(sx, coord.plotArea.y1, top) && placePixel(sx, coord.plotArea.y0, bottom))
        p->drawLine(bottom, top);
}

void XafsView::drawMarkers(QPainter* p)
{
    const QList<ElementMark> marks = elemRows ? elemRows->elementMarks() : QList<ElementMark>();
    // An image energy of zero or below draws no green line.
    if (imageEnergy > 0) {
        p->setPen(QPen(QColor(0, 224, 0), 1));
        drawVerticalLine(p, imageEnergy);
    }
    p->setPen(QPen(QColor(255, 0, 0), 1));
    for (const ElementMark& m : marks)
        drawVerticalLine(p, m.energy);
    p->setPen(QPen(QColor(255, 0, 0), 2));
    // The main edge position is drawn last among the lines, two pixels wide, over any element line
    // at the same energy.
    drawVerticalLine(p, mainSpectrum.midx);

    const auto& a = coord.plotArea;
    p->setPen(QPen(QColor(192, 192, 192), 2));
    p->drawLine(QPointF(a.x0, a.y0), QPointF(a.x1, a.y0));
    p->drawLine(QPointF(a.x1, a.y0), QPointF(a.x1, a.y1));
    p->drawLine(QPointF(a.x1, a.y1), QPointF(a.x0, a.y1));
    p->drawLine(QPointF(a.x0, a.y1), QPointF(a.x0, a.y0));

    p->setPen(QPen(QColor(192, 192, 192), 1));
    drawTicks(p);
    drawElementNames(p);
}

void XafsView::drawTicks(QPainter* p)
{
    const auto& a = coord.plotArea;
    const auto& r = coord.realRange;
    // For example, a 400-pixel-high plot with 20 label rows and labelFill 0.8 gives h = 20 and
    // fillH = 16.
    const int h = int((a.y0 - a.y1) / coord.labelRows);
    const int cw = int(int((a.x1 - a.x0) / coord.labelCols) * coord.labelFill);
    const int fillH = int(coord.labelFill * h);
    const auto label = [&](const QRectF& box, int flags, double v) {
        QRectF rect = box;
        labelPainter.drawText(p, rect, QFont(), flags, 1, QString::number(v, 'g', 6), LabelMaxPoints);
    };

    // An axis whose range does not map (empty, reversed, not finite) gets no ticks.
    {
        // tickValues yields no ticks for an axis whose range does not map, so such an axis draws
        // neither lines nor labels.
        const QList<double> ticks = tickValues(r.x0, r.x1);
        const auto xLabel = [&](double t) {
            const double sx = ::toPixel(coord.realToScreenX(t));
            // Each x label sits in a box ten label widths wide, centred on its tick, in the
            // fillH-high band at the bottom of the first label row below the plot.
            label(QRectF(sx - 5 * cw, a.y0 + h - fillH, 10 * cw, fillH), Qt::AlignCenter, t);
        };
        for (double t : ticks) {
            QPoint top, bottom;
            const double sx = coord.realToScreenX(t);
            if (!placePixel(sx, a.y1, top) || !placePixel(sx, a.y0, bottom))
                continue;
            p->drawLine(bottom, top);
            xLabel(t);
        }
        if (!ticks.isEmpty()) {
            // The first and last ticks are labelled again after the loop, even when their lines
            // were skipped.
            xLabel(ticks.first());
            xLabel(ticks.last());
        }
    }
    {
        const QList<double> ticks = tickValues(r.y0, r.y1);
        const auto yLabel = [&](double t, double top, double height) {
            const double sy = ::toPixel(coord.realToScreenY(t));
            label(QRectF(0, sy + top, a.x0 - cw, height), Qt::AlignRight | Qt::AlignVCenter, t);
        };
        for (double t : ticks) {
            QPoint left, right;
            const double sy = coord.realToScreenY(t);
            if (!placePixel(a.x0, sy, left) || !placePixel(a.x1, sy, right))
                continue;
            p->drawLine(left, right);
            yLabel(t, -h / 2, h);
        }
        if (!ticks.isEmpty()) {
            yLabel(ticks.first(), -h / 2, h);
            // The last label's box is only fillH tall and ends h/2 below its tick, while the
            // others span h centred on theirs.
            yLabel(ticks.last(), h / 2 - fillH, fillH);
        }
    }
}

void XafsView::drawElementNames(QPainter* p)
{
    if (!elemRows)
        return;
    const auto& a = coord.plotArea;
    const int h = int((a.y0 - a.y1) / coord.labelRows);
    const int k = int(coord.labelFill * h);
    p->setPen(QPen(QColor(192, 192, 0), 1));
    for (const ElementMark& m : elemRows->elementMarks()) {
        QPoint s;
        // Only the energy is checked here; the y of 0 is a placeholder that the box below does not
        // use.
        if (!placePixel(coord.realToScreenX(m.energy), 0, s))
            continue;
        // The box is as long as the plot is high and k deep, centred on the element's energy, so
        // that the text turned by 270 degrees runs along the marker line.
        QRectF box(s.x() - k / 2, (a.y0 + a.y1) / 2 - k, a.y0 - a.y1, k);
        labelPainter.drawRotatedText(
            p, 270, box, QFont(), Qt::AlignCenter, 1, m.name, LabelMaxPoints, false, QColor());
    }
}

// Raw view: the raw sums on the energy axis shown, so that the markers, the pan and the wheel
// work as in the other views. FFT view: the magnitudes against their index.
void XafsView::setRawRange()
{
    if (!ShowFFT->isChecked()) {
        const Range y = plotRange(rawSpectrum.points, false);
        coord.setRealRange(viewX0, y.lo, viewX1, y.hi);
        return;
    }
    const int n = int(rawSpectrum.points.size());
    // Pointer moves call this too through setViewMapping, so in the FFT view the transform is
    // recomputed on every move as well as on every paint.
    fft.setSize(n);
    fft.forward(rawSpectrum);
    // Fewer than 30 raw points leave the range empty, and openFlat passes an empty range through
    // unchanged.
    const Range y = openFlat(fftYRange(fft.magnitude(), n));
    // The x axis counts magnitudes, from 0 to the number drawn.
    coord.setRealRange(0, y.lo, fftPointCount(n), y.hi);
}

void XafsView::drawRawCurve(QPainter* p)
{
    QList<QPointF> data;
    if (!ShowFFT->isChecked()) {
        const double shift = shiftOf(rawSpectrum);
        for (const QPointF& pt : rawSpectrum.points)
            data.append({ pt.x() - shift, pt.y() });
        p->setPen(QPen(QColor(192, 0, 0), 1));
    } else {
        // The magnitudes of the transform made for this paint's range.
        const double* mag = fft.magnitude();
        const int m = fftPointCount(int(rawSpectrum.points.size()));
        // A null magnitude array draws nothing.
        for (int k = 0; mag && k < m; ++k)
            data.append({ double(k), mag[k] });
        p->setPen(QPen(QColor(0, 192, 0), 1));
    }
    drawCurve(p, data);
}

// The mapping of the view shown, as its paint sets it up, for the pointer's read-outs.
void XafsView::setViewMapping()
{
    setScreen();
    if (ShowRaw->isChecked())
        setRawRange();
    else
        setCurveRange();
}

void XafsView::onMouseMoved()
{
    if (mainSpectrum.points.isEmpty())
        return;
    // Rebuilds the view's mapping before reading pixels, since coord still holds whatever range
    // the last paint or handler left in it.
    setViewMapping();
    const double x = coord.screenToRealX(mouse->curPos.x());
    const double y = coord.screenToRealY(mouse->curPos.y());
    XVal->setText(QStringLiteral("%1").arg(x, 0, 'f', 1));
    YVal->setText(QStringLiteral("%1").arg(y, 0, 'f', 3));
    // nearestIndex searches the measured energies, so the shift is added back to the pointer's
    // energy.
    Position->setText(QStringLiteral("%1").arg(nearestIndex(mainSpectrum.points, x + shiftOf(mainSpectrum))));

    // Left drag without modifiers pans the energy axis; the FFT view has no energy axis.
    if (mouse->pressed && MouseC::code(mouse->pressButton, mouse->pressModifiers) == 0 && !fftView()) {
        // Dragging right moves the range down: with 9000 under the previous position and 9010
        // under the current one, d is -10.
        const double d = coord.screenToRealX(mouse->prevPos.x()) - coord.screenToRealX(mouse->curPos.x());
        const Range moved { viewX0 + d, viewX1 + d };
        if (moved.usable()) {
            viewX0 = moved.lo;
            viewX1 = moved.hi;
        }
    }
}

void XafsView::onWheelMoved()
{
    if (mainSpectrum.points.isEmpty() || fftView())
        return;
    setViewMapping();
    const double a = coord.screenToRealX(mouse->curPos.x());
    // For example, 8900..9100 zoomed by 0.5 about 9000 gives 8950..9050.
    const double f = Xafs->zoomFactor;
    // The energy under the pointer stays in place; a zoom that would collapse or lose the
    // range is not taken.
    const Range zoomed { (viewX0 - a) * f + a, (viewX1 - a) * f + a };
    if (zoomed.usable()) {
        viewX0 = zoomed.lo;
        viewX1 = zoomed.hi;
        // The read-outs just below then use the new range.
        coord.setRealXRange(viewX0, viewX1);
    }
    XVal->setText(QString::number(coord.screenToRealX(mouse->curPos.x()), 'g', 6));
    YVal->setText(QString::number(coord.screenToRealY(mouse->curPos.y()), 'g', 6));
    update();
}

void XafsView::resetXScale()
{
    viewX0 = fullX0;
    viewX1 = fullX1;
    update();
}

void XafsView::saveData(const QString& fname)
{
    const SaveNames names = saveNames(fname, ix, iy, hw, vw, int(otherSpectra.size()));
    // saveText logs a file it cannot write.
    const bool mainSaved = mainSpectrum.saveText(names.main, true);
    stdSpectrum.saveText(names.standard, false);
    // names.others holds one name per entry of otherSpectra, since their count was passed to
    // saveNames.
    for (int i = 0; i < otherSpectra.size(); ++i)
        otherSpectra[i]->saveText(names.others[i], false);
    qCDebug(lcViews) << "xafs view : save data" << names.base << names.main;
    // Nothing is announced for a save whose main file could not be written.
    if (!mainSaved)
        return;
    // The main file is announced first, then the base name for the screen image.
    emit savedXafsData(names.main);
    emit saveScreenAs(names.base);
}

void XafsView::toStars()
{
    QByteArray data;
    // The text is written into memory and sent as bytes; no file is written.
    mainSpectrum.writeText(&data, false);
    emit sendXafsDataToStars(data);
}
