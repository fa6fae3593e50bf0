#pragma once
// Synthetic mouse and wheel events delivered straight to a view, a watch on its paints, and
// its pixels as the window shows them against a fresh paint.

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <functional>

inline void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::NoButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons buttons
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(w, &e);
}

// A move with `held` pressed (the button of a move event itself is none).
inline void sendMove(QWidget* w, QPoint pos, Qt::MouseButton held = Qt::NoButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent e(
        QEvent::MouseMove, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::NoButton, held, modifiers);
    QApplication::sendEvent(w, &e);
}

inline void drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonPress, from, button, modifiers);
    sendMove(w, to, button, modifiers);
    sendMouse(w, QEvent::MouseButtonRelease, to, button, modifiers);
}

// One notch forward (dy = 120) or back (-120) with the cursor at pos.
inline void sendWheel(QWidget* w, QPoint pos, int dy)
{
    QWheelEvent e(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, dy), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// Calls `seen` at every paint of a widget, before the widget paints, until stop().
class PaintWatch final : public QObject
{
public:
    PaintWatch(QWidget* w, std::function<void()> seen)
        : seen(std::move(seen))
    {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && seen)
            seen();
        return false;
    }
    void stop() { seen = nullptr; }

private:
    std::function<void()> seen;
};

// The pixels of w as its window shows them now, read from the window's backing store: nothing
// is painted for it, so a change that never asked for a repaint still shows the old picture.
inline QImage shownPixels(QWidget* w)
{
    QWidget* window = w->window();
    const auto* store
        = window->backingStore() ? dynamic_cast<QImage*>(window->backingStore()->paintDevice()) : nullptr;
    if (!store)
        return QImage();
    return store->copy(QRect(w->mapTo(window, QPoint(0, 0)), w->size()))
        .convertToFormat(QImage::Format_RGB32);
}

// A fresh paint of w in the same format, for comparing with shownPixels.
inline QImage freshPixels(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
