#include "viewraster.h"

#include "analyzecond.h"
#include "body.h"
#include "imgdispa.h"
#include "tiffdata.h"

bool viewRaster(const Body& body, AnalyzeCond& ac)
{
    if (body.i1Imgs.isEmpty())
        return false;
    const TiffData* first = body.i1Imgs.constFirst();
    const ImgDispA* view = body.dispA;
    const QRectF area = view->selected ? view->selectedArea : view->viewW;
    ac.set(first->width, first->height, body.aHWidth(), body.aVWidth(), area, -1, -1);
    return true;
}
