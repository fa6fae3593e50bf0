// The main window's saving slots and construction step: each forwards to the saving workflow.

#include "body.h"

#include "mainwindowlog.h"
#include "saving.h"

namespace
{
// The saving workflow names each file it could not write and why; this line says which save
// failed, so that a batch log, which goes on after a save whatever its outcome, shows it.
void warnIfNotSaved(bool saved, const char* what, const QString& fname)
{
    if (!saved)
        qCWarning(lcMainWindow).noquote() << what << "not saved:" << fname;
}
} // namespace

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
    warnIfNotSaved(saving->saveImage(fname), "Image", fname);
}

void Body::saveImageInfo(const QString& fname)
{
    warnIfNotSaved(saving->saveImageInfo(fname), "Image info", fname);
}

void Body::saveImageWNum(const QString& fname, const QString& num)
{
    warnIfNotSaved(saving->saveImageWNum(fname, num), "Numbered image", fname);
}

void Body::saveAllImages(const QString& fname)
{
    warnIfNotSaved(saving->saveAllImages(fname), "Reference map images", fname);
}

void Body::saveScreenAs(const QString& fname)
{
    warnIfNotSaved(saving->saveScreenAs(fname), "Screen", fname);
}

void Body::showSaveDataDialog()
{
    saving->showSaveDataDialog();
}

void Body::saveData(const QString& fname)
{
    warnIfNotSaved(saving->saveData(fname), "Result map", fname);
}

void Body::saveDataAsTiff(const QString& fname, int ext)
{
    warnIfNotSaved(saving->saveDataAsTiff(fname, ext), "Result map as TIFF", fname);
}

void Body::saveDataAsText(const QString& fname, int ext)
{
    warnIfNotSaved(saving->saveDataAsText(fname, ext), "Result map as text", fname);
}

void Body::saveFlatDark()
{
    warnIfNotSaved(saving->saveFlatDark(), "Flat and dark images", QStringLiteral("flat.dat, dark.dat"));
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
    warnIfNotSaved(saving->saveEachSpectrum(fname), "Spectra of every point", fname);
}

void Body::saveEachNormalizedXafsSpectrum(const QString& fname)
{
    warnIfNotSaved(saving->saveEachNormalizedXafsSpectrum(fname), "Normalized spectra of every point", fname);
}

void Body::saveEachRawXafsSpectrum(const QString& fname)
{
    warnIfNotSaved(saving->saveEachRawXafsSpectrum(fname), "Raw XAFS spectra of every point", fname);
}

void Body::saveEachRawSpectrum(const QString& fname)
{
    warnIfNotSaved(saving->saveEachRawSpectrum(fname), "Raw spectra of every point", fname);
}
