#pragma once
// The image loader of one stack. It lives on a thread of its own, reads the files of each
// queued request into detector images and hands every image to its receiver in a queued
// signal; the receiver owns the image from that signal on.
//
// Load numbers: every request and every image carry the number of the load they belong to,
// which is the count of stops made so far. A stop raises it, so a request that was still
// travelling towards the loader when the stop was made, and an image or a completion that was
// already on its way to the receiver, can be recognised as stale by comparing numbers.

#include "cmdtables.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <atomic>

class ErrPoints;
class TiffData;

// Which files of a list of `count` a request reads: first, first + step, ... while the index
// is at most `last`; the file at `first` is always read when the request has any file.
// Negative cuts count as 0 and a step below 1 as 1, so every request ends.
struct ReadRange final {
    int first = 0;
    int step = 1;
    int last = -1; // below first when there is nothing to read

    bool isEmpty() const { return last < first; }
};
ReadRange readRange(qsizetype count, int skip, int cutFirst, int cutLast);
// The indices a request reads, in reading order.
QList<int> indicesToRead(qsizetype count, int skip, int cutFirst, int cutLast);

// One queued load, in the order of the arguments of LoadTiff::loadTiffs.
struct LoadRequest final {
    QStringList files;
    bool ignoreLive = false;
    int skip = 1;
    int cutFirst = 0;
    int cutLast = 0;
    ErrPoints* errPs = nullptr; // not owned; read by the loader thread while loading
    EX_CMD_ID loadCmdId = EX_LOAD_I1_FILES;
    int loadNo = 0;
};

class LoadTiff final : public QObject
{
    Q_OBJECT

public:
    explicit LoadTiff(QObject* parent = nullptr);
    ~LoadTiff() override;

    // A request is being read. Written by the loader thread (and cleared by stop), read by the
    // GUI thread.
    bool isBusy() const { return busy.load(); }
    // The number a request sent now must carry: the count of stops so far.
    int loadNumber() const { return loadNo.load(); }

signals:
    // Not emitted by the application; both start the reading of the queue.
    void loadStart();
    void loadNext();
    // One image read: fNo is its index in the request's list, totalFiles that list's length.
    void loaded(TiffData* data, int fNo, int totalFiles, int loadNo);
    // The queue is empty; id is the command id of the request read last.
    void finishLoadFiles(EX_CMD_ID id, int loadNo);

public slots:
    // Queues a request; runs on the loader thread.
    void loadTiffs(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
        ErrPoints* errPs, EX_CMD_ID loadCmdId, int loadNo);
    // Reads the queue in one loop until it is empty or a stop is asked for.
    void treatQues();
    // Abandons the queue without a completion. Called directly from the GUI thread: touches
    // only atomics, the loader thread honours it between two files.
    void stop();

private:
    bool honourStop();
    void readOne(const LoadRequest& r, int i);

    QList<LoadRequest> requests; // loader thread only; the head is being read
    int fileIndex = 0; // loader thread only: next file of the head request
    ReadRange range; // of the head request
    std::atomic<bool> busy { false };
    std::atomic<bool> stopRequested { false };
    std::atomic<int> loadNo { 0 };
};

// Registers the types that cross the loader threads under the names queued signals use.
void registerLoaderMetaTypes();
