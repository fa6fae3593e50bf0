#pragma once
// A profile through the image under the cursor: the points (position, value) scaled to fill
// the widget, and a marker line at the cursor. Horizontal (vertical == 0): positions along x.
// Vertical: positions rise from the bottom, values grow to the right. No mouse gestures.

#include "dispa.h"
#include "spectrum.h"

#include <QPolygon>

class CrossSView final : public DispA
{
    Q_OBJECT

public:
    explicit CrossSView(QWidget* parent = nullptr);

    ChCoord plotCoord;
    Spectrum profile;
    int vertical = 0;
    int marker = 0; // in the units of the profile positions

    // The pixels of the profile's points and the marker's pixel coordinate (x in the
    // horizontal view, y in the vertical one) in a w x h widget. A flat or single-point
    // profile is drawn along the middle of its zero-extent axis.
    QPolygon profilePixels(int w, int h);
    int markerPixel(int w, int h);

private slots:
    void draw(QPainter* p);

private:
    void setRanges(int w, int h);
};
