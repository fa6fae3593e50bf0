#include "imageoverlay.h"

#include "analyzed2dres.h"
#include "analyzerport.h"
#include "body.h"
#include "chcoord.h"
#include "cursortext.h"
#include "darkareas.h"
#include "imagedisplay.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "mapstatistics.h"
#include "selectdatafiles.h"
#include "spectrumatcursor.h"
#include "tiffdata.h"
#include "workflowlinks.h"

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

ImageOverlay::ImageOverlay(Body& body)
    : body(body)
{
}

void ImageOverlay::setupCheckVals()
{
    QObject::connect(body.CheckVals, &QPushButton::clicked, &body, &Body::showAnalyzedVals);
}

void ImageOverlay::setupPositionFields()
{
    QObject::connect(body.PosX, &QLineEdit::editingFinished, &body, &Body::newCurPos);
    QObject::connect(body.PosY, &QLineEdit::editingFinished, &body, &Body::newCurPos);
    QObject::connect(body.PosMem, &QPushButton::clicked, &body, &Body::savePos);
    QObject::connect(body.PosGo, &QPushButton::clicked, &body, &Body::rememberPos);
    QObject::connect(body.PosDel, &QPushButton::clicked, &body, &Body::deletePos);
}

void ImageOverlay::draw(QPainter* p)
{
    const ImgDispA* view = body.dispA;
    const ChCoord& c = view->coord;
    // Half widths as doubles: the absolute value of the smallest int is no int.
    const double hw = std::abs(double(body.vHWidth()));
    const double vw = std::abs(double(body.vVWidth()));
    const double x = body.curX;
    const double y = body.curY;

    p->setPen(QPen(QColor(255, 0, 0), 2));
    p->drawRect(screenRect(c, x - hw, y - vw, 2 * hw + 1, 2 * vw + 1));

    p->setPen(QColor(192, 192, 0));
    p->drawLine(screenPoint(c, x, 0), screenPoint(c, x, body.imgH));
    p->drawLine(screenPoint(c, 0, y), screenPoint(c, body.imgW, y));

    if (view->selected || view->selecting) {
        const QRectF& s = view->selectedArea;
        p->setPen(QColor(192, 192, 255));
        p->drawRect(screenRect(c, s));
        body.BoxSize->setText(QString::asprintf("(% 4d, % 4d)-(% 4d, % 4d)", toPixel(s.x()), toPixel(s.y()),
            toPixel(s.x() + s.width()), toPixel(s.y() + s.height())));
    }
    const DarkAreas& dark = *body.darkAreas;
    if (dark.i0DarkAreaOn) {
        p->setPen(QColor(192, 255, 192));
        p->drawRect(screenRect(c, dark.i0DarkArea));
    }
    if (dark.i1DarkAreaOn) {
        p->setPen(QColor(255, 192, 192));
        p->drawRect(screenRect(c, dark.i1DarkArea));
    }
    body.CBar->update();
    if (MapStatistics* stats = body.statistics.get()) {
        stats->drawRange(p);
        // The statistics follow the shown map; they report (and repaint) only on a change.
        if (!analysisRunningIn(body))
            stats->showStatistics();
    }
    drawRemembered(p, hw, vw);
}

// XOR, so that two entries at one place cancel out and every box shows on any image.
void ImageOverlay::drawRemembered(QPainter* p, double hw, double vw)
{
    const ChCoord& c = body.dispA->coord;
    p->setPen(QColor(200, 128, 0));
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int i = 0; i < body.PosSelect->count(); ++i) {
        const PosEntryItems e = posEntryItems(body.PosSelect->itemText(i));
        p->drawRect(screenRect(c, e.x - hw, e.y - vw, 2 * hw + 1, 2 * vw + 1));
        QRectF label(double(toPixel(c.realToScreenX(e.x))) - 1000,
            double(toPixel(c.realToScreenY(e.y))) + toPixel(c.realToScreenDY(vw)), 2000, 15);
        labelPainter.drawText(p, label, QFont(), Qt::AlignCenter, 1, e.label, 15);
    }
}

void ImageOverlay::onMouseMovedInDispA()
{
    const ImgDispA* view = body.dispA;
    const ChCoord& c = view->coord;
    // A cursor placed by number reads at its own point, not at the widget pixel holding it.
    const std::optional<QPointF>& placed = view->placedPoint();
    const int ix = toPixel(placed ? placed->x() : c.screenToRealX(view->mouse.curPos.x()));
    const int iy = toPixel(placed ? placed->y() : c.screenToRealY(view->mouse.curPos.y()));
    const bool isI1 = body.ShowData->isChecked();

    body.HCross->profile = body.genHProfile(iy, 1, body.vVWidth(), isI1);
    body.HCross->marker = ix;
    body.HCross->update();
    body.VCross->profile = body.genVProfile(ix, 1, body.vHWidth(), isI1);
    body.VCross->marker = iy;
    body.VCross->update();

    if (body.ShowResAnalysis->isChecked()) {
        if (const Analyzed2DRes* m = analyzerOf(body).currentResMap()) {
            const qint64 w = m->area.w;
            const qint64 h = m->area.h;
            const bool inside = ix >= 0 && iy >= 0 && ix < w && iy < h && m->hasGrids();
            const double v = inside ? m->displayedGrid()[size_t(qint64(iy) * w + ix)] : 0.0;
            const double* k = m->surface.coef;
            const double fx = ix, fy = iy;
            const double f = inside
                ? k[0] * fx * fx + k[1] * fy * fy + k[2] * fx * fy + k[3] * fx + k[4] * fy + k[5]
                : 0.0;
            body.Value->setText(readoutText(v));
            body.Value2->setText(readoutText(f));
        }
    } else if (const TiffData* img = body.display->shownImage()) {
        body.Value->setText(readoutText(img->pixel(ix, iy)));
    }
    if (const TiffData* dark = body.darkAreas->darkImg.get())
        body.DarkValue->setText(darkReadoutText(dark->pixel(ix, iy)));
}

void ImageOverlay::moveCursor(bool xOk, int x, bool yOk, int y)
{
    if (body.i1Imgs.isEmpty())
        return;
    const TiffData* first = body.i1Imgs.constFirst();
    const bool xIn = xOk && x >= 0 && x < first->width;
    const bool yIn = yOk && y >= 0 && y < first->height;
    body.display->setCursor(xIn ? x : body.curX, yIn ? y : body.curY);
    body.showXafsSpectrum();
}

void ImageOverlay::newCurPos()
{
    int x = 0, y = 0;
    const bool xOk = truncatedInt(fieldDouble(body.PosX->text()), x);
    const bool yOk = truncatedInt(fieldDouble(body.PosY->text()), y);
    moveCursor(xOk, x, yOk, y);
}

void ImageOverlay::savePos()
{
    body.PosSelect->addItem(posEntry(body.PosLbl->text(), body.PosX->text(), body.PosY->text()));
    updatePosLbl();
}

void ImageOverlay::updatePosLbl()
{
    body.PosLbl->setText(nextPosLabel(body.PosLbl->text()));
}

void ImageOverlay::rememberPos()
{
    const PosEntryItems e = posEntryItems(body.PosSelect->currentText());
    moveCursor(true, e.x, true, e.y);
}

void ImageOverlay::deletePos()
{
    const int i = body.PosSelect->currentIndex();
    if (i >= 0 && i < body.PosSelect->count()) {
        body.PosSelect->removeItem(i);
        body.update();
        body.dispA->update();
    }
}

void ImageOverlay::showAnalyzedVals()
{
    const Analyzed2DRes* m = analyzerOf(body).currentResMap();
    if (!m)
        return;
    qCDebug(lcMainWindow).noquote() << QStringLiteral("vals of ") + m->name;
    if (!m->hasGrids())
        return;
    const qint64 w = m->area.w;
    for (qint64 i = 0; i < m->area.h; ++i) {
        for (qint64 j = 0; j < w; ++j) {
            const size_t k = size_t(i * w + j);
            qCDebug(lcMainWindow).noquote()
                << QString::asprintf("%4lld %4lld %15.6f %15.6f", j, i, m->values[k], m->procValues[k]);
        }
    }
}
