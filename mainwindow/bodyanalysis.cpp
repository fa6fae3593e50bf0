// The main window's 2D-analysis slots and construction step: each forwards to the workflow, the
// raster to the builder every 2D operation shares.

#include "body.h"

#include "analysis2dworkflow.h"
#include "viewraster.h"

void Body::setupDeglitch()
{
    connect(DeGlitch, &QPushButton::clicked, this, &Body::deglitch);
}

bool Body::fillAnalyzeCond(AnalyzeCond& ac)
{
    return viewRaster(i1Imgs, *dispA, aHWidth(), aVWidth(), ac);
}

bool Body::askAnalyzeCond(AnalyzeCond& ac)
{
    return fillAnalyzeCond(ac);
}

void Body::start2DAnalysis()
{
    analysis2D->toggle();
}

void Body::stop2DAnalysis()
{
    analysis2D->stop();
}

// The run walks its own raster; ac is that raster whenever a run calls.
void Body::analyzeAPoint(AnalyzeCond& ac)
{
    analysis2D->analyzeAPoint(ac);
}

void Body::analyzeASpectrumFinished()
{
    analysis2D->pointFinished();
}

void Body::recordResForAPoint()
{
    analysis2D->recordResForAPoint();
}

void Body::generateResImages()
{
    analysis2D->generateResImages();
}

void Body::selectedNewRef()
{
    dispImgSelected(true);
}

void Body::deglitch()
{
    if (!analysis2D->deglitch(DeGlitchFactor->text().toDouble(), DeGlitchRatio->text().toDouble()))
        return;
    update();
    dispA->update();
}

int Body::spectrumFitType() const
{
    return cursorFitType();
}
