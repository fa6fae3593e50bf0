#pragma once
// The base of every plot and image view. It paints only a white background and hands its
// painter to drawImage1 (the view's own drawing) and drawImage2 (the drawing of whoever holds
// the view); mouse and wheel events are recorded in `mouse` and re-emitted as signals. The
// signals are emitted synchronously, so the painter is valid only during the call.

#include "chcoord.h"
#include "mousec.h"

#include <QFrame>

#include <QPainter>

class DispA : public QFrame
{
    Q_OBJECT

public:
    explicit DispA(QWidget* parent = nullptr);

    bool zoomAllowed = true;
    bool panAllowed = true;
    ChCoord coord;
    MouseC mouse;
    double wheelSteps = 0.0; // notches of 15 degrees of the last wheel event
    double zoomFactor = 0.0; // 1.1 for a step back, 1/1.1 for a step forward

signals:
    void drawImage1(QPainter* p);
    void drawImage2(QPainter* p);
    void mouseMoved0();
    void mousePressed0();
    void mouseReleased0();
    void mouseDoubleClicked0();
    void wheelMoved0();

public slots:
    void setScreenMousePos(int x, int y);
    // Places the cursor in data coordinates through the view's mapper, as if the mouse moved.
    virtual void setRealMousePos(double x, double y);

private slots:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* p) override;
};
