#include "loadtiff.h"

#include "errpoints.h"
#include "mainwindowlog.h"
#include "tiffdata.h"

#include <QMetaType>

#include <algorithm>

ReadRange readRange(qsizetype count, int skip, int cutFirst, int cutLast)
{
    ReadRange r;
    r.step = std::max(skip, 1);
    r.first = std::max(cutFirst, 0);
    if (count <= r.first)
        return r; // last stays -1: nothing to read
    const qint64 end = qint64(count) - std::max(cutLast, 0); // one past the last index read
    // The bound is tested only after a read, so the first file is read even past it.
    r.last = int(std::max<qint64>(end - 1, r.first));
    return r;
}

QList<int> indicesToRead(qsizetype count, int skip, int cutFirst, int cutLast)
{
    const ReadRange r = readRange(count, skip, cutFirst, cutLast);
    QList<int> indices;
    for (qint64 i = r.first; i <= r.last; i += r.step)
        indices.append(int(i));
    return indices;
}

LoadTiff::LoadTiff(QObject* parent)
    : QObject(parent)
{
    connect(this, &LoadTiff::loadStart, this, &LoadTiff::treatQues);
    connect(this, &LoadTiff::loadNext, this, &LoadTiff::treatQues);
}

LoadTiff::~LoadTiff() = default;

void LoadTiff::stop()
{
    ++loadNo;
    stopRequested = true;
    busy = false;
}

// On the loader thread: an honoured stop empties the queue. True when there was one.
bool LoadTiff::honourStop()
{
    if (!stopRequested.exchange(false))
        return false;
    requests.clear();
    return true;
}

void LoadTiff::loadTiffs(const QStringList& files, bool ignoreLive, int skip, int cutFirst, int cutLast,
    ErrPoints* errPs, EX_CMD_ID loadCmdId, int requestLoadNo)
{
    honourStop();
    // Sent before the last stop, it was abandoned by it.
    if (requestLoadNo < loadNo.load())
        return;
    const ReadRange r = readRange(files.size(), skip, cutFirst, cutLast);
    if (r.isEmpty()) {
        // Nothing to read still completes, so that a batch waiting for it goes on.
        emit finishLoadFiles(loadCmdId, requestLoadNo);
        return;
    }
    requests.append(LoadRequest {
        files, ignoreLive, r.step, r.first, std::max(cutLast, 0), errPs, loadCmdId, requestLoadNo });
    if (requests.size() == 1) {
        busy = true;
        range = r;
        fileIndex = r.first;
        emit loadNext();
    }
}

void LoadTiff::treatQues()
{
    while (!requests.isEmpty()) {
        // A copy: the list of names is shared, and a receiver connected directly may queue
        // another request while this one is read.
        const LoadRequest r = requests.constFirst();
        for (;;) {
            if (honourStop())
                return;
            readOne(r, fileIndex);
            if (honourStop())
                return;
            const qint64 next = qint64(fileIndex) + range.step;
            if (next > range.last)
                break;
            fileIndex = int(next);
        }
        requests.removeFirst();
        if (requests.isEmpty()) {
            busy = false;
            emit finishLoadFiles(r.loadCmdId, r.loadNo);
            return;
        }
        const LoadRequest& head = requests.constFirst();
        range = readRange(head.files.size(), head.skip, head.cutFirst, head.cutLast);
        fileIndex = range.first;
        // Each request completes on its own, in the order the requests came.
        emit finishLoadFiles(r.loadCmdId, r.loadNo);
    }
}

void LoadTiff::readOne(const LoadRequest& r, int i)
{
    const QString& name = r.files.at(i);
    if (r.ignoreLive && name.contains(QLatin1String("Live"))) {
        qCDebug(lcMainWindow) << "ignoe" << name;
        return;
    }
    auto* data = new TiffData;
    // The reader names the file and its reason when it fails.
    if (!data->load(name, r.errPs)) {
        delete data;
        return;
    }
    // A stop made during the read: the image belongs to an abandoned load.
    if (stopRequested.load()) {
        delete data;
        return;
    }
    emit loaded(data, i, int(r.files.size()), r.loadNo);
}

void registerLoaderMetaTypes()
{
    qRegisterMetaType<TiffData*>("TiffData*");
    qRegisterMetaType<ErrPoints*>("ErrPoints*");
    qRegisterMetaType<EX_CMD_ID>("EX_CMD_ID");
}
