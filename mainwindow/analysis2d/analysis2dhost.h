#pragma once
// What the 2D analysis and the map statistics use of the main window: the image view they take
// their raster from and show the maps in, the builders of the spectrum at the cursor, the fit
// type its spectra take. The main window implements it.

class ImgDispA;
class SpectrumAtCursor;

class Analysis2DHost
{
public:
    virtual ImgDispA* imageView() = 0;
    virtual SpectrumAtCursor& spectrumAtCursor() = 0;
    // Fit type of the spectra built from the stacks: 0 (Victoreen lines) or 1 (straight lines).
    virtual int spectrumFitType() const = 0;

protected:
    ~Analysis2DHost() = default;
};
