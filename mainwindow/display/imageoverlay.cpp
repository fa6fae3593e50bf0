/*
 * Paints over the image view and handles the pointer and position fields around it. draw converts
 * image pixels into widget pixels through the view's ChCoord. It paints, in order, the cursor box,
 * the cross over the stack, the selection, the dark areas, the host's statistics and the
 * remembered positions. Remembered positions exist only as entry texts of the position combo box
 * and are parsed again on every paint. A pointer move refreshes the two profiles and the readouts
 * for the pixel under it without moving the cursor. The position fields and remembered entries
 * move the cursor only within the first I1 image and then rebuild the spectrum.
 */
#include "imageoverlay.h"

#include "analyzed2dres.h"
#include "analyzerport.h"
#include "chcoord.h"
#include "colorbar.h"
#include "crosssview.h"
#include "cursortext.h"
#include "darkareas.h"
#include "displayhost.h"
#include "imagedisplay.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "spectrumatcursor.h"
#include "stackloading.h"
#include "tiffdata.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <cmath>

namespace
{

// A rectangle of image pixels (corner and size) in the view's widget pixels, each converted
// value truncated.
QRect screenRect(const ChCoord& c, double x, double y, double w, double h)
{
    return QRect(toPixel(c.realToScreenX(x)), toPixel(c.realToScreenY(y)), toPixel(c.realToScreenDX(w)),
        toPixel(c.realToScreenDY(h)));
}

QPoint screenPoint(const ChCoord& c, double x, double y)
{
    return QPoint(toPixel(c.realToScreenX(x)), toPixel(c.realToScreenY(y)));
}

QRect screenRect(const ChCoord& c, const QRectF& r)
{
    return screenRect(c, r.x(), r.y(), r.width(), r.height());
}

} // namespace

ImageOverlay::ImageOverlay(const OverlayParts& parts)
    : parts(parts)
{
    // The remembered boxes are drawn from the list itself, so every change of it shows at once.
    ImgDispA* view = parts.view;
    // The view is the context of each connection, so the connections end when the view is
    // destroyed.
    const auto repaint = [view] { view->update(); };
    const QAbstractItemModel* positions = parts.posSelect->model();
    QObject::connect(positions, &QAbstractItemModel::rowsInserted, view, repaint);
    QObject::connect(positions, &QAbstractItemModel::rowsRemoved, view, repaint);
    QObject::connect(positions, &QAbstractItemModel::dataChanged, view, repaint);
}

void ImageOverlay::draw(QPainter* p)
{
    const ImgDispA* view = parts.view;
    const ChCoord& c = view->coord;
    // Half widths as doubles: the absolute value of the smallest int is no int.
    const double hw = std::abs(double(parts.spectra.vHWidth()));
    const double vw = std::abs(double(parts.spectra.vVWidth()));
    const double x = parts.display.cursorX();
    const double y = parts.display.cursorY();
    const StackGeometry& g = parts.stacks.geometry();

    p->setPen(QPen(QColor(255, 0, 0), 2));
    // The box covers the pixels within the half widths. With x = 10 and hw = 2 it starts at 8 and
    // is 5 wide, so it covers pixels 8 to 12.
    p->drawRect(screenRect(c, x - hw, y - vw, 2 * hw + 1, 2 * vw + 1));

    p->setPen(QColor(192, 192, 0));
    // The cross runs across the whole stack's geometry, not just the visible part of the view.
    p->drawLine(screenPoint(c, x, 0), screenPoint(c, x, g.h));
    p->drawLine(screenPoint(c, 0, y), screenPoint(c, g.w, y));

    if (view->selected || view->selecting) {
        const QRectF& s = view->selectedArea;
        p->setPen(QColor(192, 192, 255));
        p->drawRect(screenRect(c, s));
        // The corner readout is written while painting, so it follows the selection as it is being
        // dragged.
        parts.boxSize->setText(QString::asprintf("(% 4d, % 4d)-(% 4d, % 4d)", toPixel(s.x()), toPixel(s.y()),
            toPixel(s.x() + s.width()), toPixel(s.y() + s.height())));
    }
    const DarkAreas& dark = parts.darkAreas;
    if (dark.i0DarkAreaOn) {
        p->setPen(QColor(192, 255, 192));
        p->drawRect(screenRect(c, dark.i0DarkArea));
    }
    if (dark.i1DarkAreaOn) {
        p->setPen(QColor(255, 192, 192));
        p->drawRect(screenRect(c, dark.i1DarkArea));
    }
    parts.colorBar->update();
    parts.host.drawStatistics(p);
    // This comes last because drawRemembered leaves the painter in XOR mode for anything drawn
    // after it.
    drawRemembered(p, hw, vw);
}

// XOR, so that two entries at one place cancel out and every box shows on any image.
void ImageOverlay::drawRemembered(QPainter* p, double hw, double vw)
{
    const ChCoord& c = parts.view->coord;
    p->setPen(QColor(200, 128, 0));
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int i = 0; i < parts.posSelect->count(); ++i) {
        const PosEntryItems e = posEntryItems(parts.posSelect->itemText(i));
        p->drawRect(screenRect(c, e.x - hw, e.y - vw, 2 * hw + 1, 2 * vw + 1));
        // The label's rectangle is 2000 pixels wide and centred on the entry's x. Its top lies at
        // the box's lower edge, so the text sits centred under the box.
        QRectF label(double(toPixel(c.realToScreenX(e.x))) - 1000,
            double(toPixel(c.realToScreenY(e.y))) + toPixel(c.realToScreenDY(vw)), 2000, 15);
        labelPainter.drawText(p, label, QFont(), Qt::AlignCenter, 1, e.label, 15);
    }
}

void ImageOverlay::onMouseMovedInDispA()
{
    // The point the cursor takes from the same pointer, truncated as the cursor truncates it:
    // the mapper holds the last paint's mapping, which a view window changed since, or a view
    // drawing nothing, no longer shows.
    const QPointF pt = parts.view->imagePointAtCursor();
    // NaN, for a pointer the mapping cannot place, falls back to the current cursor coordinate.
    const int ix = cursorCoord(pt.x(), parts.display.cursorX());
    const int iy = cursorCoord(pt.y(), parts.display.cursorY());
    const bool isI1 = parts.display.showsI1();

    // The row profile through iy is marked at ix and the column profile through ix is marked at
    // iy. The box's half widths set how far across each profile reaches.
    parts.hCross->profile = parts.spectra.genHProfile(iy, 1, parts.spectra.vVWidth(), isI1);
    parts.hCross->marker = ix;
    parts.hCross->update();
    parts.vCross->profile = parts.spectra.genVProfile(ix, 1, parts.spectra.vHWidth(), isI1);
    parts.vCross->marker = iy;
    parts.vCross->update();

    if (parts.display.showsResMap()) {
        if (const Analyzed2DRes* m = parts.analyzer.currentResMap()) {
            const qint64 w = m->area.w;
            const qint64 h = m->area.h;
            const bool inside = ix >= 0 && iy >= 0 && ix < w && iy < h && m->hasGrids();
            // The grid is row-major in the map's own width, and the index is computed in 64 bits.
            // For w = 100, the pixel (3, 2) reads element 203.
            const double v = inside ? m->displayedGrid()[size_t(qint64(iy) * w + ix)] : 0.0;
            const double* k = m->surface.coef;
            const double fx = ix, fy = iy;
            // The fitted quadratic surface is evaluated at the same pixel, so value2 shows the fit
            // beside the map's value. Outside the grid both readouts show 0.
            const double f = inside
                ? k[0] * fx * fx + k[1] * fy * fy + k[2] * fx * fy + k[3] * fx + k[4] * fy + k[5]
                : 0.0;
            parts.value->setText(readoutText(v));
            parts.value2->setText(readoutText(f));
        }
    } else if (const TiffData* img = parts.display.shownImage()) {
        parts.value->setText(readoutText(img->pixel(ix, iy)));
    }
    // The dark image's readout is updated in every mode, maps included.
    if (const TiffData* dark = parts.darkAreas.darkImg.get())
        parts.darkValue->setText(darkReadoutText(dark->pixel(ix, iy)));
}

void ImageOverlay::moveCursor(bool xOk, int x, bool yOk, int y)
{
    const QList<TiffData*>& i1 = parts.stacks.i1Images();
    if (i1.isEmpty())
        return;
    const TiffData* first = i1.constFirst();
    // Each coordinate is checked on its own against the first I1 image. A valid x with an
    // out-of-range y moves only x.
    const bool xIn = xOk && x >= 0 && x < first->width;
    const bool yIn = yOk && y >= 0 && y < first->height;
    parts.display.setCursor(xIn ? x : parts.display.cursorX(), yIn ? y : parts.display.cursorY());
    // The spectrum is rebuilt even when neither coordinate changed.
    parts.spectra.showXafsSpectrum();
}

void ImageOverlay::newCurPos()
{
    int x = 0, y = 0;
    // Text that is not a number reads 0 and so moves that coordinate to 0. Only values beyond the
    // int range keep the current one. For example, "12.9" gives 12.
    const bool xOk = truncatedInt(fieldDouble(parts.posX->text()), x);
    const bool yOk = truncatedInt(fieldDouble(parts.posY->text()), y);
    moveCursor(xOk, x, yOk, y);
}

void ImageOverlay::savePos()
{
    // The entry takes the field texts as they stand, padding included. The label is then counted
    // up for the next entry.
    parts.posSelect->addItem(posEntry(parts.posLbl->text(), parts.posX->text(), parts.posY->text()));
    updatePosLbl();
}

void ImageOverlay::updatePosLbl()
{
    parts.posLbl->setText(nextPosLabel(parts.posLbl->text()));
}

void ImageOverlay::rememberPos()
{
    const PosEntryItems e = posEntryItems(parts.posSelect->currentText());
    // Unreadable coordinates in the entry read 0, which moves the cursor to 0 where that lies
    // inside the image.
    moveCursor(true, e.x, true, e.y);
}

void ImageOverlay::deletePos()
{
    const int i = parts.posSelect->currentIndex();
    if (i >= 0 && i < parts.posSelect->count()) {
        parts.posSelect->removeItem(i);
        // The view already repaints through the model's rowsRemoved signal; this call repaints the
        // whole window as well.
        parts.window->update();
    }
}

void ImageOverlay::showAnalyzedVals()
{
    const Analyzed2DRes* m = parts.analyzer.currentResMap();
    if (!m)
        return;
    qCDebug(lcMainWindow).noquote() << QStringLiteral("vals of ") + m->name;
    if (!m->hasGrids())
        return;
    const qint64 w = m->area.w;
    // One line is logged per grid point: the column, the row, the value and the processed value.
    for (qint64 i = 0; i < m->area.h; ++i) {
        for (qint64 j = 0; j < w; ++j) {
            const size_t k = size_t(i * w + j);
            qCDebug(lcMainWindow).noquote()
                << QString::asprintf("%4lld %4lld %15.6f %15.6f", j, i, m->values[k], m->procValues[k]);
        }
    }
}
