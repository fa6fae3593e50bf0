/*
 * Records each mouse event of a view into fields that hold until the next event, with positions
 * rounded to whole pixels by toPixel. It also maps a button and its modifiers to one gesture code.
 * A release clears pressed but keeps pressButton and pressModifiers, so a view can still read the
 * press's code while handling the release.
 */
#include "mousec.h"

#include "chcoord.h"

#include <QMouseEvent>

namespace
{

QPoint pixelPos(const QMouseEvent* e)
{
    const QPointF p = e->position();
    return QPoint(toPixel(p.x()), toPixel(p.y()));
}

} // namespace

MouseC::MouseC(QObject* parent)
    : QObject(parent)
{
}

void MouseC::recordMove(QMouseEvent* e)
{
    prevPos = curPos;
    curPos = pixelPos(e);
    curButton = e->button();
    curModifiers = e->modifiers();
}

void MouseC::recordPress(QMouseEvent* e)
{
    prevPos = curPos;
    curPos = pressPos = pixelPos(e);
    pressed = true;
    curButton = pressButton = e->button();
    curModifiers = pressModifiers = e->modifiers();
}

void MouseC::recordRelease(QMouseEvent* e)
{
    prevPos = curPos;
    curPos = releasePos = pixelPos(e);
    pressed = false;
    curButton = releaseButton = e->button();
    curModifiers = releaseModifiers = e->modifiers();
}

void MouseC::recordDoubleClick(QMouseEvent* e)
{
    dblPos = pixelPos(e);
    curButton = dblButton = e->button();
    curModifiers = dblModifiers = e->modifiers();
}

int MouseC::code(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    int base;
    if (button == Qt::LeftButton)
        base = 0;
    else if (button == Qt::RightButton)
        base = 8;
    else
        return 16;
    // Each mix of Shift, Ctrl and Alt gets its own offset, tested from most keys to fewest: left
    // with Shift and Ctrl gives 4, and right with Alt alone gives 11.
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    if (shift && ctrl && alt)
        return base + 7;
    if (ctrl && alt)
        return base + 6;
    if (shift && alt)
        return base + 5;
    if (shift && ctrl)
        return base + 4;
    if (alt)
        return base + 3;
    if (ctrl)
        return base + 2;
    if (shift)
        return base + 1;
    return base;
}
