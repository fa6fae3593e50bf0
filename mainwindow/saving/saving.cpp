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
// save is announced once the image is written.
bool Saving::saveImage(const QString& fname)
{
    const SaveImageNames names = saveImageNames(fname);
    const bool imageOk = saveImageWhole(parts.view->copyViewedImage(), names.image);
    const bool barOk = saveImageWhole(shownColorBar(), names.colorBar);
    if (imageOk)
        announceSaved(parts.stars, SavedImage, names.image);
    const bool infoOk = saveImageInfo(names.image);
    return imageOk && barOk && infoOk;
}

bool Saving::saveImageInfo(const QString& fname)
{
    return saveImageInfoFile(changeSuffix(fname, QStringLiteral("info"), false, true), parts.view->viewW);
}

bool Saving::saveImageWNum(const QString& fname, const QString& num)
{
    const std::optional<QString> name = numberedImageName(fname, num);
    return name && saveImage(*name);
}

// The colour images of the maps of every reference row in use, map 0 of every row first.
bool Saving::saveAllImages(const QString& fname)
{
    const AnalyzerPort& a = parts.analyzer;
    const QList<bool> inUse = a.lcfRowsInUse();
    bool ok = true;
    for (int i = 0; i < LcfMapsPerRef; ++i) {
        for (int j = 0; j < inUse.size(); ++j) {
            if (!inUse.at(j))
                continue;
            Analyzed2DRes* map = a.lcfRefMap(j, i);
            if (!map || !map->imgValid || !map->img())
                continue;
            ok = saveImageWhole(*map->img(), referenceMapName(fname, j, i)) && ok;
        }
    }
    return ok;
}

// The view as it is drawn, overlay included, always as PNG.
bool Saving::saveScreenAs(const QString& fname)
{
    const QString name = screenName(fname);
    const QPixmap screen = parts.view->grab();
    if (!saveImageWhole(screen.toImage(), name))
        return false;
    announceSaved(parts.stars, SavedScreen, name);
    return true;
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
// analyzer's current one.
bool Saving::saveData(const QString& fname)
{
    const bool asTiff = saveDataCfg->SaveAsTiff->isChecked();
    qCDebug(lcMainWindow).noquote() << (asTiff ? "selected tiff" : "selected text");
    const int n = parts.analyzer.firstShownLCFRef();
    if (!asTiff)
        return saveDataAsText(fname, n);
    bool ok = saveDataAsTiff(fname, n);
    const QString barName = resultMapColorBarName(fname, n);
    if (!barName.isEmpty())
        ok = saveImageWhole(shownColorBar(), barName) && ok;
    return ok;
}

bool Saving::saveDataAsTiff(const QString& fname, int ext)
{
    const QString name = resultMapName(fname, ext, QStringLiteral("tif"));
    qCDebug(lcMainWindow).noquote() << "saveDataAsTiff";
    Analyzed2DRes* map = shownResultMap(name);
    if (!map)
        return false;
    const SaveDataCfg& cfg = *saveDataCfg;
    return saveMapAsTiff(name, *map, cfg.TiffFixedScale->isChecked(), cfg.tiffScaleMinValue(),
        cfg.tiffScaleMaxValue(), cfg.TiffAsAnalyzed->isChecked());
}

bool Saving::saveDataAsText(const QString& fname, int ext)
{
    const QString name = resultMapName(fname, ext, QStringLiteral("dat"));
    Analyzed2DRes* map = shownResultMap(name);
    if (!map)
        return false;
    const SaveDataCfg& cfg = *saveDataCfg;
    const QString written = map->saveAsText(QFileInfo(name), cfg.TiffAsAnalyzed->isChecked(),
        cfg.DataCommaSeparated->isChecked(), cfg.DataXYVal->isChecked());
    if (written.isEmpty())
        return false;
    announceSaved(parts.stars, SavedDataAsText, written);
    return true;
}

Analyzed2DRes* Saving::shownResultMap(const QString& name) const
{
    Analyzed2DRes* map = parts.analyzer.currentResMap();
    if (!map)
        qCWarning(lcMainWindow).noquote() << "Can't save" << name << ": the analyzer shows no result map";
    return map;
}

// Fixed names in the working directory, of the loaded images' size.
bool Saving::saveFlatDark()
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
