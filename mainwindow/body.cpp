#include "body.h"

#include "analysis2dworkflow.h"
#include "analyzer.h"
#include "analyzer2.h"
#include "batchsession.h"
#include "calibworkflow.h"
#include "colortables.h"
#include "commandexecutor.h"
#include "configstore.h"
#include "darkareas.h"
#include "elementtables.h"
#include "globals.h"
#include "imagechecks.h"
#include "imagedisplay.h"
#include "imageoverlay.h"
#include "imgproc.h"
#include "loadtiff.h"
#include "mainwindowlog.h"
#include "mapstatistics.h"
#include "saving.h"
#include "spectrumatcursor.h"
#include "stackloading.h"
#include "textroom.h"
#include "xafsview.h"

#include <QCloseEvent>

Body::Body(QWidget* parent)
    : QMainWindow(parent)
    , stackLoading(std::make_unique<StackLoading>(*this, analyzerPort, batchReports))
    , imgW(stackLoading->geometry().w)
    , imgH(stackLoading->geometry().h)
    , imgX0(stackLoading->geometry().x0)
    , imgY0(stackLoading->geometry().y0)
    , i1Imgs(stackLoading->i1Images())
    , i0Imgs(stackLoading->i0Images())
    , analysis2D(std::make_unique<Analysis2DWorkflow>(*this, *stackLoading, analyzerPort, batchReports))
    , analysisRunning(analysis2D->run().running())
    , display(std::make_unique<ImageDisplay>(*stackLoading, analyzerPort, *this))
    , calibration(std::make_unique<CalibWorkflow>(*this, *stackLoading, batchReports))
    , eShiftMap(calibration->eShiftMap)
    , eMapX0(calibration->eMapX0)
    , eMapY0(calibration->eMapY0)
    , curX(display->cursorX())
    , curY(display->cursorY())
    , imgProc(std::make_unique<ImgProc>())
    , imageChecks(std::make_unique<ImageChecks>(*this, *stackLoading, *imgProc, fft))
    , executor(std::make_unique<CommandExecutor>(*this))
{
    loadEdgeTable();
    registerMetaTypes();
    setupUi(this);
    giveTextRoom(this);
    createViewWorkflows();
    setupColorBar();
    setupColorBarLinks();
    setupDispGroup();
    setupCrossViews();
    setupStars();
    setupSuggestedElement();
    setupBatch();
    setupXafsView();
    setupDataFiles();
    setupNavigation();
    setupCalibCtrl();
    setupAnalyzer();
    setupAnalyzer2();
    setupSaveDialogs();
    setupSaveEachDialog();
    setupDeglitch();
    setupImgProc();
    setupFourierA();
    setupSumUp();
    setupErrPoints();
    setupStats();
    setupCheckVals();
    setupBackground();
    setupPositionFields();
    runConfigBatch();
    connectStars();
}

// Every worker thread ends before the objects it works on go, the windows that point at them
// last; all of it while the application object still lives.
Body::~Body()
{
    // Workflows that end while they go owe no batch anything any more.
    disconnect(&batchReports, nullptr, this, nullptr);
    stopWorkers();
    deleteSubWindows();
    deleteOwnedWindows();
    deleteKeptWindows();
}

void Body::execCmdSlot(const CmdLine& cmd, bool inRem, const CmdTicket& ticket)
{
    executor->exec(cmd, inRem, ticket);
}

void Body::finish()
{
    if (finishingEmitted)
        return;
    finishingEmitted = true;
    emit finishing();
}

void Body::closeEvent(QCloseEvent* event)
{
    event->accept();
    finish();
}

void Body::loadEdgeTable()
{
    loadVictoreenTable();
}

// Every type that travels in a queued signal must be known before the first one is sent.
void Body::registerMetaTypes()
{
    registerAnalyzerMetaTypes();
    registerBatchMetaTypes();
    registerLoaderMetaTypes();
}

// From here on every image and map is coloured through the form's bar.
void Body::setupColorBar()
{
    theColorBar = CBar;
    CBarAll->setText(tr("Set All"));
}

void Body::setupCrossViews()
{
    HCross->vertical = 0;
    VCross->vertical = 1;
}

void Body::setupStars()
{
    useStars = stars.setupFromConfig(theConfig);
}

void Body::setupBatch()
{
    batchSession = std::make_unique<BatchSession>();
    batchCtrl = batchSession->batchCtrl();
    connect(BatchCtrlB, &QPushButton::clicked, batchCtrl, &QWidget::show);
    // Here at once, not once the interpreter has taken the Stop: a command it sent before then
    // arrives after the Stop.
    connect(batchCtrl->Stop, &QPushButton::clicked, &batchReports, &BatchReports::batchStopped);
    connect(&batchReports, &BatchReports::report, this, &Body::finishBatchExec);
    batchSession->connectExecutor(this);
}

// The analyzer creates the analysis thread; its spectrum window is shown from the start and,
// like the cursor window, names the spectra it saves after the cursor box. Its 2D links are
// direct: the area request is answered within the call, the points follow each other on the
// GUI thread.
void Body::setupAnalyzer()
{
    analyzer = std::make_unique<Analyzer>();
    analyzerPort.attach(analyzer.get());
    Analyzer* a = analyzer.get();
    connect(ShowAnalyzer, &QPushButton::clicked, a, &Analyzer::show);
    connect(a, &Analyzer::loadMap, this, &Body::loadMap, Qt::UniqueConnection);
    connect(a, &Analyzer::askAnalyzeCond, this, &Body::askAnalyzeCond, Qt::DirectConnection);
    connect(a, &Analyzer::askAnalyze, this, &Body::start2DAnalysis, Qt::DirectConnection);
    connect(a, &Analyzer::finished, this, &Body::analyzeASpectrumFinished, Qt::DirectConnection);
    connect(a, &Analyzer::changedSelection, this, &Body::selectedNewRef, Qt::DirectConnection);
    if (XafsView* v = a->xafsView())
        connect(this, &Body::currentPosition, v, &XafsView::currentPosition);
    a->showXv();
}

void Body::setupAnalyzer2()
{
    analyzer2 = std::make_unique<Analyzer2>();
    ShowAnalyzer2->setVisible(ShowAnalyzer2Button);
    Analyzer2* a2 = analyzer2.get();
    connect(ShowAnalyzer2, &QPushButton::clicked, a2, &QWidget::show);
    // doCollectQInfo is never emitted: collecting is not defined yet, and the button says so in
    // the analyzer's log only.
    connect(a2, &Analyzer2::startCollectQInfo, this, &Body::startCollectQInfo);
    connect(this, &Body::doCollectQInfo, a2, &Analyzer2::doCollectQInfo);
    connect(a2, &Analyzer2::askedDarkCheck, this, &Body::darkCheck);
}

// The configuration's "batch" lines (key in any letter case) run as one batch, once every
// window and link exists. The interpreter falls idle at the end of its queue, so the list
// needs no ":end" and a list without lines holds nothing back.
void Body::runConfigBatch()
{
    const QStringList lines = theConfig.values(QStringLiteral("BATCH"));
    const QString banner = QStringLiteral(" =========== Batchs in Config ==============");
    qCDebug(lcMainWindow).noquote() << banner;
    for (const QString& line : lines)
        qCDebug(lcMainWindow).noquote() << line;
    qCDebug(lcMainWindow).noquote() << banner;
    emit batchCtrl->doDispatchCmds(lines);
}

// One attempt, made whether or not STARS use is switched on; the socket connects in the
// background and construction does not wait for it.
void Body::connectStars()
{
    stars.connectToStars();
}

// The panels' requests and the load requests pass through the window's slots and signals, where
// the batch and the calibration meet them.
void Body::setupDataFiles()
{
    StackLoading* l = stackLoading.get();
    l->setupDataFiles(LoadingWidgets { SelectI1Files, SelectI0Files, dispA, CBar, SeekBar });
    connect(this, &Body::loadI1Files, l->i1Loader(), &LoadTiff::loadTiffs);
    connect(this, &Body::loadI0Files, l->i0Loader(), &LoadTiff::loadTiffs);
    connect(l, &StackLoading::loadI1Files, this, &Body::loadI1Files);
    connect(l, &StackLoading::loadI0Files, this, &Body::loadI0Files);
    connect(SelectI1Files, &SelectDataFiles::filesSelected, this, &Body::readI1Files);
    connect(SelectI0Files, &SelectDataFiles::filesSelected, this, &Body::readI0Files);
    connect(SelectI1Files, &SelectDataFiles::clear, this, &Body::clearI1Files);
    connect(SelectI0Files, &SelectDataFiles::clear, this, &Body::clearI0Files);
    // The view follows the I1 list's entry (the list reports it only while ShowLatest is
    // checked); the I0 list drives nothing.
    connect(SelectI1Files, &SelectDataFiles::currentIndexChanged, this, &Body::showData);
    darkAreas->setupDataFiles();
    connect(ClearDark, &QPushButton::clicked, this, &Body::clearDark);
    connect(&darkAreas->darkDialog, &QFileDialog::fileSelected, this, &Body::selectedDark);
    connect(SelectI0Files, &SelectDataFiles::setDarkArea, this, &Body::setI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::setDarkArea, this, &Body::setI1DarkArea);
    connect(SelectI0Files, &SelectDataFiles::updateDarkArea, this, &Body::clearUpdateI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::updateDarkArea, this, &Body::clearUpdateI1DarkArea);
    connect(SelectI0Files, &SelectDataFiles::clearDarkArea, this, &Body::clearI0DarkArea);
    connect(SelectI1Files, &SelectDataFiles::clearDarkArea, this, &Body::clearI1DarkArea);
    cursorSpectrum->connectTotalI0Files();
    connect(TotalI0ofI1XAFS, &XafsFileSelect::newFile, this, &Body::newTotalI0ofI1File);
    connect(TotalI0ofI1XAFS, &XafsFileSelect::cleared, this, &Body::clearedTotalI0ofI1);
    connect(TotalI0ofI0XAFS, &XafsFileSelect::newFile, this, &Body::newTotalI0ofI0File);
}

void Body::readI1Files(const QStringList& files, bool newFile)
{
    if (newFile)
        calibration->stopCalibration();
    stackLoading->readI1Files(files, newFile);
}

void Body::readI0Files(const QStringList& files, bool newFile)
{
    stackLoading->readI0Files(files, newFile);
}

void Body::loadedI1(TiffData* data, int fNo, int totalFiles)
{
    stackLoading->loadedI1(data, fNo, totalFiles, stackLoading->i1LoadNumber());
}

void Body::loadedI0(TiffData* data, int fNo, int totalFiles)
{
    stackLoading->loadedI0(data, fNo, totalFiles, stackLoading->i0LoadNumber());
}

void Body::finishedLoadI1Files()
{
    stackLoading->finishedLoadI1Files();
}

void Body::finishedLoadI0Files()
{
    stackLoading->finishedLoadI0Files();
}

void Body::clearI1Files()
{
    calibration->stopCalibration();
    stackLoading->clearI1Files();
}

void Body::clearI0Files()
{
    stackLoading->clearI0Files();
}

void Body::refreshCursorSpectrum()
{
    showXafsSpectrum();
}

void Body::showI1Image(int no)
{
    showData(no);
}

void Body::resetCursor()
{
    display->setCursor(0, 0);
}

void Body::releaseImages(const QList<TiffData*>& stack)
{
    imageChecks->releaseImagesOf(stack);
}

// The dark areas are dropped with either stack, the 2D maps with the I1 stack.
void Body::stackDropped(bool isI1)
{
    darkAreas->stackDropped(isI1);
    if (isI1 && analysis2D)
        analysis2D->i1StackDropped();
}

void Body::refreshDarkArea(bool isI1)
{
    if (isI1)
        clearUpdateI1DarkArea();
    else
        clearUpdateI0DarkArea();
}

XafsView* Body::cursorSpectrumView()
{
    return xafsView;
}

// The loader threads end before the loaders and the images are deleted, then the batch.
void Body::stopWorkers()
{
    stackLoading->shutdown();
    if (batchSession)
        batchSession->stop();
}

void Body::deleteSubWindows()
{
    qDeleteAll(subWindows);
    subWindows.clear();
    xafsView = nullptr;
}

// The analyzer ends its analysis thread before it releases the maps and rows. The calibration
// goes with the window's members, so the references to its map stay good to the end.
void Body::deleteOwnedWindows()
{
    analyzer.reset();
    saving.reset();
}

void Body::deleteKeptWindows()
{
    analyzer2.reset();
    batchSession.reset();
}
