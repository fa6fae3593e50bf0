/*
 * Fits a profile into the whole widget. setRanges maps the profile's bounding box, minus the shift
 * when shiftOn is set, onto the widget with y growing upward, and swaps the axes for the vertical
 * view. profilePixels and markerPixel call setRanges first, so they always use the size they are
 * given. draw strokes the points as a polyline and draws a marker line right across the widget.
 */
#include "crosssview.h"

#include <QPen>

#include <cmath>

namespace
{

const QColor MarkerColor(192, 192, 0);

} // namespace

CrossSView::CrossSView(QWidget* parent)
    : DispA(parent)
{
    zoomAllowed = false;
    panAllowed = false;
    connect(this, &DispA::drawImage1, this, &CrossSView::draw);
}

void CrossSView::setRanges(int w, int h)
{
    // y0 = h puts data y at the bottom. The plot area is left equal to the screen, without
    // margins, so the profile fills the widget.
    plotCoord.setScreenRect(0, h, w, 0);
    // The shift is subtracted from positions, as in profilePixels: xmin 10 with a shift of 4
    // starts the range at 6.
    const double s = profile.shiftOn ? profile.shift : 0.0;
    if (vertical == 0)
        plotCoord.setRealRange(profile.xmin - s, profile.ymin, profile.xmax - s, profile.ymax);
    else
        plotCoord.setRealRange(profile.ymin, profile.xmin - s, profile.ymax, profile.xmax - s);
}

QPolygon CrossSView::profilePixels(int w, int h)
{
    setRanges(w, h);
    const double s = profile.shiftOn ? profile.shift : 0.0;
    QPolygon poly;
    poly.reserve(profile.count());
    for (const QPointF& pt : profile.points) {
        const double pos = pt.x() - s;
        // Points that cannot be placed (NaN or infinite values) are left out of the line.
        if (!std::isfinite(pos) || !std::isfinite(pt.y()))
            continue;
        if (vertical == 0)
            poly << QPoint(toPixel(plotCoord.realToScreenX(pos)), toPixel(plotCoord.realToScreenY(pt.y())));
        else
            poly << QPoint(toPixel(plotCoord.realToScreenX(pt.y())), toPixel(plotCoord.realToScreenY(pos)));
    }
    return poly;
}

int CrossSView::markerPixel(int w, int h)
{
    setRanges(w, h);
    // Gives a pixel x in the horizontal view and a pixel y in the vertical one, matching the line
    // draw makes.
    return vertical == 0 ? toPixel(plotCoord.realToScreenX(marker))
                         : toPixel(plotCoord.realToScreenY(marker));
}

void CrossSView::draw(QPainter* p)
{
    const int w = width();
    const int h = height();
    plotCoord.setScreenRect(0, h, w, 0);
    // An empty profile leaves only the white background.
    if (profile.count() == 0)
        return;
    p->drawPolyline(profilePixels(w, h));
    const int m = markerPixel(w, h);
    p->save();
    p->setPen(QPen(MarkerColor));
    if (vertical == 0)
        p->drawLine(m, 0, m, h);
    else
        p->drawLine(0, m, w, m);
    p->restore();
}
