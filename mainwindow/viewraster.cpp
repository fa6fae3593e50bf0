/*
 * Builds the shared analysis raster from the first I1 image's width and height and the view's
 * selected area, or its visible window when nothing is selected.
 */
#include "viewraster.h"

#include "analyzecond.h"
#include "imgdispa.h"
#include "tiffdata.h"

bool viewRaster(const QList<TiffData*>& i1Imgs, const ImgDispA& view, int hw, int vw, AnalyzeCond& ac)
{
    if (i1Imgs.isEmpty())
        return false;
    const TiffData* first = i1Imgs.constFirst();
    const QRectF area = view.selected ? view.selectedArea : view.viewW;
    ac.set(first->width, first->height, hw, vw, area, -1, -1);
    return true;
}
