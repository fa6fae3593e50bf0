/*
 * Keeps the rotated label in a hidden, parentless inner button whose size hints are transposed for
 * layouts. The button's own frame is painted first, and the inner button's text is then drawn
 * turned across it.
 */
#include "vpushbutton.h"

#include "vlabel.h"

#include <QPainter>

VPushButton::VPushButton(QWidget* parent)
    : QPushButton(parent)
    , inner(std::make_unique<QPushButton>())
{
    // Leaves the button's own unrotated text empty so that the base paint draws only the frame.
    QPushButton::setText(QString());
}

VPushButton::VPushButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent)
    , inner(std::make_unique<QPushButton>())
{
}

VPushButton::~VPushButton() = default;

void VPushButton::setText(const QString& text)
{
    inner->setText(text);
    updateGeometry();
    update();
}

QString VPushButton::rotatedText() const
{
    return inner->text();
}

QSize VPushButton::sizeHint() const
{
    return inner->sizeHint().transposed();
}

QSize VPushButton::minimumSizeHint() const
{
    return inner->minimumSizeHint().transposed();
}

void VPushButton::paintEvent(QPaintEvent* event)
{
    // The base paint draws the bevel and pressed state; the rotated text is drawn over it
    // afterwards.
    QPushButton::paintEvent(event);
    QPainter p(this);
    drawVerticalText(p, size(), inner->text());
}
