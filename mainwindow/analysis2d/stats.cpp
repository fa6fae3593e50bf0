/*
 * Runs the statistics window over its histogram view DA. DA's paint signal draws StatsCalc's
 * histogram, the mean and sigma lines, the selection statistics, both limits, the cursor line and
 * the pointed value's bin. A press grabs the limit near the cursor, each move sets it and
 * recomputes the range statistics, and the release drops the grab and orders the limits. Every
 * recalculation emits rangeSelected and repaints DA.
 */
#include "stats.h"

#include "chcoord.h"
#include "drawtext.h"
#include "mousec.h"
#include "statsaxis.h"
#include "textroom.h"

#include <QPainter>

#include <cmath>

namespace
{

// Texts of the display fields.
QString sixDigits(double v)
{
    // Six significant digits, switching to exponent form for large values; for example, 1234567
    // gives 1.23457e+06.
    return QString::number(v, 'g', 6);
}

} // namespace

Stats::Stats(QWidget* parent)
    : QFrame(parent)
{
    setupUi(this);
    giveTextRoom(this);
    // DA exists only after setupUi, so its mapper and mouse state are taken here; DA keeps them.
    coord = &DA->coord;
    mouse = &DA->mouse;
    dashPen = QPen(Qt::red);
    dashPen.setDashPattern({ 8, 2 });
    connect(DA, &DispA::drawImage2, this, &Stats::draw);
    connect(DA, &DispA::mouseMoved0, this, &Stats::mouseMoved);
    connect(DA, &DispA::mousePressed0, this, &Stats::mousePressed);
    connect(DA, &DispA::mouseReleased0, this, &Stats::mouseReleased);
    connect(ShowOverImage, &QCheckBox::toggled, this, &Stats::toggledShowOverImage);
}

Stats::~Stats() = default;

int Stats::bins() const
{
    // A text that is not a positive decimal integer, such as empty, 0 or 12x, gives
    // StatsCalc::DefaultBins.
    return statsBinsOf(Bins->text());
}

void Stats::calcStats(Analyzed2DRes* map, const AnalyzeCond& area)
{
    // The main window asks at every repaint; only a change may lead to another one.
    if (!calc.calcStats(map, area, bins()))
        return;
    // A recalculation may have clipped the limits to the new values, so listeners reread selLower
    // and selUpper.
    emit rangeSelected();
    DA->update();
}

void Stats::calcRangeStats()
{
    calc.calcRangeStats();
    emit rangeSelected();
    DA->update();
}

void Stats::pointedAt(double rx, double ry)
{
    if (!calc.statMap)
        return;
    // Coordinates are truncated toward zero, so (3.7, 2.2) reads point (3, 2); a point off the map
    // reads 0.
    pointedValue = statsValueAtReal(*calc.statMap, rx, ry);
    DA->update();
}

void Stats::setBins(int bins)
{
    Bins->setText(QString::number(bins));
}

void Stats::setOverImage(bool f)
{
    ShowOverImage->setChecked(f);
}

void Stats::setCalcInSelectedRegion(bool f)
{
    ShowStatsInSelectedArea->setChecked(f);
}

void Stats::toggledShowOverImage(bool)
{
    emit rangeSelected();
}

void Stats::mousePressed()
{
    const auto pixelOf = [this](double v) { return coord->realToScreenX(v); };
    // A press farther than 20 pixels from both limits leaves grabbedLimit as it is, which is null
    // after a release.
    if (double* near = calc.limitNear(mouse->curPos.x(), 20, pixelOf))
        grabbedLimit = near;
}

void Stats::mouseMoved()
{
    if (!grabbedLimit)
        return;
    *grabbedLimit = coord->screenToRealX(mouse->curPos.x());
    calcRangeStats();
}

void Stats::mouseReleased()
{
    grabbedLimit = nullptr;
    calc.orderLimits();
}

// The bar of one bin, from its count down to 0, with the painter's pen.
void Stats::drawBar(QPainter* p, int bin)
{
    // Bars stand at bin centres: with valMin 0 and drawWidth 0.5, bin 2 is drawn at 1.25.
    const int x = toPixel(coord->realToScreenX(calc.valMin + (bin + 0.5) * calc.drawWidth()));
    p->drawLine(x, toPixel(coord->realToScreenY(calc.binCounts[bin])), x, toPixel(coord->realToScreenY(0)));
}

// A vertical line at value x across the plot, or from 10 pixels below it to its top.
void Stats::drawXLine(QPainter* p, double x, bool fromBelow)
{
    const int sx = toPixel(coord->realToScreenX(x));
    const double bottom = coord->plotArea.y0 + (fromBelow ? 10 : 0);
    p->drawLine(sx, toPixel(bottom), sx, toPixel(coord->plotArea.y1));
}

void Stats::drawTicks(QPainter* p)
{
    DrawText text;
    const int bottom = toPixel(coord->plotArea.y0);
    for (const StatsTickLabel& l : statsTickLabels(calc, *coord, DA->size())) {
        p->drawLine(l.x, bottom, l.x, bottom + StatsTickLabel::TickLength);
        QRectF box(l.centre, QSizeF(l.length, l.thickness));
        text.drawRotatedText(p, 90, box, p->font(), Qt::AlignLeft | Qt::AlignVCenter, 1, l.text,
            StatsTickLabel::MaxPointSize, false, QColor());
    }
}

void Stats::draw(QPainter* p)
{
    // The mapper is set for the current histogram on every paint, before anything is drawn through
    // it.
    mapHistogram(*coord, calc);

    p->setPen(QPen(Qt::black, 3));
    for (int i = 0; i < calc.binCount; i++)
        drawBar(p, i);

    p->setPen(QPen(Qt::black, 1));
    drawTicks(p);

    p->setPen(Qt::red);
    drawXLine(p, calc.valMean, true);
    p->setPen(QColor(200, 200, 0));
    drawXLine(p, calc.valMean - calc.valSigma, false);
    drawXLine(p, calc.valMean + calc.valSigma, false);
    Num->setText(QString::number(calc.pointCount));
    Mean->setText(sixDigits(calc.valMean));
    Sigma->setText(sixDigits(calc.valSigma));

    // The selection lines are drawn only while the box is checked, but their texts are updated
    // either way.
    if (ShowStatsInSelectedArea->isChecked()) {
        dashPen.setColor(Qt::red);
        p->setPen(dashPen);
        drawXLine(p, calc.selMean, true);
        dashPen.setColor(QColor(200, 200, 0));
        p->setPen(dashPen);
        drawXLine(p, calc.selMean - calc.selSigma, false);
        drawXLine(p, calc.selMean + calc.selSigma, false);
    }
    SelMean->setText(sixDigits(calc.selMean));
    SelSigma->setText(sixDigits(calc.selSigma));

    p->setPen(QColor(0, 200, 200));
    const int mx = mouse->curPos.x();
    p->drawLine(mx, toPixel(coord->plotArea.y0), mx, toPixel(coord->plotArea.y1));
    const double x = coord->screenToRealX(mx);
    X->setText(sixDigits(x));
    // The cursor's bin against the tallest one, or 0 while maxCount is not positive; a cursor
    // outside the values takes the first or last bin.
    Val->setText(QString::number(calc.countRatioAt(x)));

    p->setPen(Qt::blue);
    drawXLine(p, calc.limitLow, false);
    drawXLine(p, calc.limitHigh, false);
    SelMin->setText(sixDigits(calc.limitLow));
    SelMax->setText(sixDigits(calc.limitHigh));

    // A value that is not a number has no bin to show.
    const int pointed = calc.binOf(pointedValue);
    if (pointed >= 0) {
        p->setPen(QPen(QColor(0, 200, 0), 5));
        drawBar(p, pointed);
    }
}
