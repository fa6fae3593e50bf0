#pragma once
// The window "Show FV": the feature values of a 2-D run as points in the plane (height across,
// width up) over a kernel-density picture of the same points, so that clusters of similar spots
// stand out. Every update also writes both pictures into the working directory as "fvMap.png"
// (points) and "fvHMap.png" (density), 512 x 512 ARGB32; a failed save is only logged.
// GUI thread only.
//
// Public API used by the analyzer window and the main window: samples (set by the analyzer
// before any update; an update without it draws no sample), updateMap() (the points, the
// density, then a repaint), updateVMap(), updateVHMap().

#include "chcoord.h"
#include "fvmaps.h"
#include "fvsamples.h"
#include "ui_fvview.h"

#include <QFrame>
#include <QImage>

class QPainter;

class FVView final : public QFrame, public Ui_FVView
{
    Q_OBJECT

public:
    explicit FVView(QWidget* parent = nullptr);
    ~FVView() override;

    FVSamples* samples = nullptr; // the analyzer's; not owned
    const int vSize = 512; // side of the point picture
    const int hSize = 512; // side of the density picture and its grid
    QImage vMap; // points; empty until the first update
    QImage vhMap; // density; empty until the first update
    ChCoord vCoord;
    ChCoord vhCoord;

public slots:
    void updateMap();
    void updateVMap();
    void updateVHMap();

private slots:
    void draw(QPainter* p);

private:
    FVDensityWork densityWork;
};
