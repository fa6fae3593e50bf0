#pragma once
// The statistics window "Statistics": the number of points, mean and standard deviation of the
// result map on display over the analysis area, its histogram, two limits dragged on the
// histogram that choose a value range with the statistics of the bins inside it, and the bin of
// the value under the cursor of the main image. The arithmetic is StatsCalc's; this window draws
// it and handles the gestures. GUI thread only.
//
// Public API used by the main window and the batch commands: calcStats(map, area) (nothing when
// the map is null or nothing changed since the last calculation), calcRangeStats(), bins(),
// selLower()/selUpper() (the range that rangeSelected reports), showOverImage(); the slots
// pointedAt, setBins, setOverImage and setCalcInSelectedRegion.

#include "statscalc.h"
#include "ui_stats.h"

#include <QFrame>
#include <QPen>

class ChCoord;
class MouseC;
class QPainter;

class Stats final : public QFrame, public Ui_Stats
{
    Q_OBJECT

public:
    explicit Stats(QWidget* parent = nullptr);
    ~Stats() override;

    void calcStats(Analyzed2DRes* map, const AnalyzeCond& area);
    void calcRangeStats();
    // The Bins field as a bin count: 100 for a text that is not a positive integer. A calculation
    // uses at most StatsCalc::MaxBins.
    int bins() const;
    double selLower() const { return calc.selLower; }
    double selUpper() const { return calc.selUpper; }
    bool showOverImage() const { return ShowOverImage->isChecked(); }
    const StatsCalc& stats() const { return calc; }

signals:
    // The range statistics were recomputed, or Show Over Image was toggled.
    void rangeSelected();

public slots:
    // Keeps the value of the last calculation's map at image point (rx, ry) and repaints.
    void pointedAt(double rx, double ry);
    // Bins := bins in decimal; takes effect at the next calculation.
    void setBins(int bins);
    void setOverImage(bool f);
    void setCalcInSelectedRegion(bool f);

private slots:
    void draw(QPainter* p);
    void mouseMoved();
    void mousePressed();
    void mouseReleased();
    void toggledShowOverImage(bool f);

private:
    void drawBar(QPainter* p, int bin);
    void drawXLine(QPainter* p, double x, bool fromBelow);
    void drawTicks(QPainter* p);

    ChCoord* coord = nullptr; // of DA; not owned
    MouseC* mouse = nullptr; // of DA; not owned
    QPen dashPen;
    StatsCalc calc;
    double pointedValue = 0;
    double* grabbedLimit = nullptr; // &calc.limitLow, &calc.limitHigh or null
};
