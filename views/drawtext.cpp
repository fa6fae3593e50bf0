#include "drawtext.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

constexpr double FitBase = 10.0;
// fitPointSize of an empty column starts from this, as the layout always has.
constexpr double NoFitSize = 100000.0;
// A fitted size too large for its box is lowered at most this many times, each time by this
// factor or more.
constexpr int MaxLowerings = 12;
constexpr double LoweringStep = 0.97;

// A point size as a whole number QFont accepts: at least 1, and no int overflow.
int wholePointSize(double size)
{
    if (!(size >= 1.0))
        return 1;
    return int(std::min(size, NoFitSize));
}

double ratioOr1(double measured, double extent)
{
    return extent == 0.0 ? 1.0 : measured / extent;
}

// Sets on the painter the font a text is drawn with: font itself, or with fit 1 a copy sized
// to fill box. measured := the 10-point bounding rectangle when fitting. False when the box
// leaves no room for the text, which is then not drawn.
bool setFittedFont(QPainter* painter, const QSizeF& box, const QFont& font, int flags, int fit,
    const QString& text, double maxSize, QRectF& measured)
{
    if (fit != 1) {
        painter->setFont(font);
        return true;
    }
    QFont f = font;
    f.setPointSizeF(FitBase);
    painter->setFont(f);
    measured = painter->boundingRect(QRectF(0, 0, 5000, 5000), flags, text);
    double size = fittedPointSize(measured.size(), box, maxSize);
    if (size <= 0.0)
        return false;
    // Fonts are laid out at whole pixel sizes, so the text at the scaled size can come out up to
    // a pixel of font size larger than the 10-point measure promises, and the painter cuts what
    // passes the box: lower the size until the text fits. Each step lowers it by a few percent
    // at least, and a few steps cover the largest such excess.
    f.setPointSizeF(size);
    painter->setFont(f);
    for (int step = 0; step < MaxLowerings; ++step) {
        const QSizeF at = painter->boundingRect(QRectF(0, 0, 5000, 5000), flags, text).size();
        const double over = std::max(at.width() / box.width(), at.height() / box.height());
        if (!(over > 1.0))
            break;
        size *= std::min(1.0 / over, LoweringStep);
        f.setPointSizeF(size);
        painter->setFont(f);
    }
    return true;
}

} // namespace

double fittedPointSize(const QSizeF& measured, const QSizeF& box, double maxSize)
{
    const double kx = measured.width() == 0.0 ? 1.0 : box.width() / measured.width();
    const double ky = measured.height() == 0.0 ? 1.0 : box.height() / measured.height();
    double size = FitBase * std::min(kx, ky);
    if (maxSize > 0.0 && maxSize < size)
        size = maxSize;
    return (std::isfinite(size) && size > 0.0) ? size : 0.0;
}

double fittedTextSize(
    QPainter* painter, const QSizeF& box, const QFont& font, int flags, const QString& text, double maxSize)
{
    QRectF measured;
    const double size = setFittedFont(painter, box, font, flags, 1, text, maxSize, measured)
        ? painter->font().pointSizeF()
        : 0.0;
    painter->setFont(font);
    return size;
}

DrawText::DrawText(QObject* parent)
    : QObject(parent)
{
}

void DrawText::normalizeRect(QRectF& rect)
{
    rect = rect.normalized();
}

QRectF DrawText::drawText(QPainter* painter, QRectF& rect, const QFont& font, int flags, int fit,
    const QString& text, double maxSize)
{
    normalizeRect(rect);
    QRectF result;
    if (setFittedFont(painter, rect.size(), font, flags, fit, text, maxSize, result))
        painter->drawText(rect, flags, text);
    painter->setFont(font);
    return result;
}

QRectF DrawText::drawRotatedText(QPainter* painter, double angle, QRectF& rect, const QFont& font, int flags,
    int fit, const QString& text, double maxSize, bool fill, const QColor& fillColor)
{
    normalizeRect(rect);
    const double a = -angle / 180.0 * 3.141592653;
    const double x = rect.x();
    const double y = rect.y();
    const QRectF box(x * std::cos(a) - y * std::sin(a) - rect.width() / 2,
        x * std::sin(a) + y * std::cos(a) - rect.height() / 2, rect.width(), rect.height());
    painter->rotate(angle);
    QRectF result;
    const bool draw = setFittedFont(painter, box.size(), font, flags, fit, text, maxSize, result);
    if (fill)
        painter->fillRect(box, fillColor);
    if (draw)
        painter->drawText(box, flags, text);
    painter->setFont(font);
    painter->rotate(-angle);
    return result;
}

double DrawText::fitPointSize(
    QPainter* painter, QRectF& rect, const QFont& font, int flags, const QString& text)
{
    normalizeRect(rect);
    QFont base;
    base.setPointSizeF(FitBase);
    const double p = base.pointSizeF();
    painter->setFont(base);
    const QRectF m = painter->boundingRect(QRectF(0, 0, 1000, 1000), flags, text);
    const double rx = ratioOr1(m.width(), rect.width());
    const double ry = ratioOr1(m.height(), rect.height());
    painter->setFont(font);
    const double r = std::max(rx, ry);
    return r == 0.0 ? p : p / r;
}

QRectF DrawText::measureText(
    QPainter* painter, QRectF& rect, QFont& font, int flags, int fit, const QString& text)
{
    normalizeRect(rect);
    const double p = font.pointSizeF();
    const QRectF m = painter->boundingRect(QRectF(0, 0, 1000, 1000), flags, text);
    if (fit == 1) {
        const double r = std::max(ratioOr1(m.width(), rect.width()), ratioOr1(m.height(), rect.height()));
        const double fitted = r == 0.0 ? p : p / r;
        font.setPointSize(wholePointSize(std::trunc(fitted)));
    }
    painter->setFont(font);
    const QRectF result = painter->boundingRect(rect, flags, text);
    if (p > 0.0)
        font.setPointSizeF(p);
    painter->setFont(font);
    return result;
}

void DrawText::drawTextColumn(QPainter* painter, QRectF& rect, double dx, double dy, QFont& font, int flags,
    int fit, const QStringList& texts, double maxSize)
{
    normalizeRect(rect);
    if (fit == 0) {
        double smallest = NoFitSize;
        for (const QString& t : texts)
            smallest
                = std::min(smallest, fitPointSize(painter, rect, font, Qt::AlignLeft | Qt::AlignVCenter, t));
        font.setPointSize(wholePointSize(0.9 * smallest));
    }
    for (const QString& t : texts) {
        drawText(painter, rect, font, flags, fit, t, maxSize);
        rect.translate(dx, dy);
    }
}

void DrawText::drawLabelValueColumn(QPainter* painter, QRectF& rect, double dx, double dy, QFont& font,
    const QStringList& labels, const QStringList& values, double maxSize)
{
    normalizeRect(rect);
    const qsizetype n = std::min(labels.size(), values.size());
    double smallest = NoFitSize;
    for (qsizetype i = 0; i < n; ++i)
        smallest = std::min(smallest,
            fitPointSize(painter, rect, font, Qt::AlignLeft | Qt::AlignVCenter, labels[i] + values[i]));
    font.setPointSize(wholePointSize(0.9 * smallest));
    for (qsizetype i = 0; i < n; ++i) {
        drawText(painter, rect, font, Qt::AlignLeft | Qt::AlignVCenter, 0, labels[i], maxSize);
        drawText(painter, rect, font, Qt::AlignRight | Qt::AlignVCenter, 0, values[i], maxSize);
        rect.translate(dx, dy);
    }
}

void DrawText::drawCheckBox(
    QPainter* painter, bool on, const QString& text, int x, int width, int y, int size)
{
    const QPen oldPen = painter->pen();
    const QBrush oldBrush = painter->brush();
    const QRect box(QPoint(x, y - size), QPoint(x + size - 1, y - 1));
    painter->fillRect(box, on ? onColor : offColor);
    painter->setPen(borderColor);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    painter->setPen(textColor);
    QRectF caption(x + 1.2 * size, y - 0.95 * size, width - 1.2 * size, 0.9 * size);
    drawText(painter, caption, QFont(), Qt::AlignLeft | Qt::AlignVCenter, 1, text, 0);
    painter->setPen(oldPen);
    painter->setBrush(oldBrush);
}

bool DrawText::inCheckBox(const QMouseEvent* e, int x, int y, int size)
{
    const QPointF p = e->position();
    return x < p.x() && p.x() < x + size && y - size < p.y() && p.y() < y;
}

bool DrawText::overlapsPlaced(QRectF& rect) const
{
    normalizeRect(rect);
    return std::any_of(
        placed.cbegin(), placed.cend(), [&rect](const QRectF& r) { return r.intersects(rect); });
}

void DrawText::addPlaced(const QRectF& rect)
{
    placed.append(rect);
}
