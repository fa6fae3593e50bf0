#pragma once
// The main window's side of the image-alignment panel and of the detector checks run from the
// second analyzer: the current I1 image handed to the panel, the shifts it finds stored in (or
// cleared from) the I1 images, the panel let go of a stack's images before they are deleted,
// the process-wide error-point mask switched by the second analyzer, the dark check written
// into the working directory, and the Fourier analysis of the I1 stack. GUI thread only.

#include "imagecheckshost.h"

#include <QList>
#include <QStringList>

class FFTHelper;
class ImgProc;
class StackLoading;
class TiffData;

class ImageChecks final
{
public:
    // The I1 stack and its file list are read through loading; fft is the transform the Fourier
    // analysis keeps for the stack size. The window links the panel's and the second analyzer's
    // requests to its slots, which forward here.
    ImageChecks(ImageChecksHost& host, const StackLoading& loading, ImgProc& imgProc, FFTHelper& fft);

    // The configured mask, with its box in the second analyzer.
    void setupErrPoints();

    // The I1 image at the file list's selected index, null when the index designates none.
    TiffData* selectedI1Image() const;
    // Hands the selected I1 image (or null) to the panel; nothing while the I1 stack is empty.
    void giveProcData();
    // The selected I1 image's shift := (sx, sy); nothing when no image is selected.
    void setImgShift(int sx, int sy);
    void clearAllShifts();
    // The panel lets go of its image before stack's images are deleted: always for the I1
    // stack, for any other stack when the image in processing is one of its images.
    void releaseImagesOf(const QList<TiffData*>& stack);

    void useErrPMaskToggled(bool f);
    // The histogram and the point lists of the I1 stack, as files in the working directory;
    // nothing without I1 images. False when a file could not be written (logged).
    bool darkCheck();
    // The Fourier analysis of the I1 stack over the analysis area (the view's selection or
    // window at the analysis bin), into the debug log. Returns the "Res" lines; none without
    // I1 images or when the area is empty.
    QStringList execFourierA();

private:
    ImageChecksHost& host;
    const StackLoading& loading;
    ImgProc& imgProc;
    FFTHelper& fft;
};
