#pragma once
// What the calibration uses of the main window: the image view it repaints and takes its raster
// from, the spectrum window that shows the standard in use, and the builders of the spectrum at
// the cursor (the bins and the suggested element). The main window implements it.

class ImgDispA;
class SpectrumAtCursor;
class XafsView;

class CalibHost
{
public:
    virtual ImgDispA* imageView() = 0;
    // The spectrum window "Spectrum at the position"; null until it is made.
    virtual XafsView* cursorSpectrumView() = 0;
    virtual SpectrumAtCursor& spectrumAtCursor() = 0;

protected:
    ~CalibHost() = default;
};
