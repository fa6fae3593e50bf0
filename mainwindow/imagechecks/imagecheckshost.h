#pragma once
// What the image checks ask of the main window: the analysis area the Fourier analysis sums
// over, and the second analyzer window whose settings the dark check and the mask read. The
// window implements it; the checks never see the window itself.

class AnalyzeCond;
class Analyzer2;

class ImageChecksHost
{
public:
    // The raster of the view's selection (or visible window) at the analysis bin; false, ac
    // unchanged, without an I1 image.
    virtual bool analysisArea(AnalyzeCond& ac) = 0;
    // Null before the window made it and once it is deleted.
    virtual Analyzer2* secondAnalyzer() = 0;

protected:
    ~ImageChecksHost() = default;
};
