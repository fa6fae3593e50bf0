#pragma once
// A push button whose label is written turned by 90 degrees (top to bottom), for narrow
// vertical places. The label lives in an inner button that is never shown and supplies the
// size hints; the button's own (unrotated) text stays empty.

#include <QPushButton>

#include <memory>

class VPushButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit VPushButton(QWidget* parent = nullptr);
    explicit VPushButton(const QString& text, QWidget* parent = nullptr);
    ~VPushButton() override;

    // Hides QAbstractButton::setText: the rotated label. Forms set the text through this.
    void setText(const QString& text);
    // The rotated label that setText gave.
    QString rotatedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QPushButton> inner;
};
