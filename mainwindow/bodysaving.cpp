// The main window's saving slots and construction step: each forwards to the saving workflow.

#include "body.h"

#include "batchctrl.h"
#include "filedialogs.h"
#include "mainwindowlog.h"
#include "saving.h"
#include "xafsview.h"

namespace
{
void connectSaveLinks(Body& body, XafsView* view)
{
    QObject::connect(view, &XafsView::saveScreenAs, &body, &Body::saveScreenAs);
    QObject::connect(view, &XafsView::savedXafsData, &body, &Body::savedXafsData);
}
} // namespace

// The dialogs' choices and the buttons that save at once go to the slots here, as batch
// commands do. The spectrum windows exist by now (steps before this one made them), so their
// save links are made here too: the one at the cursor saves and sends, the analyzer's only saves.
void Body::setupSaveDialogs()
{
    saving = std::make_unique<Saving>(SavingParts { dispA, CBar, SaveImage, SaveDataCfgB, SaveEachSpectrum,
        SaveAsNormalizedXAFS, SaveAsRawXAFS, SaveAsRaw, *stackLoading, *display, *cursorSpectrum,
        analyzerPort, stars, client, useStars, *this });
    saving->setupSaveDialogs();
    connect(saving->saveImageDialog.get(), &QFileDialog::fileSelected, this, &Body::saveImage);
    connect(SaveData, &QPushButton::clicked, this, &Body::showSaveDataDialog);
    connect(saving->saveDataDialog.get(), &QFileDialog::fileSelected, this, &Body::saveData);
    connect(SaveFlatDark, &QPushButton::clicked, this, &Body::saveFlatDark);
    if (xafsView) {
        connectSaveLinks(*this, xafsView);
        connect(xafsView, &XafsView::sendXafsDataToStars, this, &Body::sendXafsDataToStars);
    }
    if (XafsView* v = analyzerPort.spectrumWindow())
        connectSaveLinks(*this, v);
}

void Body::setupSaveEachDialog()
{
    saving->setupSaveEachDialog();
    connect(saving->saveEachDialog.get(), &QFileDialog::fileSelected, this, &Body::saveEachSpectrum);
}

bool Body::savingRaster(AnalyzeCond& ac)
{
    return fillAnalyzeCond(ac);
}

int Body::savingFitType() const
{
    return cursorFitType();
}

// The saving workflow names each file it could not write and why; this line names the save and
// the files it left unwritten, at warning level, so that a log without debug lines shows it. A
// batch goes on after a save whatever its outcome, so its window's log says it too when the save
// is a batch command's.
void Body::warnIfNotSaved(const QStringList& notWritten, const char* what)
{
    if (notWritten.isEmpty())
        return;
    const QString line
        = QStringLiteral("%1 not saved: %2").arg(QLatin1String(what), notWritten.join(QStringLiteral(", ")));
    qCWarning(lcMainWindow).noquote() << line;
    if (batchReports.current() != NoCmdSerial && batchCtrl)
        batchCtrl->showErr(line);
}

void Body::saveImage(const QString& fname)
{
    warnIfNotSaved(saving->saveImage(fname), "Image");
}

void Body::saveImageInfo(const QString& fname)
{
    warnIfNotSaved(saving->saveImageInfo(fname), "Image info");
}

void Body::saveImageWNum(const QString& fname, const QString& num)
{
    warnIfNotSaved(saving->saveImageWNum(fname, num), "Numbered image");
}

void Body::saveAllImages(const QString& fname)
{
    warnIfNotSaved(saving->saveAllImages(fname), "Reference map images");
}

void Body::saveScreenAs(const QString& fname)
{
    warnIfNotSaved(saving->saveScreenAs(fname), "Screen");
}

void Body::showSaveDataDialog()
{
    saving->showSaveDataDialog();
}

void Body::saveData(const QString& fname)
{
    warnIfNotSaved(saving->saveData(fname), "Result map");
}

void Body::saveDataAsTiff(const QString& fname, int ext)
{
    warnIfNotSaved(saving->saveDataAsTiff(fname, ext), "Result map as TIFF");
}

void Body::saveDataAsText(const QString& fname, int ext)
{
    warnIfNotSaved(saving->saveDataAsText(fname, ext), "Result map as text");
}

void Body::saveFlatDark()
{
    warnIfNotSaved(saving->saveFlatDark(), "Flat and dark images");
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
    warnIfNotSaved(saving->saveEachSpectrum(fname), "Spectra of every point");
}

void Body::saveEachNormalizedXafsSpectrum(const QString& fname)
{
    warnIfNotSaved(saving->saveEachNormalizedXafsSpectrum(fname), "Normalized spectra of every point");
}

void Body::saveEachRawXafsSpectrum(const QString& fname)
{
    warnIfNotSaved(saving->saveEachRawXafsSpectrum(fname), "Raw XAFS spectra of every point");
}

void Body::saveEachRawSpectrum(const QString& fname)
{
    warnIfNotSaved(saving->saveEachRawSpectrum(fname), "Raw spectra of every point");
}
