#pragma once
// The vertical colour-scale strip beside an image, and the colour map images are coloured
// through: the mapping (format, limits, value range) is the ColorMapping base, which
// theColorBar may point at. The user drags the limits with the mouse; cBarUpdating during a
// drag and cBarUpdated at its end let the image owners recolour.
// A widget of the GUI thread: its limits, format, value range and strip change only there;
// loader threads see it only through theColorBar.snapshot() (thread rules in colormapping.h).

#include "colormapping.h"
#include "dispa.h"
#include "drawtext.h"

#include <QPixmap>

#include <optional>

class ColorBar final : public DispA, public ColorMapping
{
    Q_OBJECT

public:
    enum Limit { Lower, Upper };

    explicit ColorBar(QWidget* parent = nullptr);
    ~ColorBar() override;

    static constexpr int StripWidth = 20;
    static constexpr int StripHeight = 600;

    DrawText textPainter;
    QPixmap pixmap;
    bool dragging = false;
    Limit grabbed = Lower;

signals:
    void cBarUpdated();
    void cBarUpdating();

public slots:
    // Repaints the strip; owners call it after writing the value range. The image view calls
    // it at every paint, so a strip already drawn from the same mapping and labels is kept.
    void paintCBar() override;

private slots:
    void draw1(QPainter* p);
    void onMouseMoved();
    void onMousePressed();
    void onMouseReleased();
    QColor colorOfH(int h);

private:
    // Everything the strip is drawn from.
    struct StripKey {
        Snapshot mapping;
        double valueMin = 0.0;
        double valueMax = 1.0;
        bool dragging = false;
        Limit grabbed = Lower;
        QFont font;
        bool operator==(const StripKey& o) const;
    };
    std::optional<StripKey> drawnStrip;

    // The normalised value at widget row y: 0 at the bottom edge, 1 at the top; beyond the
    // widget it runs past 0 and 1, as a drag may.
    double valueAtRow(int y) const;
};
