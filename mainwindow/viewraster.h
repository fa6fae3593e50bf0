#pragma once
// The raster every 2D operation over the image view walks: the 2D analysis, the calibration,
// the statistics and sum-up, the Fourier check and the saving of each spectrum. One builder,
// so that they all cover the same points of the same grid.

#include <QList>

class AnalyzeCond;
class ImgDispA;
class TiffData;

// The view's selection, or its visible window without one, over the size of the first I1
// image, one point per hw x vw block (the analyze bin); false, ac unchanged, without an I1
// image. The first image's size rather than the window's image size: the latter lags behind a
// load that runs without showing its images, and the maps take the first image's geometry.
bool viewRaster(const QList<TiffData*>& i1Imgs, const ImgDispA& view, int hw, int vw, AnalyzeCond& ac);
