#pragma once
// Mapping between the widget rectangle in pixels, the plot area inside it and the data range
// that the plot area shows, plus the choice of axis-tick steps. GUI thread only.

#include <QList>
#include <QObject>

// Four coordinates stored x0-then-x1 and y0-then-y1. Nothing keeps x0 < x1 or y0 < y1: views
// flip the vertical pair so that data y grows upwards.
struct CoordPairs {
    double x0 = 0.0;
    double x1 = 1.0;
    double y0 = 0.0;
    double y1 = 1.0;
};

// A coordinate truncated toward zero to a whole pixel. NaN gives 0 and values beyond the
// reach of any screen are clamped, so a degenerate mapping never turns into undefined int
// conversions. Callers drawing data should still skip non-finite points.
int toPixel(double v);

// Tick positions of [a, b]: from the step tickStep chooses, computed by index so that a step
// too small to move a large value cannot loop. Empty when the interval has no usable step
// (empty, reversed, non-finite).
QList<double> tickValues(double a, double b);

class ChCoord final : public QObject
{
    Q_OBJECT

public:
    explicit ChCoord(QObject* parent = nullptr);

    CoordPairs screenRect;
    CoordPairs plotArea;
    CoordPairs realRange;
    double borderFraction[2] = { 0.1, 0.1 }; // screen-rectangle tests, plot-area tests
    double xMargin[2] = { 0.1, 0.05 }; // removed at the x0 side, at the x1 side
    double yMargin[2] = { 0.05, 0.1 }; // removed at the y1 side, at the y0 side
    // Label layout of the spectrum plot; the mapper itself does not use them.
    int labelRows = 20;
    int labelCols = 25;
    double labelFill = 0.85;

    void setScreenRect(double x0, double y0, double x1, double y1);
    void setPlotArea(double x0, double y0, double x1, double y1);
    void applyMargins();
    void setRealRange(double x0, double y0, double x1, double y1);
    void setRealXRange(double x0, double x1);
    void setRealYRange(double y0, double y1);

    // An axis whose range (or plot extent) has zero width maps every value to the middle of
    // the other side and every length to 0, instead of dividing by zero.
    double realToScreenX(double x) const;
    double realToScreenY(double y) const;
    double realToScreenDX(double d) const;
    double realToScreenDY(double d) const;
    double screenToRealX(double x) const;
    double screenToRealY(double y) const;
    double screenToRealDX(double d) const;
    double screenToRealDY(double d) const;
    double screenToRealOffsetX(double x) const;
    double screenToRealOffsetY(double y) const;
    double screenToRealClampedX(double x) const;
    double screenToRealClampedY(double y) const;

    bool nearScreenBorderX(double x) const;
    bool nearScreenBorderY(double y) const;
    bool nearPlotBorderX(double x) const;
    bool nearPlotBorderY(double y) const;

    // Step and first and last tick of [a, b]; returns last. For an interval without a usable
    // step (a >= b, or not finite) step is 0 and first > last, so the usual
    // "for (t = first; t <= last; t += step)" draws nothing; prefer tickValues.
    static double tickStep(double a, double b, double& step, double& first, double& last);
};
