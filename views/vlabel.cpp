/*
 * Paints a label's text turned a quarter turn and reports QLabel's size hints with width and
 * height swapped, so that layouts reserve a tall, narrow box.
 */
#include "vlabel.h"

#include <QPainter>

void drawVerticalText(QPainter& p, const QSize& size, const QString& text)
{
    p.setPen(Qt::black);
    p.rotate(90);
    // After rotate(90), x runs down the widget and y runs leftwards, so this rectangle, with the
    // widget's height along x and its width along negative y, covers the widget exactly.
    p.drawText(QRectF(0, -size.width(), size.height(), size.width()), Qt::AlignCenter, text);
}

VLabel::VLabel(QWidget* parent)
    : QLabel(parent)
{
}

VLabel::VLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
{
}

QSize VLabel::sizeHint() const
{
    return QLabel::sizeHint().transposed();
}

QSize VLabel::minimumSizeHint() const
{
    return QLabel::minimumSizeHint().transposed();
}

void VLabel::paintEvent(QPaintEvent*)
{
    // QLabel's own painting (frame, pixmap, alignment) is replaced altogether.
    QPainter p(this);
    drawVerticalText(p, size(), text());
}
