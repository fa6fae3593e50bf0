#pragma once
// The view of the image-processing panel: a plain QImage painted by the panel, zoomed with
// the wheel about the cursor, reporting the image coordinates under the cursor. No selection,
// no panning, no colour bar.

#include "dispa.h"

#include <QImage>
#include <QRectF>

class ProcDispA final : public DispA
{
    Q_OBJECT

public:
    explicit ProcDispA(QWidget* parent = nullptr);

    QImage* image = nullptr; // owned by the panel, which keeps it alive while it is shown
    QRectF viewW; // image pixels

    void setImage(QImage* img);
    void resetView();

signals:
    void mouseMoved(double x, double y);

private slots:
    void drawOnScreen(QPainter* p);
    void onMousePressed();
    void onMouseReleased();
    void onMouseMoved();
    void onWheelMoved();
};
