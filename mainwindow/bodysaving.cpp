// The main window's saving slots and construction step: each forwards to the saving workflow.

#include "body.h"

#include "saving.h"

// The spectrum windows exist by now (steps before this one made them), so their save and send
// links are made here with the dialogs.
void Body::setupSaveDialogs()
{
    saving = std::make_unique<Saving>(*this);
    saving->setupSaveDialogs();
    saving->connectSpectrumWindows();
}

void Body::setupSaveEachDialog()
{
    saving->setupSaveEachDialog();
}

void Body::saveImage(const QString& fname)
{
    saving->saveImage(fname);
}

void Body::saveImageInfo(const QString& fname)
{
    saving->saveImageInfo(fname);
}

void Body::saveImageWNum(const QString& fname, const QString& num)
{
    saving->saveImageWNum(fname, num);
}

void Body::saveAllImages(const QString& fname)
{
    saving->saveAllImages(fname);
}

void Body::saveScreenAs(const QString& fname)
{
    saving->saveScreenAs(fname);
}

void Body::showSaveDataDialog()
{
    saving->showSaveDataDialog();
}

void Body::saveData(const QString& fname)
{
    saving->saveData(fname);
}

void Body::saveDataAsTiff(const QString& fname, int ext)
{
    saving->saveDataAsTiff(fname, ext);
}

void Body::saveDataAsText(const QString& fname, int ext)
{
    saving->saveDataAsText(fname, ext);
}

void Body::saveFlatDark()
{
    saving->saveFlatDark();
}

void Body::savedXafsData(const QString& fname)
{
    saving->savedXafsData(fname);
}

void Body::sendXafsDataToStars(const QByteArray& data)
{
    saving->sendXafsDataToStars(data);
}

void Body::saveEachSpectrum(const QString& fname)
{
    saving->saveEachSpectrum(fname);
}

void Body::saveEachNormalizedXafsSpectrum(const QString& fname)
{
    saving->saveEachNormalizedXafsSpectrum(fname);
}

void Body::saveEachRawXafsSpectrum(const QString& fname)
{
    saving->saveEachRawXafsSpectrum(fname);
}

void Body::saveEachRawSpectrum(const QString& fname)
{
    saving->saveEachRawSpectrum(fname);
}
