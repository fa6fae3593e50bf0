#pragma once
// Saving what the main window shows: the viewed image with its colour bar and ".info" file, a
// picture of the view with its overlay, the current result map as TIFF or text, the maps of the
// LCF references, the flat and dark calibration images; the announcements of saved files and the
// spectrum at the cursor sent to the STARS server and the TCP receiver. Every file is written
// whole or not at all, and a file is announced only once it is written. GUI thread only.

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

class AnalyzerPort;
class Analyzed2DRes;
class Client;
class ColorBar;
class ImageDisplay;
class ImgDispA;
class QAbstractButton;
class QByteArray;
class QImage;
class QPushButton;
enum class EachSpectraKind;
class SaveDataCfg;
class SavingHost;
class SpectrumAtCursor;
class StackLoading;
class Stars;
class _FileDialog;

// What the saving workflow works with, all of it living as long as the main window: the form's
// view, colour bar, save buttons and choice of spectra; the owners of the stacks, of the
// cursor, of the spectra at a point and of the result maps; the messaging links; the host.
struct SavingParts {
    ImgDispA* view;
    ColorBar* colorBar;
    QPushButton* saveImageButton;
    QPushButton* saveDataCfgButton;
    QPushButton* saveEachButton;
    // Exclusive: the layout of the spectra of every point.
    QAbstractButton* asNormalizedXafs;
    QAbstractButton* asRawXafs;
    QAbstractButton* asRaw;
    const StackLoading& stacks;
    const ImageDisplay& display;
    SpectrumAtCursor& spectra;
    AnalyzerPort& analyzer;
    Stars& stars;
    Client& client;
    // Whether the spectrum at the cursor goes out as a STARS event.
    const bool& useStars;
    SavingHost& host;
};

class Saving final
{
    Q_DECLARE_TR_FUNCTIONS(Saving)

public:
    explicit Saving(const SavingParts& parts);
    ~Saving();
    Saving(const Saving&) = delete;
    Saving& operator=(const Saving&) = delete;

    // Construction: the image and data save dialogs, the save-data panel and the buttons that
    // show them. The main window links the dialogs' choices and the spectrum windows' saves to
    // its slots.
    void setupSaveDialogs();

    // Each returns the files it did not write, by absolute path, empty when it wrote every one.
    // The side files of an image or a TIFF map (colour bar, ".info") are written only after the
    // main file, so a main file that fails is named alone and leaves nothing beside it.
    QStringList saveImage(const QString& fname);
    QStringList saveImageInfo(const QString& fname);
    // A number that would put the file elsewhere names the given file.
    QStringList saveImageWNum(const QString& fname, const QString& num);
    QStringList saveAllImages(const QString& fname);
    QStringList saveScreenAs(const QString& fname);
    void showSaveDataDialog();
    QStringList saveData(const QString& fname);
    QStringList saveDataAsTiff(const QString& fname, int ext);
    QStringList saveDataAsText(const QString& fname, int ext);
    QStringList saveFlatDark();
    void savedXafsData(const QString& fname);
    // Wraps the spectrum's text in the block of the point at the cursor and sends it.
    void sendXafsDataToStars(const QByteArray& data);

    // The spectra of every point of the analysis area in one file, in the layout the form's
    // choice names; nothing is announced.
    void setupSaveEachDialog();
    QStringList saveEachSpectrum(const QString& fname);
    QStringList saveEachNormalizedXafsSpectrum(const QString& fname);
    QStringList saveEachRawXafsSpectrum(const QString& fname);
    QStringList saveEachRawSpectrum(const QString& fname);

    std::unique_ptr<_FileDialog> saveImageDialog;
    std::unique_ptr<_FileDialog> saveDataDialog;
    std::unique_ptr<SaveDataCfg> saveDataCfg;
    std::unique_ptr<_FileDialog> saveEachDialog;

private:
    // The colour bar as the view shows it once painted, labelled with the range of the image or
    // map shown now, even when no paint has come since that changed.
    QImage shownColorBar() const;
    // The analyzer's current result map; null, with a warning naming the file, when it shows none.
    Analyzed2DRes* shownResultMap(const QString& name) const;
    QStringList saveEachSpectra(const QString& fname, EachSpectraKind kind);
    static std::unique_ptr<_FileDialog> saveDialog();

    const SavingParts parts;
};
