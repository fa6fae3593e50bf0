#include "statsaxis.h"

#include "chcoord.h"
#include "statscalc.h"

#include <algorithm>
#include <cmath>

namespace
{

// Pixels between a tick's end and its label, and between a label and the view's lower edge.
constexpr int LabelGap = 2;
constexpr int EdgeGap = 2;

} // namespace

void mapHistogram(ChCoord& coord, const StatsCalc& calc)
{
    coord.applyMargins();
    coord.setRealRange(calc.valMin, 0, calc.drawMax(), static_cast<double>(calc.maxCount));
}

QList<StatsTickLabel> statsTickLabels(const StatsCalc& calc, const ChCoord& coord, const QSizeF& view)
{
    QList<StatsTickLabel> labels;
    const int step = calc.tickStep();
    for (qint64 k = 0; k <= calc.binCount; k += step) {
        StatsTickLabel l;
        l.value = calc.valMin + k * calc.drawWidth();
        l.x = toPixel(coord.realToScreenX(l.value));
        l.text = QString::number(l.value, 'g', 4);
        labels.append(l);
    }

    // Each label hangs from its tick, centred on it, in the margin below the plot (a tenth of
    // the view's height): below the tick's end where the margin has room for both, in its lower
    // half otherwise, and never past the view's lower edge. Its length is at most two tenths of
    // the view's width.
    const double bottom = coord.plotArea.y0;
    const double room = std::max(0.0, view.height() - EdgeGap - bottom);
    const double top = bottom + std::min<double>(StatsTickLabel::TickLength + LabelGap, room / 2);
    const int m = static_cast<int>(0.1 * view.width());
    const double length = std::min<double>(2 * m, bottom + room - top);

    // Its thickness is the plot's label cell, narrowed so that neighbouring labels do not meet
    // and none reaches past the view's sides. Ticks that fall on one pixel (values without a
    // usable scale) share their place.
    const int plotH = toPixel(std::fabs(coord.plotArea.y0 - coord.plotArea.y1));
    double thickness = static_cast<int>(plotH / coord.labelRows * coord.labelFill);
    for (qsizetype i = 1; i < labels.size(); i++) {
        const int apart = std::abs(labels[i].x - labels[i - 1].x);
        if (apart > 0)
            thickness = std::min<double>(thickness, apart);
    }
    for (StatsTickLabel& l : labels) {
        const double sides = 2.0 * std::min<double>(l.x, view.width() - l.x);
        l.thickness = std::clamp(sides, 0.0, thickness);
        l.length = length;
        l.centre = QPointF(l.x, top + length / 2);
    }
    return labels;
}
