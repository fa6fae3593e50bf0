/*
 * Draws the detector image, or the result map over it when showOverLayer is set, by stretching the
 * image pixels inside viewW across the widget. It turns the mouse state kept by DispA into
 * selection, pan and zoom. DispA's drawing and mouse signals reach the private slots wired in the
 * constructor, and each slot changes viewW or selectedArea and asks for a repaint. A new TiffData
 * repaints through the pacer. Each paint maps coord to viewW, refreshes the colour bar, then
 * draws.
 */
#include "imgdispa.h"

#include "analyzed2dres.h"
#include "colormapping.h"
#include "colortables.h"
#include "tiffdata.h"
#include "viewwindow.h"

#include <utility>

namespace
{

// Gestures by the MouseCode of the press.
constexpr int CodeSelect = 0;
// By MouseC::code, 1 is left with Shift only, 2 is left with Ctrl only, and 8 is right with no
// modifier.
constexpr int CodePan = 1;
constexpr int CodeSelectAndZoom = 2;
constexpr int CodeClear = 8;

} // namespace

ImgDispA::ImgDispA(QWidget* parent)
    : DispA(parent)
{
    connect(this, &DispA::drawImage1, this, &ImgDispA::drawImage);
    connect(this, &DispA::mouseMoved0, this, &ImgDispA::onMouseMoved);
    connect(this, &DispA::mousePressed0, this, &ImgDispA::onMousePressed);
    connect(this, &DispA::mouseReleased0, this, &ImgDispA::onMouseReleased);
    connect(this, &DispA::wheelMoved0, this, &ImgDispA::onWheelMoved);
}

QImage* ImgDispA::displayImage() const
{
    return tiffData ? tiffData->image.get() : nullptr;
}

QImage* ImgDispA::currentImage() const
{
    if (showOverLayer)
        return map ? map->img() : nullptr;
    return displayImage();
}

void ImgDispA::setTiffData(TiffData* d)
{
    tiffData = d;
    if (!d)
        return;
    if (!d->image)
        d->genImg();
    // A zero-width view window has never been set, so the first image is fitted; later images keep
    // the user's zoom and pan.
    if (viewW.width() == 0)
        resetImageViewWindow();
    // Goes through the pacer rather than update(), so fast replacement while loading repaints at
    // most once per interval.
    pacer.request();
}

void ImgDispA::resetImageViewWindow()
{
    if (!tiffData)
        return;
    viewW = fitViewWindow(tiffData->width, tiffData->height, width(), height(), resetMax);
    update();
}

void ImgDispA::setShowOverLayer(bool f)
{
    showOverLayer = f;
}

void ImgDispA::setResetMax(bool f)
{
    resetMax = f;
}

void ImgDispA::setSelectedArea(int x1, int y1, int x2, int y2)
{
    selectedArea = QRectF(x1, y1, double(x2) - x1, double(y2) - y1);
    selected = true;
    update();
}

void ImgDispA::setViewWAsSelectedArea()
{
    if (!selected)
        return;
    viewW = selectedArea;
    update();
}

void ImgDispA::recallOldSelectedArea()
{
    selectedArea = oldSelectedArea;
}

bool ImgDispA::inSelection(int x, int y) const
{
    // With no selection every point counts as inside, and the edges count as inside too.
    if (!selected)
        return true;
    return selectedArea.x() <= x && x <= selectedArea.x() + selectedArea.width() && selectedArea.y() <= y
        && y <= selectedArea.y() + selectedArea.height();
}

QImage ImgDispA::copyViewedImage() const
{
    const QImage* img = currentImage();
    if (!img || img->isNull())
        return QImage();
    return img->copy(viewedPixels(viewW));
}

QImage* ImgDispA::drawnImage() const
{
    if (showOverLayer && (!map || !map->imgValid))
        return nullptr;
    return currentImage();
}

void ImgDispA::updateColorBar()
{
    if (!drawnImage())
        return;
    if (!showOverLayer) {
        tiffData->updateColorBar();
    } else if (ColorMapping* bar = theColorBar) {
        double lo, hi;
        map->displayRange(lo, hi);
        bar->setValueRange(lo, hi);
        bar->paintCBar();
    }
}

void ImgDispA::drawImage(QPainter* p)
{
    // Marks the paint first, so the pacer measures its interval from now.
    pacer.painted();
    // The holder's marks go where the pointer finds their points, also over a view that draws
    // nothing (a dropped stack, a map mode without a map). An empty window maps nothing.
    if (viewW.width() != 0 && viewW.height() != 0)
        mapViewWindow(coord, viewW, width(), height());
    updateColorBar();
    if (const QImage* img = drawnImage())
        p->drawImage(QRectF(0, 0, width(), height()), *img, viewW);
}

void ImgDispA::setRealMousePos(double x, double y)
{
    // placed holds (x, y) only while the base reports the move, then gets back what it held
    // before, so a nested call restores its caller's point.
    const std::optional<QPointF> outer = std::exchange(placed, QPointF(x, y));
    DispA::setRealMousePos(x, y);
    placed = outer;
}

QPointF ImgDispA::imagePointAtCursor() const
{
    if (placed)
        return *placed;
    return imagePointAt(viewW, mouse.curPos.x(), mouse.curPos.y(), width(), height());
}

void ImgDispA::onMousePressed()
{
    switch (MouseC::code(mouse.pressButton, mouse.pressModifiers)) {
    case CodeSelect:
    case CodeSelectAndZoom: {
        selecting = true;
        // Kept so that recallOldSelectedArea can restore the selection this drag replaces.
        oldSelectedArea = selectedArea;
        const QPointF pt = imagePointAtCursor();
        selectedArea = QRectF(pt.x(), pt.y(), 0, 0);
        break;
    }
    case CodeClear:
        selecting = false;
        selected = false;
        selectedArea = QRectF();
        emit mouseRPressed();
        break;
    default:
        break;
    }
    update();
}

void ImgDispA::onMouseMoved()
{
    if (!mouse.pressed) {
        const QPointF pt = imagePointAtCursor();
        emit mouseMoved(pt.x(), pt.y());
        update();
        return;
    }
    if (!displayImage())
        return;
    switch (MouseC::code(mouse.pressButton, mouse.pressModifiers)) {
    case CodeSelect:
    case CodeSelectAndZoom:
        if (selecting) {
            const QPointF pt = imagePointAtCursor();
            selectedArea.setWidth(pt.x() - selectedArea.x());
            selectedArea.setHeight(pt.y() - selectedArea.y());
        }
        break;
    case CodePan:
        // Turns the drag in widget pixels into image pixels: with a 400-pixel-wide widget showing
        // 100 image pixels, a 40-pixel drag to the left moves viewW 10 pixels right, so the image
        // follows the pointer.
        if (panAllowed && width() > 0 && height() > 0) {
            const QPoint d = mouse.prevPos - mouse.curPos;
            viewW.translate(
                double(d.x()) / width() * viewW.width(), double(d.y()) / height() * viewW.height());
        }
        break;
    default:
        break;
    }
    update();
}

void ImgDispA::onMouseReleased()
{
    const int code = MouseC::code(mouse.pressButton, mouse.pressModifiers);
    if ((code == CodeSelect || code == CodeSelectAndZoom) && selecting) {
        selecting = false;
        // A click without a drag leaves a zero-sized rectangle and changes nothing else. A drag up
        // or left gives negative sizes, so a press at (50, 50) and a release at (20, 30) become
        // (20, 30, 30, 20) after normalizing.
        if (selectedArea.width() != 0 && selectedArea.height() != 0) {
            selectedArea = selectedArea.normalized();
            selected = true;
            emit newAreaSelected();
            if (code == CodeSelectAndZoom)
                viewW = selectedArea;
        }
    }
    update();
}

void ImgDispA::onWheelMoved()
{
    if (!zoomAllowed)
        return;
    viewW = zoomViewWindow(viewW, mouse.curPos.x(), mouse.curPos.y(), width(), height(), zoomFactor, true);
    update();
}
