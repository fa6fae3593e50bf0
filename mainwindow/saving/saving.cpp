#include "saving.h"

#include "analyzerport.h"
#include "client.h"
#include "colorbar.h"
#include "filedialogs.h"
#include "imagedisplay.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "savedatacfg.h"
#include "savenames.h"
#include "savewriters.h"
#include "spectrumatcursor.h"
#include "spectrumblock.h"
#include "stackloading.h"
#include "stars.h"
#include "textutils.h"
#include "tiffdata.h"

#include <QFileInfo>
#include <QPixmap>

namespace
{
// The two map kinds of every LCF reference row: the amplitude and the fraction map.
constexpr int LcfMapsPerRef = 2;

const QString SavedImage = QStringLiteral("SavedImage");
const QString SavedScreen = QStringLiteral("SavedScreen");
const QString SavedDataAsText = QStringLiteral("SavedDataAsText");
const QString SavedXafsData = QStringLiteral("SavedXafsData");

QString firstFileName(const QList<TiffData*>& imgs)
{
    return imgs.isEmpty() ? QString() : imgs.first()->fileName;
}

QStringList unlessWritten(bool written, const QString& name)
{
    return written ? QStringList() : QStringList { name };
}
} // namespace

Saving::Saving(const SavingParts& parts)
    : parts(parts)
{
}

Saving::~Saving() = default;

std::unique_ptr<_FileDialog> Saving::saveDialog()
{
    auto d = std::make_unique<_FileDialog>(QString());
    d->setFileMode(QFileDialog::AnyFile);
    d->setAcceptMode(QFileDialog::AcceptSave);
    return d;
}

void Saving::setupSaveDialogs()
{
    saveImageDialog = saveDialog();
    saveImageDialog->setNameFilters({ tr("Image File (*.png)"), tr("Any Files (* *.*)") });
    QObject::connect(parts.saveImageButton, &QPushButton::clicked, saveImageDialog.get(), &QWidget::show);
    saveDataDialog = saveDialog();
    saveDataCfg = std::make_unique<SaveDataCfg>();
    QObject::connect(parts.saveDataCfgButton, &QPushButton::clicked, saveDataCfg.get(), &QWidget::show);
}

QImage Saving::shownColorBar() const
{
    parts.view->updateColorBar();
    return parts.colorBar->pixmap.toImage();
}

// A suffix the name has is kept (the format follows it); a name without one gets ".png". The
// save is announced once the image is written; without it (no image shown, a suffix of no
// image format, a folder that cannot take it) neither side file is written.
QStringList Saving::saveImage(const QString& fname)
{
    const SaveImageNames names = saveImageNames(fname);
    if (!saveImageWhole(parts.view->copyViewedImage(), names.image))
        return { names.image };
    announceSaved(parts.stars, SavedImage, names.image);
    QStringList notWritten = unlessWritten(saveImageWhole(shownColorBar(), names.colorBar), names.colorBar);
    notWritten += saveImageInfo(names.image);
    return notWritten;
}

QStringList Saving::saveImageInfo(const QString& fname)
{
    const QString name = changeSuffix(fname, QStringLiteral("info"), false, true);
    return unlessWritten(saveImageInfoFile(name, parts.view->viewW), name);
}

QStringList Saving::saveImageWNum(const QString& fname, const QString& num)
{
    const std::optional<QString> name = numberedImageName(fname, num);
    return name ? saveImage(*name) : QStringList { QFileInfo(fname).absoluteFilePath() };
}

// The colour images of the maps of every reference row in use, map 0 of every row first.
QStringList Saving::saveAllImages(const QString& fname)
{
    const AnalyzerPort& a = parts.analyzer;
    const QList<bool> inUse = a.lcfRowsInUse();
    QStringList notWritten;
    for (int i = 0; i < LcfMapsPerRef; ++i) {
        for (int j = 0; j < inUse.size(); ++j) {
            if (!inUse.at(j))
                continue;
            Analyzed2DRes* map = a.lcfRefMap(j, i);
            if (!map || !map->imgValid || !map->img())
                continue;
            const QString name = referenceMapName(fname, j, i);
            notWritten += unlessWritten(saveImageWhole(*map->img(), name), name);
        }
    }
    return notWritten;
}

// The view as it is drawn, overlay included, always as PNG.
QStringList Saving::saveScreenAs(const QString& fname)
{
    const QString name = screenName(fname);
    const QPixmap screen = parts.view->grab();
    if (!saveImageWhole(screen.toImage(), name))
        return { name };
    announceSaved(parts.stars, SavedScreen, name);
    return {};
}

void Saving::showSaveDataDialog()
{
    if (saveDataCfg->SaveAsTiff->isChecked())
        saveDataDialog->setNameFilters({ tr("Tiff File (*.tif)"), tr("Any Files (* *.*)") });
    else
        saveDataDialog->setNameFilters({ tr("Data File (*.dat)"), tr("Any Files (* *.*)") });
    saveDataDialog->show();
}

// The number of the first reference row shown enters the names only: the map written is the
// analyzer's current one. The colour bar of a TIFF map follows the map, which it labels.
QStringList Saving::saveData(const QString& fname)
{
    const bool asTiff = saveDataCfg->SaveAsTiff->isChecked();
    qCDebug(lcMainWindow).noquote() << (asTiff ? "selected tiff" : "selected text");
    const int n = parts.analyzer.firstShownLCFRef();
    if (!asTiff)
        return saveDataAsText(fname, n);
    const QStringList notWritten = saveDataAsTiff(fname, n);
    if (!notWritten.isEmpty())
        return notWritten;
    const QString barName = resultMapColorBarName(fname, n, !imageFormatFor(fname).isEmpty());
    if (barName.isEmpty())
        return {};
    return unlessWritten(saveImageWhole(shownColorBar(), barName), barName);
}

QStringList Saving::saveDataAsTiff(const QString& fname, int ext)
{
    const QString name = resultMapName(fname, ext, QStringLiteral("tif"));
    qCDebug(lcMainWindow).noquote() << "saveDataAsTiff";
    Analyzed2DRes* map = shownResultMap(name);
    if (!map)
        return { name };
    const SaveDataCfg& cfg = *saveDataCfg;
    return unlessWritten(saveMapAsTiff(name, *map, cfg.TiffFixedScale->isChecked(), cfg.tiffScaleMinValue(),
                             cfg.tiffScaleMaxValue(), cfg.TiffAsAnalyzed->isChecked()),
        name);
}

QStringList Saving::saveDataAsText(const QString& fname, int ext)
{
    const QString name = resultMapName(fname, ext, QStringLiteral("dat"));
    Analyzed2DRes* map = shownResultMap(name);
    if (!map)
        return { name };
    const SaveDataCfg& cfg = *saveDataCfg;
    const QString written = map->saveAsText(QFileInfo(name), cfg.TiffAsAnalyzed->isChecked(),
        cfg.DataCommaSeparated->isChecked(), cfg.DataXYVal->isChecked());
    if (written.isEmpty())
        return { name };
    announceSaved(parts.stars, SavedDataAsText, written);
    return {};
}

Analyzed2DRes* Saving::shownResultMap(const QString& name) const
{
    Analyzed2DRes* map = parts.analyzer.currentResMap();
    if (!map)
        qCWarning(lcMainWindow).noquote() << "Can't save" << name << ": the analyzer shows no result map";
    return map;
}

// Fixed names in the working directory, of the loaded images' size.
QStringList Saving::saveFlatDark()
{
    return ::saveFlatDark(QString(), parts.stacks.geometry().w, parts.stacks.geometry().h);
}

void Saving::savedXafsData(const QString& fname)
{
    qCDebug(lcMainWindow).noquote() << "saved xafs data" << fname;
    announceSaved(parts.stars, SavedXafsData, fname);
}

void Saving::sendXafsDataToStars(const QByteArray& data)
{
    SpectrumBlockHeader h;
    h.i1Name = firstFileName(parts.stacks.i1Images());
    h.i0Name = firstFileName(parts.stacks.i0Images());
    h.curX = parts.display.cursorX();
    h.curY = parts.display.cursorY();
    h.vHWidth = parts.spectra.vHWidth();
    h.vVWidth = parts.spectra.vVWidth();
    h.aHWidth = parts.spectra.aHWidth();
    h.aVWidth = parts.spectra.aVWidth();
    sendSpectrumBlock(parts.stars, parts.useStars, parts.client, spectrumBlock(h, data));
}
