/*
 * Turns Qt input and paint events into signals. Each mouse event is recorded in mouse before its
 * signal is emitted, so slots read the new state. paintEvent resets coord's screen rectangle to
 * the current size and fills the widget white. It then emits drawImage1 before drawImage2, so the
 * holder draws on top of the view's own drawing.
 */
#include "dispa.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

DispA::DispA(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    // Moves without a pressed button drive the cursor spectrum and the cross-sections.
    setAttribute(Qt::WA_MouseTracking);
}

void DispA::setScreenMousePos(int x, int y)
{
    // The previous position is kept so that slots can compute the movement.
    mouse.prevPos = mouse.curPos;
    mouse.curPos = QPoint(x, y);
    emit mouseMoved0();
    update();
}

void DispA::setRealMousePos(double x, double y)
{
    setScreenMousePos(toPixel(coord.realToScreenX(x)), toPixel(coord.realToScreenY(y)));
}

void DispA::mousePressEvent(QMouseEvent* e)
{
    mouse.recordPress(e);
    emit mousePressed0();
}

void DispA::mouseReleaseEvent(QMouseEvent* e)
{
    mouse.recordRelease(e);
    emit mouseReleased0();
}

void DispA::mouseDoubleClickEvent(QMouseEvent* e)
{
    mouse.recordDoubleClick(e);
    emit mouseDoubleClicked0();
}

void DispA::mouseMoveEvent(QMouseEvent* e)
{
    // Alt lets the user leave the view without moving the cursor spectrum and cross-sections.
    if (e->modifiers() & Qt::AltModifier)
        return;
    mouse.recordMove(e);
    emit mouseMoved0();
    update();
}

void DispA::wheelEvent(QWheelEvent* e)
{
    // angleDelta counts eighths of a degree, so a notch of 120 gives 120 * 0.125 / 15 = 1 step.
    wheelSteps = e->angleDelta().y() * 0.125 / 15.0;
    // A backward turn (negative steps) gives 1.1. A forward turn, and also a zero delta, gives 1 /
    // 1.1.
    zoomFactor = wheelSteps < 0 ? 1.1 : 1.0 / 1.1;
    emit wheelMoved0();
}

void DispA::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    coord.setScreenRect(0, height(), width(), 0);
    p.fillRect(rect(), Qt::white);
    emit drawImage1(&p);
    emit drawImage2(&p);
}
