#pragma once
// The value axis under the statistics window's histogram: where its ticks stand and the boxes
// their turned labels are fitted into, in pixels of the histogram's view. No widgets, so the
// layout can be checked at any view size without a window.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class ChCoord;
class StatsCalc;

struct StatsTickLabel {
    // Ticks reach this many pixels below the plot.
    static constexpr int TickLength = 10;
    // Labels are fitted up to this point size.
    static constexpr double MaxPointSize = 16;

    double value = 0; // the tick's value
    int x = 0; // the tick's pixel column
    QString text; // shortest form, 4 significant digits
    // The label reads downwards from the top of its box: centre, extent along the text (down
    // the screen) and across it (along the screen's x).
    QPointF centre;
    double length = 0;
    double thickness = 0;

    // The rectangle the turned box covers on the screen.
    QRectF onScreen() const
    {
        return { centre.x() - thickness / 2, centre.y() - length / 2, thickness, length };
    }
};

// Sets coord, whose screen rectangle is the view, to show calc's histogram: the plot area within
// the margins, x from valMin over the drawn bins, y from 0 to the tallest bin.
void mapHistogram(ChCoord& coord, const StatsCalc& calc);

// The ticks of calc's histogram, every tickStep() bins from valMin, with their labels' boxes,
// for a view of the given size whose mapper coord was set by mapHistogram.
QList<StatsTickLabel> statsTickLabels(const StatsCalc& calc, const ChCoord& coord, const QSizeF& view);
