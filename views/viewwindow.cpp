/*
 * Converts between widget pixels and a view window, which is the floating rectangle of image
 * coordinates that a widget shows stretched over its whole area. The functions fit a window to an
 * image, zoom it about a pointer, find the whole pixels it covers, and hand it to a ChCoord mapper
 * when drawing. None of them keeps state: callers hold the window and pass the widget size on each
 * call.
 */
#include "viewwindow.h"

#include "chcoord.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{

// Far beyond any image, yet small enough that QRect's width and height cannot overflow.
constexpr double PixelReach = 1 << 29;

// Truncation toward zero, clamped to the reach; NaN gives 0.
int truncToPixel(double v)
{
    // NaN would make the clamp and the cast undefined, so it is mapped to pixel 0 first.
    if (std::isnan(v))
        return 0;
    // For example, -3.7 truncates to -3, and 1e12 clamps to 1 << 29.
    return static_cast<int>(std::clamp(std::trunc(v), -PixelReach, PixelReach));
}

} // namespace

QPointF imagePointAt(const QRectF& viewW, double px, double py, double ww, double wh)
{
    // The pointer's position as a fraction of the widget width; a zero or negative size pins it to
    // the window's edge.
    const double fx = ww > 0 ? px / ww : 0.0;
    const double fy = wh > 0 ? py / wh : 0.0;
    return QPointF(viewW.x() + fx * viewW.width(), viewW.y() + fy * viewW.height());
}

QRectF fitViewWindow(double imgW, double imgH, double ww, double wh, bool fill)
{
    if (ww <= 0 || wh <= 0)
        return QRectF(0, 0, imgW, imgH);
    const double sx = imgW > 0 ? ww / imgW : 1.0;
    const double sy = imgH > 0 ? wh / imgH : 1.0;
    // For example, a 100 x 50 image in a 200 x 200 widget gives sx = 2 and sy = 4, so fit takes
    // this branch with g = 25, giving (0, -25, 100, 100). Fill takes the other branch with g =
    // -25, giving (25, 0, 50, 50).
    if (fill ? sx > sy : sx <= sy) {
        const double g = (wh * imgW / ww - imgH) / 2;
        return QRectF(0, -g, imgW, imgH + 2 * g);
    }
    const double g = (ww * imgH / wh - imgW) / 2;
    return QRectF(-g, 0, imgW + 2 * g, imgH);
}

QRectF zoomViewWindow(
    const QRectF& viewW, double cx, double cy, double ww, double wh, double f, bool edgeZones)
{
    double nw = viewW.width() * f;
    double nh = viewW.height() * f;
    if (edgeZones) {
        // Only one zone applies: a corner counts as left or right, so only the height changes
        // there.
        if (cx < 0.1 * ww || cx > 0.9 * ww)
            nw = viewW.width();
        else if (cy < 0.1 * wh || cy > 0.9 * wh)
            nh = viewW.height();
    }
    const double rx = ww > 0 ? cx / ww : 0.0;
    const double ry = wh > 0 ? cy / wh : 0.0;
    const QPointF p = imagePointAt(viewW, cx, cy, ww, wh);
    // The new window keeps the pointer's fraction. For example, window (0, 0, 100, 100) in a 200 x
    // 200 widget with the cursor at (50, 100) and f = 0.5 gives (12.5, 25, 50, 50), and image x 25
    // stays under the cursor.
    return QRectF(p.x() - rx * nw, p.y() - ry * nh, nw, nh);
}

QRect viewedPixels(const QRectF& viewW)
{
    // QRect built from two corner points includes both of them, so a window from 0 to 10 covers 11
    // pixels.
    return QRect(QPoint(truncToPixel(viewW.x()), truncToPixel(viewW.y())),
        QPoint(truncToPixel(viewW.x() + viewW.width()), truncToPixel(viewW.y() + viewW.height())));
}

void mapViewWindow(ChCoord& coord, const QRectF& viewW, int ww, int wh)
{
    coord.setScreenRect(0, 0, ww, wh);
    coord.setRealRange(viewW.x(), viewW.y(), viewW.x() + viewW.width(), viewW.y() + viewW.height());
}

void drawViewWindow(QPainter* p, ChCoord& coord, const QImage& img, const QRectF& viewW, int ww, int wh)
{
    p->drawImage(QRectF(0, 0, ww, wh), img, viewW);
    mapViewWindow(coord, viewW, ww, wh);
}
