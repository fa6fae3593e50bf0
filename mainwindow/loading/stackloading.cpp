#include "stackloading.h"

#include "analyzerport.h"
#include "batchreports.h"
#include "imgdispa.h"
#include "loadtiff.h"
#include "mainwindowlog.h"
#include "selectdatafiles.h"
#include "tiffdata.h"
#include "workerthread.h"
#include "xafsview.h"

#include <QCoreApplication>
#include <QSlider>

#include <algorithm>

StackLoading::StackLoading(LoadingHost& host, AnalyzerPort& port, BatchReports& reports)
    : host(host)
    , port(port)
    , reports(reports)
{
    i1.cmdId = EX_LOAD_I1_FILES;
    i0.cmdId = EX_LOAD_I0_FILES;
}

StackLoading::~StackLoading()
{
    shutdown();
}

void StackLoading::shutdown()
{
    if (shutDown)
        return;
    shutDown = true;
    // A stopped loader leaves its queue at the next file, so the threads end without reading
    // the rest of it.
    stopLoader(i1);
    stopLoader(i0);
    i1.thread.reset();
    i0.thread.reset();
    i1.loader = i0.loader = nullptr;
    // Images already on their way here belong to the stopped loads: delivering them now
    // deletes them instead of leaving them in discarded events.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    if (form.view)
        form.view->tiffData = nullptr;
    host.releaseImages(i1.imgs);
    host.releaseImages(i0.imgs);
    deleteTiffDataList(i1.imgs);
    deleteTiffDataList(i0.imgs);
}

void StackLoading::adoptImageSize(int w, int h)
{
    if (!i1.imgs.isEmpty()) {
        qCWarning(lcMainWindow).noquote()
            << QStringLiteral("Image size %1 x %2 not taken : the I1 stack sets it").arg(w).arg(h);
        return;
    }
    geom.w = w;
    geom.h = h;
}

QThread* StackLoading::i1LoadThread() const
{
    return i1.thread ? i1.thread->thread() : nullptr;
}

QThread* StackLoading::i0LoadThread() const
{
    return i0.thread ? i0.thread->thread() : nullptr;
}

void StackLoading::setupDataFiles(const LoadingWidgets& widgets)
{
    form = widgets;
    i1.panel = form.i1Panel;
    i0.panel = form.i0Panel;
    i1.panel->setTitle(tr("I1 Data"));
    i0.panel->setTitle(tr("I0 Data"));

    startLoader(i1, QStringLiteral("I1 loader"));
    connect(i1.loader, &LoadTiff::loaded, this, &StackLoading::loadedI1);
    connect(i1.loader, &LoadTiff::finishLoadFiles, this, &StackLoading::i1LoadFinished);

    startLoader(i0, QStringLiteral("I0 loader"));
    connect(i0.loader, &LoadTiff::loaded, this, &StackLoading::loadedI0);
    connect(i0.loader, &LoadTiff::finishLoadFiles, this, &StackLoading::i0LoadFinished);
}

void StackLoading::startLoader(Stack& s, const QString& name)
{
    s.loader = new LoadTiff;
    s.thread = std::make_unique<WorkerThread>(s.loader, name);
    s.loadNo = s.loader->loadNumber();
}

// Only this object stops a loader, so the number it reads back is the one every later image
// and completion of the stack must carry. The requests it abandons never complete: they report
// now.
void StackLoading::stopLoader(Stack& s)
{
    if (!s.loader)
        return;
    s.loader->stop();
    s.loadNo = s.loader->loadNumber();
    reports.settleAll(s.cmdId);
}

// The image view and the alignment panel let go of the images before they are deleted.
void StackLoading::dropImages(Stack& s)
{
    form.view->tiffData = nullptr;
    form.view->map = nullptr;
    form.view->update();
    host.releaseImages(s.imgs);
    s.panel->clearFiles();
    stopLoader(s);
    deleteTiffDataList(s.imgs);
    host.stackDropped(&s == &i1);
}

// While a new stack grows, the spectra drawn re-fit their energy range; the end of the load
// leaves the range fitted last.
void StackLoading::setAutoXRange(bool f)
{
    if (XafsView* v = host.cursorSpectrumView())
        v->autoXRange = f;
    if (XafsView* v = port.spectrumWindow())
        v->autoXRange = f;
}

void StackLoading::requestLoad(Stack& s, const QStringList& files, bool newFile)
{
    if (newFile) {
        dropImages(s);
        if (&s == &i1)
            setAutoXRange(true);
    }
    const SelectDataFiles* p = s.panel;
    const bool live = p->ignoreLive();
    reports.owe(s.cmdId);
    if (&s == &i1)
        emit loadI1Files(
            files, live, p->skip(), p->cutFirst(), p->cutLast(), s.panel->errPs(), s.cmdId, s.loadNo);
    else
        emit loadI0Files(
            files, live, p->skip(), p->cutFirst(), p->cutLast(), s.panel->errPs(), s.cmdId, s.loadNo);
}

void StackLoading::readI1Files(const QStringList& files, bool newFile)
{
    requestLoad(i1, files, newFile);
}

void StackLoading::readI0Files(const QStringList& files, bool newFile)
{
    requestLoad(i0, files, newFile);
}

// Steps every arriving image takes; false when it was not taken (null, or of an older load,
// then deleted).
bool StackLoading::takeImage(Stack& s, TiffData* data, int fNo, int totalFiles, int loadNo)
{
    if (!data)
        return false;
    if (!isCurrent(s, loadNo)) {
        delete data;
        return false;
    }
    data->colorBar = form.colorBar;
    data->energy = s.panel->addFile(data->fileName, fNo, totalFiles);
    s.imgs.append(data);
    return true;
}

// While a load runs without ShowLatest the stack grows silently.
bool StackLoading::refreshesPerImage(const Stack& s) const
{
    return !(s.loader && s.loader->isBusy() && !s.panel->showLatest());
}

void StackLoading::loadedI1(TiffData* data, int fNo, int totalFiles, int loadNo)
{
    if (!takeImage(i1, data, fNo, totalFiles, loadNo) || !refreshesPerImage(i1))
        return;
    // The size comes first, so that the first image already has a spectrum at the cursor.
    refreshI1StackSize();
    host.refreshCursorSpectrum();
    // Moving the list to the newest entry shows it through the list's link when ShowLatest is
    // checked; it is shown here only where the list is on it already (the first image, whose
    // entry was chosen when it was listed, before it joined the stack), so never twice.
    const int last = int(i1.imgs.size()) - 1;
    QComboBox* list = i1.panel->Selected;
    if (i1.panel->showLatest() && list->currentIndex() == last)
        host.showI1Image(last);
    list->setCurrentIndex(last);
}

void StackLoading::loadedI0(TiffData* data, int fNo, int totalFiles, int loadNo)
{
    if (takeImage(i0, data, fNo, totalFiles, loadNo) && refreshesPerImage(i0))
        host.refreshCursorSpectrum();
}

// Size and offsets from the first image and the slider's range.
void StackLoading::refreshI1StackSize()
{
    const QList<TiffData*>& imgs = i1.imgs;
    if (imgs.isEmpty())
        return;
    const TiffData* first = imgs.constFirst();
    geom = StackGeometry { first->width, first->height, first->x0, first->y0 };
    form.seekBar->setMaximum(int(imgs.size()) - 1);
}

// The file list at the newest entry, which shows it when ShowLatest is checked.
void StackLoading::refreshI1StackState()
{
    refreshI1StackSize();
    if (!i1.imgs.isEmpty())
        i1.panel->Selected->setCurrentIndex(int(i1.imgs.size()) - 1);
}

void StackLoading::i1LoadFinished(EX_CMD_ID, int loadNo)
{
    if (!isCurrent(i1, loadNo))
        return;
    loadFinished(i1);
    finishedLoadI1Files();
}

void StackLoading::i0LoadFinished(EX_CMD_ID, int loadNo)
{
    if (!isCurrent(i0, loadNo))
        return;
    loadFinished(i0);
    finishedLoadI0Files();
}

// The oldest request of the stack's load is the one completed.
void StackLoading::loadFinished(Stack& s)
{
    reports.settleOldest(s.cmdId);
}

void StackLoading::checkExposure(const Stack& s)
{
    const QList<TiffData*>& imgs = s.imgs;
    const double e0 = imgs.constFirst()->exposureMs;
    bool allEqual = true;
    for (const TiffData* d : imgs) {
        if (d->exposureMs != e0) {
            allEqual = false;
            break;
        }
    }
    s.panel->setExpTimeMS(e0, allEqual);
}

void StackLoading::finishedLoadI1Files()
{
    // The last image may have arrived while the loader still reported busy and refreshed
    // nothing.
    refreshI1StackState();
    host.resetCursor();
    host.refreshCursorSpectrum();
    setAutoXRange(false);
    if (i1.imgs.isEmpty())
        return;
    checkExposure(i1);
    host.refreshDarkArea(true);
}

void StackLoading::finishedLoadI0Files()
{
    host.resetCursor();
    host.refreshCursorSpectrum();
    if (i0.imgs.isEmpty())
        return;
    checkExposure(i0);
    host.refreshDarkArea(false);
}

void StackLoading::clearI1Files()
{
    dropImages(i1);
}

void StackLoading::clearI0Files()
{
    dropImages(i0);
}
