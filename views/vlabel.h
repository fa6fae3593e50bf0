#pragma once
// A label whose text is written turned by 90 degrees (top to bottom).

#include <QLabel>

class QPainter;

class VLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit VLabel(QWidget* parent = nullptr);
    explicit VLabel(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Draws text in black, turned by 90 degrees and centred on a widget of the given size.
void drawVerticalText(QPainter& p, const QSize& size, const QString& text);
