#pragma once
// The last mouse state of a view: positions of the current point, the press, the release and
// the double click, with the button and keyboard modifiers of each. Views choose their gestures
// by code() of the press button and modifiers, so a drag keeps the meaning of its press.

#include <QObject>
#include <QPoint>

class QMouseEvent;

class MouseC final : public QObject
{
    Q_OBJECT

public:
    explicit MouseC(QObject* parent = nullptr);

    QPoint prevPos;
    QPoint curPos;
    QPoint pressPos;
    QPoint releasePos;
    QPoint dblPos;
    bool pressed = false;
    Qt::MouseButton curButton = Qt::NoButton;
    Qt::MouseButton pressButton = Qt::NoButton;
    Qt::MouseButton releaseButton = Qt::NoButton;
    Qt::MouseButton dblButton = Qt::NoButton;
    Qt::KeyboardModifiers curModifiers;
    Qt::KeyboardModifiers pressModifiers;
    Qt::KeyboardModifiers releaseModifiers;
    Qt::KeyboardModifiers dblModifiers;

    void recordMove(QMouseEvent* e);
    void recordPress(QMouseEvent* e);
    void recordRelease(QMouseEvent* e);
    void recordDoubleClick(QMouseEvent* e);

    // Left 0-7, right 8-15 by Shift/Ctrl/Alt held; any other button or none 16.
    static int code(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
};
