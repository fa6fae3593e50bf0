#pragma once
// The main window's side of loading the I1 and I0 stacks: the two loader threads, the requests
// made from a panel's selection (or a batch command), the images as they arrive (colour bar,
// energy, file list) and the end of each load (exposure check, relay of the completion to the
// batch interpreter).
//
// Stale results: a new selection or a clear stops the stack's loader, which raises its load
// number. Images and completions of an older load that were already on their way are dropped
// here, so they never join the new stack or advance a batch.
//
// Completion reports: every request completes on its own, in the order of the requests, and
// reports to the batch command that made it (none when the window made it). A request a new
// selection or a clear abandons reports then, so the command that made it does not wait on.
//
// This object alone changes the two stacks and the image geometry; the window and the other
// workflows read them through it.

#include "cmdtables.h"
#include "loadinghost.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class AnalyzerPort;
class BatchReports;
class ErrPoints;
class LoadTiff;
class QThread;
class SelectDataFiles;
class TiffData;
class WorkerThread;

// Size and detector offsets of the first I1 image, in pixels; -1 x -1 until one arrived (or
// until an energy-map file gave a size while no image was loaded).
struct StackGeometry {
    int w = -1;
    int h = -1;
    int x0 = 0;
    int y0 = 0;
};

class StackLoading final : public QObject
{
    Q_OBJECT

public:
    // Made before the window's form: the panels are taken and the loader threads started by
    // setupDataFiles. The analyzer's spectrum window, read through port, follows a growing stack.
    // The loads report their completion through reports.
    StackLoading(LoadingHost& host, AnalyzerPort& port, BatchReports& reports);
    // Runs shutdown unless it ran.
    ~StackLoading() override;

    // Titles of the panels, the loader threads and the links of the loaders to this object; the
    // window links its own signals and slots to the panels and the loaders.
    void setupDataFiles(const LoadingWidgets& form);
    // Stops both loaders, ends their threads, drops the images still on their way and deletes
    // both stacks; the stacks stay readable, empty. Runs once, while the window's views and
    // workflows still exist.
    void shutdown();

    // The stacks in arrival order (this object owns the images) and their geometry.
    const QList<TiffData*>& i1Images() const { return i1.imgs; }
    const QList<TiffData*>& i0Images() const { return i0.imgs; }
    const StackGeometry& geometry() const { return geom; }
    // An energy-map file read while no I1 image is loaded gives the image size; the first I1
    // image replaces it. Ignored while the I1 stack holds an image, whose size stays.
    void adoptImageSize(int w, int h);

    // The panels, null before setupDataFiles.
    SelectDataFiles* i1Panel() const { return i1.panel; }
    SelectDataFiles* i0Panel() const { return i0.panel; }

    LoadTiff* i1Loader() const { return i1.loader; }
    LoadTiff* i0Loader() const { return i0.loader; }
    QThread* i1LoadThread() const;
    QThread* i0LoadThread() const;
    // The load the stack's images must belong to.
    int i1LoadNumber() const { return i1.loadNo; }
    int i0LoadNumber() const { return i0.loadNo; }

signals:
    void loadI1Files(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
        ErrPoints* errPs, EX_CMD_ID id, int loadNo);
    void loadI0Files(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
        ErrPoints* errPs, EX_CMD_ID id, int loadNo);

public slots:
    void readI1Files(const QStringList& files, bool newFile);
    void readI0Files(const QStringList& files, bool newFile);
    void loadedI1(TiffData* data, int fNo, int totalFiles, int loadNo);
    void loadedI0(TiffData* data, int fNo, int totalFiles, int loadNo);
    void finishedLoadI1Files();
    void finishedLoadI0Files();
    void clearI1Files();
    void clearI0Files();

private slots:
    // The completion goes to the batch interpreter first, then the end of the load runs.
    // The loader's id is the stack's own.
    void i1LoadFinished(EX_CMD_ID, int loadNo);
    void i0LoadFinished(EX_CMD_ID, int loadNo);

private:
    struct Stack {
        SelectDataFiles* panel = nullptr;
        QList<TiffData*> imgs;
        std::unique_ptr<WorkerThread> thread;
        LoadTiff* loader = nullptr; // owned by thread
        int loadNo = 0;
        EX_CMD_ID cmdId = EX_LOAD_I1_FILES; // also the completion id of its requests
    };

    void startLoader(Stack& s, const QString& name);
    void stopLoader(Stack& s);
    void dropImages(Stack& s);
    void requestLoad(Stack& s, const QStringList& files, bool newFile);
    bool takeImage(Stack& s, TiffData* data, int fNo, int totalFiles, int loadNo);
    bool isCurrent(const Stack& s, int loadNo) const { return loadNo == s.loadNo; }
    void loadFinished(Stack& s);
    bool refreshesPerImage(const Stack& s) const;
    void checkExposure(const Stack& s);
    void refreshI1StackSize();
    void refreshI1StackState();
    void setAutoXRange(bool f);

    LoadingHost& host;
    AnalyzerPort& port;
    BatchReports& reports;
    LoadingWidgets form;
    Stack i1;
    Stack i0;
    StackGeometry geom;
    bool shutDown = false;
};
