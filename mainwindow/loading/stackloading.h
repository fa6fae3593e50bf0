#pragma once
// The main window's side of loading the I1 and I0 stacks: the two loader threads, the requests
// made from a panel's selection (or a batch command), the images as they arrive (colour bar,
// energy, file list) and the end of each load (exposure check, relay of the completion to the
// batch interpreter).
//
// Stale results: a new selection or a clear stops the stack's loader, which raises its load
// number. Images and completions of an older load that were already on their way are dropped
// here, so they never join the new stack or advance a batch.

#include "cmdtables.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class Body;
class ErrPoints;
class LoadTiff;
class QThread;
class SelectDataFiles;
class TiffData;
class WorkerThread;

class StackLoading final : public QObject
{
    Q_OBJECT

public:
    // The panels and image lists are the window's; the loader threads are started by
    // setupDataFiles and belong to this object.
    explicit StackLoading(Body& body);
    // Stops both loaders, ends their threads, drops the images still on their way and deletes
    // both stacks.
    ~StackLoading() override;

    // Titles of the panels, the loader threads and the links of the panels and the loaders.
    void setupDataFiles();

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
    void finishBatchExec(int id);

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
    void i1LoadFinished(EX_CMD_ID id, int loadNo);
    void i0LoadFinished(EX_CMD_ID id, int loadNo);

private:
    struct Stack {
        SelectDataFiles* panel = nullptr;
        QList<TiffData*>* imgs = nullptr;
        std::unique_ptr<WorkerThread> thread;
        LoadTiff* loader = nullptr; // owned by thread
        int loadNo = 0;
        EX_CMD_ID cmdId = EX_LOAD_I1_FILES;
    };

    void startLoader(Stack& s, const QString& name);
    void stopLoader(Stack& s);
    void dropImages(Stack& s);
    void requestLoad(Stack& s, const QStringList& files, bool newFile);
    bool takeImage(Stack& s, TiffData* data, int fNo, int totalFiles, int loadNo);
    bool isCurrent(const Stack& s, int loadNo) const { return loadNo == s.loadNo; }
    bool refreshesPerImage(const Stack& s) const;
    void checkExposure(const Stack& s);
    void refreshI1StackSize();
    void refreshI1StackState();
    void setAutoXRange(bool f);

    Body& body;
    Stack i1;
    Stack i0;
};
