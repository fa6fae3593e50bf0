/*
 * Shows a QImage that the panel sets, through viewW in image pixels. It zooms with the wheel about
 * the pointer and reports the image point under the pointer on every move.
 */
#include "procdispa.h"

#include "viewwindow.h"

ProcDispA::ProcDispA(QWidget* parent)
    : DispA(parent)
{
    connect(this, &DispA::drawImage1, this, &ProcDispA::drawOnScreen);
    connect(this, &DispA::mouseMoved0, this, &ProcDispA::onMouseMoved);
    connect(this, &DispA::mousePressed0, this, &ProcDispA::onMousePressed);
    connect(this, &DispA::mouseReleased0, this, &ProcDispA::onMouseReleased);
    connect(this, &DispA::wheelMoved0, this, &ProcDispA::onWheelMoved);
}

void ProcDispA::setImage(QImage* img)
{
    image = img;
    // Only a view window that was never set is reset to the whole image, so a new image keeps the
    // current zoom, and a null image leaves viewW as it is.
    if (img && viewW.width() == 0)
        resetView();
}

void ProcDispA::resetView()
{
    if (!image)
        return;
    // The whole image: a 640 by 480 image gives (0, 0, 640, 480).
    viewW = QRectF(0, 0, image->width(), image->height());
    update();
}

void ProcDispA::drawOnScreen(QPainter* p)
{
    if (!image)
        return;
    drawViewWindow(p, coord, *image, viewW, width(), height());
}

void ProcDispA::onMouseMoved()
{
    const QPointF pt = imagePointAt(viewW, mouse.curPos.x(), mouse.curPos.y(), width(), height());
    emit mouseMoved(pt.x(), pt.y());
    update();
}

void ProcDispA::onMousePressed()
{
    update();
}

void ProcDispA::onMouseReleased()
{
    update();
}

void ProcDispA::onWheelMoved()
{
    if (!zoomAllowed)
        return;
    viewW = zoomViewWindow(viewW, mouse.curPos.x(), mouse.curPos.y(), width(), height(), zoomFactor, false);
    update();
}
