#pragma once
// Texts of plots: fitted into a rectangle (point size chosen so the text fills it, optionally
// capped), turned about a centre, and a few layout helpers. Every operation draws with the
// painter's pen, leaves pen, brush and transformation as it found them, and leaves the
// painter's font set to the font it was given. Rectangles passed in are normalised in place.

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>

class QMouseEvent;
class QPainter;

class DrawText final : public QObject
{
    Q_OBJECT

public:
    explicit DrawText(QObject* parent = nullptr);

    QList<QRectF> placed;
    QColor borderColor { 0, 220, 220 };
    QColor onColor { 170, 255, 170 };
    QColor offColor { 140, 180, 140 };
    QColor textColor { Qt::black };

    // fit 1 sizes the font to rect so that the text shows whole in it (capped at maxSize when
    // that is positive; see fittedTextSize); a rectangle the text cannot fill (zero width or
    // height) draws nothing. Returns the text's 10-point bounding rectangle at the origin, empty
    // without fitting.
    QRectF drawText(QPainter* painter, QRectF& rect, const QFont& font, int flags, int fit,
        const QString& text, double maxSize);
    // rect's origin is the centre of the text box on the painter's coordinates, its size the
    // box size in the turned coordinates; 90 degrees reads top to bottom.
    QRectF drawRotatedText(QPainter* painter, double angle, QRectF& rect, const QFont& font, int flags,
        int fit, const QString& text, double maxSize, bool fill, const QColor& fillColor);
    static void normalizeRect(QRectF& rect);
    double fitPointSize(QPainter* painter, QRectF& rect, const QFont& font, int flags, const QString& text);
    QRectF measureText(QPainter* painter, QRectF& rect, QFont& font, int flags, int fit, const QString& text);
    void drawTextColumn(QPainter* painter, QRectF& rect, double dx, double dy, QFont& font, int flags,
        int fit, const QStringList& texts, double maxSize);
    void drawLabelValueColumn(QPainter* painter, QRectF& rect, double dx, double dy, QFont& font,
        const QStringList& labels, const QStringList& values, double maxSize);
    void drawCheckBox(QPainter* painter, bool on, const QString& text, int x, int width, int y, int size);
    static bool inCheckBox(const QMouseEvent* e, int x, int y, int size);
    bool overlapsPlaced(QRectF& rect) const;
    void addPlaced(const QRectF& rect);
};

// The point size that fits a text measured at 10 points (extent `measured`) into `box`:
// 10 times the smaller ratio, a zero measured extent counting as ratio 1; capped at maxSize
// when 0 < maxSize < the fitted size. 0 when the box has no room (zero or non-finite size).
double fittedPointSize(const QSizeF& measured, const QSizeF& box, double maxSize);
// The point size text is drawn at when fitted (fit 1) to a box of that size with painter as it
// stands: fittedPointSize of its 10-point extent, lowered where the text at that size still
// passes the box. 0 when the box has no room. Leaves font set on the painter.
double fittedTextSize(
    QPainter* painter, const QSizeF& box, const QFont& font, int flags, const QString& text, double maxSize);
