#pragma once
// The main image view: a detector image or, over it, a result map, shown through a view window
// of image pixels stretched over the whole widget. Wheel zoom, Shift+drag pan, drag to select
// (Ctrl+drag also zooms into the selection), right click to clear the selection. The holder
// draws its marks on drawImage2 through `coord`, in image coordinates.

#include "dispa.h"
#include "refreshpacer.h"

#include <QImage>
#include <QPointer>
#include <QRectF>

#include <optional>

class Analyzed2DRes;
class TiffData;

class ImgDispA final : public DispA
{
    Q_OBJECT

public:
    explicit ImgDispA(QWidget* parent = nullptr);

    // The display image is not held here: the detector image rebuilds it whenever the colour
    // bar moves, so it is read from tiffData at every use.
    TiffData* tiffData = nullptr; // not owned
    bool showOverLayer = false;
    // Not owned: the analyzer window or the calibration holds it, and either may go first.
    QPointer<Analyzed2DRes> map;
    QRectF viewW; // image pixels
    bool selecting = false;
    bool selected = false;
    QRectF selectedArea;
    QRectF oldSelectedArea;
    bool resetMax = false;

    // Shows d (nothing when null). A stack shown while it loads replaces its picture far more
    // often than a screen refreshes: the repaint waits until a refresh interval has passed
    // since the last paint, so a picture replaced before then is never drawn.
    void setTiffData(TiffData* d);
    static constexpr int MinFrameIntervalMs = RefreshPacer::MinIntervalMs;
    // The visible part of the shown image, pixels outside the image zero; empty when nothing
    // is shown.
    QImage copyViewedImage() const;
    QImage* currentImage() const;
    bool inSelection(int x, int y) const;
    // Has the colour bar show the value range of what the view shows, as every paint does
    // first. A paint may be a while coming after a change of image or map, so whatever reads
    // the bar before then (a save) calls this itself.
    void updateColorBar();

    // Places the pointer at the image point (x, y) itself: the move it reports carries (x, y),
    // not the image point of the widget pixel that holds it, which at most zooms lies below
    // (x, y) and would put a cursor placed by number on the pixel before.
    void setRealMousePos(double x, double y) override;
    // The point that setRealMousePos placed, while the move it causes is being reported;
    // empty at any other time.
    const std::optional<QPointF>& placedPoint() const { return placed; }
    // The image point of the pointer: the placed point while its move is reported, else the
    // point under the recorded pixel through the view window, whether or not a picture is
    // drawn. The cursor comes from it, so whatever reads a position at the pointer reads it here.
    QPointF imagePointAtCursor() const;

signals:
    void mouseMoved(double x, double y);
    void mouseDragged(double x, double y);
    void newAreaSelected();
    void mouseRPressed();

public slots:
    void drawImage(QPainter* p);
    void resetImageViewWindow();
    void setShowOverLayer(bool f);
    void setSelectedArea(int x1, int y1, int x2, int y2);
    void setViewWAsSelectedArea();
    void recallOldSelectedArea();
    void setResetMax(bool f);

private slots:
    void onMousePressed();
    void onMouseReleased();
    void onMouseMoved();
    void onWheelMoved();

private:
    QImage* displayImage() const;
    // What a paint draws: currentImage(), but no map image that is not valid.
    QImage* drawnImage() const;

    std::optional<QPointF> placed;
    RefreshPacer pacer { this };
};
