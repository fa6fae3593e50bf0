#pragma once
// The main window. It holds the stacks' loading and every object that works on them, creates the
// side windows and the worker threads, and wires the form to the workflows. Construction runs
// as a fixed sequence of set-up steps (the colour bar global before any image is coloured, the
// meta-types before any queued signal, the batch interpreter before the configuration's batch
// lines, the messaging connection last); the workflows live in classes of their own and the
// slots here only forward to them.

#include "analysis2dhost.h"
#include "analyzecond.h"
#include "analyzed2dres.h"
#include "analyzerport.h"
#include "batchreports.h"
#include "calibhost.h"
#include "client.h"
#include "cmdtables.h"
#include "cmdticket.h"
#include "cursorspectrumhost.h"
#include "displayhost.h"
#include "empheader.h"
#include "ffthelper.h"
#include "imagecheckshost.h"
#include "loadinghost.h"
#include "savinghost.h"
#include "spectrum.h"
#include "stars.h"
#include "ui_body.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

class Analysis2DWorkflow;
class AnalyzeCond;
class Analyzer;
class Analyzer2;
class BatchCtrl;
class BatchSession;
class CalibWorkflow;
class CmdLine;
class CommandExecutor;
class DarkAreas;
class ImageDisplay;
class ErrPoints;
class ImageOverlay;
class MapStatistics;
class SumUpCtrl;
class ImageChecks;
class ImgProc;
class QCloseEvent;
class QPainter;
class Saving;
class SpectrumAtCursor;
class QTextStream;
class StackLoading;
class TiffData;
class XafsView;
struct SuggestElm;

class Body final : public QMainWindow,
                   public Ui::Body,
                   public LoadingHost,
                   public ImageChecksHost,
                   public DisplayHost,
                   public SavingHost,
                   public CalibHost,
                   public Analysis2DHost,
                   public CursorSpectrumHost
{
    Q_OBJECT

public:
    explicit Body(QWidget* parent = nullptr);
    ~Body() override;

    // Top-level windows made by the set-up steps and deleted by the destructor.
    QList<QWidget*> subWindows;

    // What the window owes the batch interpreter: the command being carried out and the
    // operations that report when they end. Made first: the workflows report through it.
    BatchReports batchReports;

    // The loading of both stacks, with their loader threads. It alone changes the stacks and
    // their geometry; the members below only show them.
    const std::unique_ptr<StackLoading> stackLoading;
    // Image size and offsets of the loaded stack (StackGeometry), in image pixels.
    const int& imgW;
    const int& imgH;
    const int& imgX0;
    const int& imgY0;
    // The I1 and I0 stacks in arrival order.
    const QList<TiffData*>& i1Imgs;
    const QList<TiffData*>& i0Imgs;

    // The analyzer window, which owns the analysis thread and every result map; deleted by the
    // destructor after the spectrum windows. The workflows read and ask it through
    // analyzerPort only.
    std::unique_ptr<Analyzer> analyzer;
    AnalyzerPort analyzerPort;
    // The 2D analysis: its raster, its maps and the point in flight.
    std::unique_ptr<Analysis2DWorkflow> analysis2D;
    // A 2D analysis runs: the run's own flag, read here.
    const bool& analysisRunning;
    // The raster of the view's selection (or visible window) at the analyze bin; false, ac
    // unchanged, without an I1 image.
    bool fillAnalyzeCond(AnalyzeCond& ac);
    // Builds the spectrum of ac's current point and hands it to the analyzer window.
    void analyzeAPoint(AnalyzeCond& ac);

    // The spectrum window "Spectrum at the position" (in subWindows).
    XafsView* xafsView = nullptr;
    // Display and navigation, the spectrum at the cursor, the dark image and areas, the
    // overlay and readouts.
    std::unique_ptr<ImageDisplay> display;
    std::unique_ptr<SpectrumAtCursor> cursorSpectrum;
    std::unique_ptr<DarkAreas> darkAreas;
    std::unique_ptr<ImageOverlay> overlay;

    // Spectra of the box of half widths hw, vw around (ix, iy): the absorption spectrum and
    // the raw I1 sums; profiles of the shown image; the energy shift at a point; the suggested
    // element and the bin fields.
    Spectrum genXafsSpectrum(int ix, int iy, int hw, int vw);
    Spectrum genRawSpectrum(int ix, int iy, int hw, int vw) const;
    Spectrum genHProfile(int iy, int along, int across, bool isI1) const;
    Spectrum genVProfile(int ix, int along, int across, bool isI1) const;
    double energyShiftAt(int ix, int iy) const;
    SuggestElm suggestElm() const;
    int vHWidth() const;
    int vVWidth() const;
    int aHWidth() const;
    int aVWidth() const;
    // The energy calibration, the calibration panel and the map file.
    std::unique_ptr<CalibWorkflow> calibration;
    // Read-only views of state that one workflow writes: the energy-shift map ("a2d esm", one
    // shift in eV per image pixel) and its detector offsets, by the calibration; the cursor in
    // image pixels, by the display (ImageDisplay::setCursor). Made with the window; the map and
    // its offsets go with the calibration at teardown.
    const Analyzed2DRes& eShiftMap;
    const int& eMapX0;
    const int& eMapY0;
    const int& curX;
    const int& curY;

    // The statistics window with the range it reports; the sum-up panel inside the analyzer
    // window (owned by it, so null once the analyzer window is gone).
    std::unique_ptr<MapStatistics> statistics;
    QPointer<SumUpCtrl> sumUpPanel;
    // Saving images, screens, result maps and spectra, with its dialogs and the save-data panel.
    std::unique_ptr<Saving> saving;

    // The second analyzer window; its button shows only when ShowAnalyzer2Button is set.
    std::unique_ptr<Analyzer2> analyzer2;

    // The image-alignment window (top level), and the glue of it and of the second analyzer's
    // checks.
    std::unique_ptr<ImgProc> imgProc;
    std::unique_ptr<ImageChecks> imageChecks;
    // The transform of the Fourier analysis, kept so its plans are made once per stack size.
    FFTHelper fft;

    // The batch language: the interpreter on its own thread and the batch window, which
    // batchCtrl points at (owned by the session, so null once it is stopped).
    std::unique_ptr<BatchSession> batchSession;
    QPointer<BatchCtrl> batchCtrl;

    // Whether the spectrum at the cursor goes out as a STARS event ("USE_STARS").
    bool useStars = true;
    // The STARS client with its (never shown) settings form, and the plain TCP sender.
    Stars stars;
    Client client;

signals:
    // The window is closing (or the batch asked to quit); start-up closes every window on it.
    // Emitted once per window.
    void finishing();
    // Completion of the batch command serial, by its id; the batch interpreter advances on it.
    void finishBatchExec(int id, CmdSerial serial);
    // Load requests to the I1 and I0 loaders; loadNo is the load they belong to.
    void loadI1Files(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
        ErrPoints* errPs, EX_CMD_ID id, int loadNo);
    void loadI0Files(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
        ErrPoints* errPs, EX_CMD_ID id, int loadNo);
    // The calibration's own chain: the next points (queued), the end of a run, its progress.
    void doCalibNextPoint();
    void doFinishCalib();
    void calibProgress(double percent);
    // A calibration ended, was stopped or could not start.
    void calibEnded();
    // The cursor box of the spectrum just shown.
    void currentPosition(int ix, int iy, int hw, int vw);
    // Collecting Q information is not defined yet: never emitted.
    void doCollectQInfo(const AnalyzeCond& ac);

public slots:
    // The batch command executor: cmd arrives queued from the interpreter, with its loop tokens
    // and variables substituted; inRem marks a line inside a remark block; its report carries
    // the ticket's serial.
    void execCmdSlot(const CmdLine& cmd, bool inRem, const CmdTicket& ticket);
    // Emits finishing unless it was emitted before. closeAllWindows, which finishing triggers,
    // closes this window again; the guard keeps that from emitting a second time.
    void finish();

    // Loading the stacks. A new selection (newFile) replaces the stack, else its images are
    // added behind it. loadedI1/loadedI0 take an image of the current load.
    void readI1Files(const QStringList& files, bool newFile);
    void readI0Files(const QStringList& files, bool newFile);
    void loadedI1(TiffData* data, int fNo, int totalFiles);
    void loadedI0(TiffData* data, int fNo, int totalFiles);
    void finishedLoadI1Files();
    void finishedLoadI0Files();
    void clearI1Files();
    void clearI0Files();

    // Display and navigation.
    void showData(int no);
    void seekImage(int imgNo);
    void prev();
    void next();
    void sliderMoved(int idx);
    void dispImgSelected(bool);
    void cBarUpdating();
    void cBarUpdated();
    void setupResAnalysisImage();
    // The spectrum at the cursor.
    void showXafsSpectrum(double x, double y);
    void showXafsSpectrum();
    void selectedBG(const QString& fname);
    void clearedBG();
    void newTotalI0ofI1File(const QString& fname);
    void clearedTotalI0ofI1();
    void newTotalI0ofI0File(const QString& fname);
    void newElmSuggested();
    void newEdgeSuggested(int);
    // The dark image and the dark areas.
    void selectedDark(const QString& fname);
    void clearDark();
    void setI0DarkArea();
    void setI1DarkArea();
    void clearUpdateI0DarkArea();
    void clearUpdateI1DarkArea();
    void updateI0DarkArea();
    void updateI1DarkArea();
    void clearI0DarkArea();
    void clearI1DarkArea();
    // Overlay, readouts and remembered positions.
    void draw(QPainter* p);
    void onMouseMovedInDispA();
    void showAnalyzedVals();
    void newCurPos();
    void savePos();
    void rememberPos();
    void deletePos();
    void updatePosLbl();
    // The energy calibration and the energy-shift map file.
    void execCalibration();
    void calibNextPoint();
    void finishCalib();
    void newStdFile();
    void clearShiftMap();
    void normalizeEShift();
    void saveEMap(const QString& fname);
    void saveEMap(const QString& fname, const Analyzed2DRes& map);
    void loadEMap(const QString& fname);
    // Answers within the call (the analyzer's map reads rely on it).
    void loadMap(const QString& fname, Analyzed2DRes& map, EMPHeader& empH);
    EMPHeader loadMapHeader(QTextStream& in);
    // The 2D analysis. start2DAnalysis is the toggle of the window and the batch; stop2DAnalysis
    // its stop half.
    bool askAnalyzeCond(AnalyzeCond& ac);
    void start2DAnalysis();
    void stop2DAnalysis();
    void analyzeASpectrumFinished();
    void recordResForAPoint();
    void generateResImages();
    void selectedNewRef();
    void deglitch();
    // Statistics of the shown map, the range the statistics window reports, the sum-up.
    void showStatistics();
    void selectedRangeInStats();
    void doSumUp();
    // Saving; the spectrum windows' saves announce their files, the one at the cursor sends.
    void saveImage(const QString& fname);
    void saveImageInfo(const QString& fname);
    void saveImageWNum(const QString& fname, const QString& num);
    void saveAllImages(const QString& fname);
    void saveScreenAs(const QString& fname);
    void showSaveDataDialog();
    void saveData(const QString& fname);
    void saveDataAsTiff(const QString& fname, int ext);
    void saveDataAsText(const QString& fname, int ext);
    void saveFlatDark();
    void savedXafsData(const QString& fname);
    void sendXafsDataToStars(const QByteArray& data);
    // The spectra of every point of the analysis area, by the form's choice or in one layout.
    void saveEachSpectrum(const QString& fname);
    void saveEachNormalizedXafsSpectrum(const QString& fname);
    void saveEachRawXafsSpectrum(const QString& fname);
    void saveEachRawSpectrum(const QString& fname);
    // The image-alignment panel: the selected I1 image to it, its shifts into the I1 images.
    void giveProcData();
    void setImgShift(int sx, int sy);
    void clearAllShifts();
    // The second analyzer: Collect Q Info does nothing; the dark check; the mask switch.
    void startCollectQInfo();
    void darkCheck();
    void useErrPMaskToggled(bool f);
    // The Fourier analysis of the I1 stack over the analysis area, into the debug log.
    void execFourierA();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // What the loading (loading/) asks of the window; in body.cpp.
    void refreshCursorSpectrum() override;
    void showI1Image(int no) override;
    void resetCursor() override;
    void releaseImages(const QList<TiffData*>& stack) override;
    void stackDropped(bool isI1) override;
    void refreshDarkArea(bool isI1) override;
    XafsView* cursorSpectrumView() override;

    // What the image checks (imagechecks/) ask of the window; in bodyimagechecks.cpp.
    bool analysisArea(AnalyzeCond& ac) override;
    Analyzer2* secondAnalyzer() override;

    // saving/: the raster of every point and the fit type of their spectra.
    bool savingRaster(AnalyzeCond& ac) override;
    int savingFitType() const override;
    // Logs "WHAT not saved: " and the files a save did not write, when there are any; in the
    // batch window's log too while a batch command saves. In bodysaving.cpp.
    void warnIfNotSaved(const QStringList& notWritten, const char* what);

    // What the calibration (calibration/) and the 2D analysis and statistics (analysis2d/) ask of
    // the window, beside cursorSpectrumView; in bodycalib.cpp and bodyanalysis.cpp.
    ImgDispA* imageView() override;
    SpectrumAtCursor& spectrumAtCursor() override;
    int spectrumFitType() const override;

    // display/ (spectrumatcursor, darkareas): the window, the fit type and the announcement of
    // the spectrum at the cursor; in bodydisplay.cpp.
    XafsView* cursorSpectrumWindow() override;
    int cursorSpectrumFitType() const override;
    void emitCurrentPosition(int ix, int iy, int hw, int vw) override;

    // What the display (display/imagedisplay, display/imageoverlay) asks of the window; in
    // bodydisplay.cpp. Its cursorSpectrumView is the loading's, above.
    Analyzed2DRes* energyShiftMap() override;
    void drawStatistics(QPainter* p) override;

    // Fit type of the spectrum at the cursor, as the calibration panel asks for it.
    int cursorFitType() const;

    // Construction steps, in the order the constructor runs them.
    void loadEdgeTable();
    void registerMetaTypes();
    void setupColorBar();
    void createViewWorkflows();
    void setupColorBarLinks();
    void setupDispGroup();
    void setupCrossViews();
    void setupStars();
    void setupSuggestedElement();
    void setupBatch();
    void setupXafsView();
    void setupDataFiles();
    void setupNavigation();
    void setupCalibCtrl();
    void setupAnalyzer();
    void setupAnalyzer2();
    void setupDeglitch();
    void setupSumUp();
    void setupStats();
    void setupSaveDialogs();
    void setupSaveEachDialog();
    void setupImgProc();
    void setupFourierA();
    void setupErrPoints();
    void setupCheckVals();
    void setupBackground();
    void setupPositionFields();
    void runConfigBatch();
    void connectStars();

    // Teardown, in the order the destructor runs it.
    void stopWorkers();
    void deleteSubWindows();
    void deleteOwnedWindows();
    void deleteKeptWindows();

    std::unique_ptr<CommandExecutor> executor;
    bool finishingEmitted = false;
};
