#pragma once
// Arithmetic of the image views' view window: the rectangle of image pixels that the whole
// widget shows, stretched without aspect correction.

#include <QPointF>
#include <QRect>
#include <QRectF>

class ChCoord;
class QImage;
class QPainter;

// The image point under the widget pixel (px, py) of a ww x wh widget; the window's origin
// for an empty widget.
QPointF imagePointAt(const QRectF& viewW, double px, double py, double ww, double wh);

// The window showing a W x H image in a ww x wh widget: the whole image centred with bands
// where the proportions leave room, or (fill) the image filling the widget with the overhang
// cut equally on both sides. An empty widget shows the image itself.
QRectF fitViewWindow(double imgW, double imgH, double ww, double wh, bool fill);

// The window zoomed by f about the widget pixel (cx, cy), which keeps its image point. With
// edgeZones a cursor in the left or right tenth of the widget changes only the height, one in
// the top or bottom tenth only the width.
QRectF zoomViewWindow(
    const QRectF& viewW, double cx, double cy, double ww, double wh, double f, bool edgeZones);

// The whole pixels of the window, corners truncated toward zero and both included.
QRect viewedPixels(const QRectF& viewW);

// Points the mapper at the window: widget pixels (0, 0) ... (ww, wh) show image pixels viewW,
// rows growing downwards.
void mapViewWindow(ChCoord& coord, const QRectF& viewW, int ww, int wh);

// Draws the window of img stretched over the ww x wh widget and points the mapper at it.
void drawViewWindow(QPainter* p, ChCoord& coord, const QImage& img, const QRectF& viewW, int ww, int wh);
