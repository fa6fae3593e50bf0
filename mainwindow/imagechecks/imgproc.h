#pragma once
// The image-alignment panel ("Image Processor"): turns the image it is handed into an edge
// image and a binary image, keeps one binary image as the reference, compares the current one
// moved by the shift fields against it, climbs to the shift of best similarity and asks the
// main window to store a shift in the current I1 image. The arithmetic is in procgrid.h.
// GUI thread only.

#include "procgrid.h"
#include "ui_imgproc.h"

#include <QFrame>
#include <QImage>

#include <memory>

class TiffData;

class ImgProc final : public QFrame, public Ui_ImgProc
{
    Q_OBJECT

public:
    explicit ImgProc(QWidget* parent = nullptr);
    ~ImgProc() override;

    // The image to process. Null clears the image in processing (the grids and the picture
    // stay); with Edge Detect unchecked other images are ignored. The image is read only
    // during this call, so the owner may delete it afterwards; still, the owner passes null
    // before it deletes the image in processing.
    void setImgData(TiffData* img);
    // The similarity at the shift fields; 0 (and a debug line) when the grids cannot be compared.
    double similarityAtShift() const;
    // The shift fields as base-10 ints, 0 when not one.
    int shiftX() const;
    int shiftY() const;
    // lastSimilarity := s, shown in NormScolarP.
    void showSimilarity(double s);

    std::unique_ptr<QImage> shownImage; // the picture the view shows
    int procW = 0;
    int procH = 0;
    // Not owned. Dereferenced only inside setImgData: the stacks may delete it afterwards.
    TiffData* procImage = nullptr;
    std::unique_ptr<ProcGrid> edgeGrid;
    std::unique_ptr<ProcGrid> binGrid;
    std::unique_ptr<ProcGrid> refGrid;
    double lastSimilarity = 0.0;

signals:
    // The panel wants the current I1 image.
    void askGiveData();
    // Clear the shift of every I1 image.
    void askClearAllShifts();
    // Store this shift in the current I1 image.
    void imgShift(int sx, int sy);

private slots:
    void movedBinThVSlider(int v);
    void newBinThV();
    void setBinThV();
    void setRefBin();
    void toggledEdgeDetect(bool f);
    void edgeDetect();
    void binarize();
    void drawOnImage();
    void shiftBinImg();
    void autoShiftBinImg();
    void autoShiftBinImg0();
    void setShift();
    void clearAllShifts();

private:
    void applySliderPosition(int v);
    void setShiftFields(const QPoint& shift);
    void showPicture(QImage&& picture);
};
