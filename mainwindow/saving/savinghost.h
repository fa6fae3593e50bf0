#pragma once
// What the saving workflow asks of the main window that no single part owns: the raster of
// the view the spectra of every point walk, and the fit type the spectrum at the cursor uses.
// The main window implements it; the workflow never deletes it.

class AnalyzeCond;

class SavingHost
{
public:
    // The view's selection (or visible window) at the analyze bin; false, ac unchanged, without
    // an I1 image.
    virtual bool savingRaster(AnalyzeCond& ac) = 0;
    // Fit type of the spectrum at the cursor, which the normalized spectra of every point share.
    virtual int savingFitType() const = 0;

protected:
    ~SavingHost() = default;
};
