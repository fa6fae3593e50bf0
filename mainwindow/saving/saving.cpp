#include "saving.h"

#include "analyzerport.h"
#include "body.h"
#include "colorbar.h"
#include "filedialogs.h"
#include "imgdispa.h"
#include "mainwindowlog.h"
#include "savedatacfg.h"
#include "savenames.h"
#include "savewriters.h"
#include "spectrumblock.h"
#include "textutils.h"
#include "tiffdata.h"
#include "xafsview.h"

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

Saving::Saving(Body& body)
    : body(body)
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
    QObject::connect(body.SaveImage, &QPushButton::clicked, saveImageDialog.get(), &QWidget::show);
    QObject::connect(saveImageDialog.get(), &QFileDialog::fileSelected, &body, &Body::saveImage);
    saveDataDialog = saveDialog();
    saveDataCfg = std::make_unique<SaveDataCfg>();
    QObject::connect(body.SaveDataCfgB, &QPushButton::clicked, saveDataCfg.get(), &QWidget::show);
    QObject::connect(body.SaveData, &QPushButton::clicked, &body, &Body::showSaveDataDialog);
    QObject::connect(saveDataDialog.get(), &QFileDialog::fileSelected, &body, &Body::saveData);
    QObject::connect(body.SaveFlatDark, &QPushButton::clicked, &body, &Body::saveFlatDark);
}

// The spectrum window at the cursor saves and sends; the analyzer's only saves.
void Saving::connectSpectrumWindows()
{
    if (body.xafsView) {
        connectSaveLinks(body.xafsView);
        QObject::connect(body.xafsView, &XafsView::sendXafsDataToStars, &body, &Body::sendXafsDataToStars);
    }
    if (XafsView* v = body.analyzerPort.spectrumWindow())
        connectSaveLinks(v);
}

void Saving::connectSaveLinks(XafsView* view)
{
    QObject::connect(view, &XafsView::saveScreenAs, &body, &Body::saveScreenAs);
    QObject::connect(view, &XafsView::savedXafsData, &body, &Body::savedXafsData);
}

// A suffix the name has is kept (the format follows it); a name without one gets ".png". The
// save is announced once the image is written.
bool Saving::saveImage(const QString& fname)
{
    const SaveImageNames names = saveImageNames(fname);
    const bool imageOk = saveImageWhole(body.dispA->copyViewedImage(), names.image);
    const bool barOk = saveImageWhole(body.CBar->pixmap.toImage(), names.colorBar);
    if (imageOk)
        announceSaved(body.stars, SavedImage, names.image);
    const bool infoOk = saveImageInfo(names.image);
    return imageOk && barOk && infoOk;
}

bool Saving::saveImageInfo(const QString& fname)
{
    return saveImageInfoFile(changeSuffix(fname, QStringLiteral("info"), false, true), body.dispA->viewW);
}

bool Saving::saveImageWNum(const QString& fname, const QString& num)
{
    const std::optional<QString> name = numberedImageName(fname, num);
    return name && saveImage(*name);
}

// The colour images of the maps of every reference row in use, map 0 of every row first.
bool Saving::saveAllImages(const QString& fname)
{
    const AnalyzerPort& a = body.analyzerPort;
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
    const QPixmap screen = body.dispA->grab();
    if (!saveImageWhole(screen.toImage(), name))
        return false;
    announceSaved(body.stars, SavedScreen, name);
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
    const int n = body.analyzerPort.firstShownLCFRef();
    if (!asTiff)
        return saveDataAsText(fname, n);
    bool ok = saveDataAsTiff(fname, n);
    const QString barName = resultMapColorBarName(fname, n);
    if (!barName.isEmpty())
        ok = saveImageWhole(body.CBar->pixmap.toImage(), barName) && ok;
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
    announceSaved(body.stars, SavedDataAsText, written);
    return true;
}

Analyzed2DRes* Saving::shownResultMap(const QString& name) const
{
    Analyzed2DRes* map = body.analyzerPort.currentResMap();
    if (!map)
        qCWarning(lcMainWindow).noquote() << "Can't save" << name << ": the analyzer shows no result map";
    return map;
}

// Fixed names in the working directory, of the loaded images' size.
bool Saving::saveFlatDark()
{
    return ::saveFlatDark(QString(), body.imgW, body.imgH);
}

void Saving::savedXafsData(const QString& fname)
{
    qCDebug(lcMainWindow).noquote() << "saved xafs data" << fname;
    announceSaved(body.stars, SavedXafsData, fname);
}

void Saving::sendXafsDataToStars(const QByteArray& data)
{
    SpectrumBlockHeader h;
    h.i1Name = firstFileName(body.i1Imgs);
    h.i0Name = firstFileName(body.i0Imgs);
    h.curX = body.curX;
    h.curY = body.curY;
    h.vHWidth = body.vHWidth();
    h.vVWidth = body.vVWidth();
    h.aHWidth = body.aHWidth();
    h.aVWidth = body.aVWidth();
    sendSpectrumBlock(body.stars, body.useStars, body.client, spectrumBlock(h, data));
}
