/*
 * Draws the colour scale once into a 20 x 600 pixmap, which draw1 stretches over the widget.
 * paintCBar redraws only when a StripKey built from the mapping snapshot, value range, drag state
 * and font differs from the last one drawn. A press grabs the limit nearer the cursor. Moves with
 * the button down write the normalised row value into that limit, repaint and emit cBarUpdating,
 * and the release emits cBarUpdated. Limits are fractions of the value range: 0 at the bottom of
 * the strip and 1 at the top.
 */
#include "colorbar.h"

#include <QPainter>
#include <QThread>

#include <algorithm>
#include <cmath>

ColorBar::ColorBar(QWidget* parent)
    : DispA(parent)
    , pixmap(StripWidth, StripHeight)
{
    setFormat(FormatGrey);
    connect(this, &DispA::drawImage1, this, &ColorBar::draw1);
    connect(this, &DispA::mouseMoved0, this, &ColorBar::onMouseMoved);
    connect(this, &DispA::mousePressed0, this, &ColorBar::onMousePressed);
    connect(this, &DispA::mouseReleased0, this, &ColorBar::onMouseReleased);
    // Draws the first strip here so that draw1 has a pixmap to show at the first paint.
    paintCBar();
    update();
}

ColorBar::~ColorBar()
{
    // Images rendered from now on must not colour through a dead widget; a loader thread
    // still reading the bar is waited for.
    theColorBar.release(this);
}

double ColorBar::valueAtRow(int y) const
{
    const double h = height();
    // Example: with height 400, row 100 gives 0.75. A zero height would divide by zero, which is
    // why callers check height() first.
    return (h - y) / h;
}

QColor ColorBar::colorOfH(int h)
{
    // h is taken as a fraction of the height and clamped into 0..1: 150 of 300 gives 0.5. A
    // zero-height widget uses 0.
    const double t = height() > 0 ? std::clamp(double(h) / height(), 0.0, 1.0) : 0.0;
    return colorOfValue(t);
}

bool ColorBar::StripKey::operator==(const StripKey& o) const
{
    // grabbed is compared only while dragging, because only the drag label depends on it.
    return mapping.format == o.mapping.format && mapping.lowerLimit == o.mapping.lowerLimit
        && mapping.upperLimit == o.mapping.upperLimit && valueMin == o.valueMin && valueMax == o.valueMax
        && dragging == o.dragging && (!dragging || grabbed == o.grabbed) && font == o.font;
}

void ColorBar::paintCBar()
{
    Q_ASSERT_X(QThread::currentThread() == thread(), "ColorBar::paintCBar", "paint on the GUI thread only");
    const Snapshot s = snapshot();
    const QFont font;
    StripKey key { s, valueMin(), valueMax(), dragging, grabbed, font };
    if (drawnStrip && *drawnStrip == key)
        return;
    drawnStrip = std::move(key);
    QPainter p(&pixmap);
    for (int r = 0; r < StripHeight; ++r) {
        // Row r shows value (599 - r) / 600, so the top row is 599/600 and the bottom row is 0.
        p.setPen(s.colorOfValue(double(StripHeight - 1 - r) / StripHeight));
        p.drawLine(0, r, StripWidth, r);
    }

    p.setPen(QColor(0, 192, 255));
    for (const double limit : { s.upperLimit, s.lowerLimit }) {
        // A limit's line lies at (1 - limit) of the strip height: 0.25 gives row 450.
        const int row = toPixel((1.0 - limit) * StripHeight);
        p.drawLine(0, row, StripWidth, row);
    }

    p.setPen(QColor(0, 255, 192));
    const double x = StripWidth / 2;
    const double labelLength = 95;
    const double maxPointSize = 10;
    const auto label = [&](double value, double y, int flags) {
        QRectF box(x, y, labelLength, StripWidth);
        textPainter.drawRotatedText(
            &p, 90, box, font, flags, 1, QString::number(value, 'g', 6), maxPointSize, false, QColor());
    };
    label(valueMax(), 50, Qt::AlignLeft | Qt::AlignVCenter);
    label(valueMin(), StripHeight - 50, Qt::AlignRight | Qt::AlignVCenter);
    if (dragging) {
        const double limit = grabbed == Upper ? s.upperLimit : s.lowerLimit;
        // During a drag, the grabbed limit is labelled in data units: with a value range of 0..200
        // and a limit of 0.25, the label reads 50.
        label(valueMin() + limit * (valueMax() - valueMin()), StripHeight / 2,
            Qt::AlignRight | Qt::AlignVCenter);
    }
    p.end();
    update();
}

void ColorBar::draw1(QPainter* p)
{
    p->drawPixmap(QRect(0, 0, width(), height()), pixmap, QRect(0, 0, StripWidth, StripHeight));
}

void ColorBar::onMousePressed()
{
    if (height() > 0) {
        // Both distances are measured in normalised units, in the same terms as the limits.
        const double v = valueAtRow(mouse.curPos.y());
        const double dLower = std::abs(lowerLimit() - v);
        const double dUpper = std::abs(upperLimit() - v);
        // Midway between the limits nothing is grabbed.
        if (dLower > dUpper) {
            grabbed = Upper;
            dragging = true;
        } else if (dLower < dUpper) {
            grabbed = Lower;
            dragging = true;
        }
    }
    // Repaints so that the drag label appears as soon as a limit is grabbed.
    paintCBar();
}

void ColorBar::onMouseMoved()
{
    // Mouse tracking delivers moves without a pressed button, and this slot ignores those.
    if (!mouse.pressed)
        return;
    if (dragging && height() > 0) {
        const double v = valueAtRow(mouse.curPos.y());
        if (grabbed == Upper)
            setUpperLimit(v);
        else
            setLowerLimit(v);
        paintCBar();
    }
    update();
    // Emitted on every move with the button down, even when nothing was grabbed.
    emit cBarUpdating();
}

void ColorBar::onMouseReleased()
{
    // Emitted on every release, also when no limit was dragged.
    emit cBarUpdated();
    dragging = false;
}
