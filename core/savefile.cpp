/*
 * Saves files through QSaveFile, so the target is replaced only after the whole write succeeds.
 * writeFully repeats short writes. saveFileWhole opens the file, runs the callback, then checks
 * the error state, the flush and the commit in turn. Each failure goes through one handler that
 * cancels, logs and reports.
 */
#include "savefile.h"

#include "corelog.h"

#include <QSaveFile>

bool writeFully(QIODevice& dev, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 n = dev.write(data, size);
        // A write that returns zero or less ends the loop; otherwise a stalled device would loop
        // forever.
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool saveFileWhole(
    const QString& path, const std::function<bool(QIODevice&)>& write, QString* error, SaveMode mode)
{
    QSaveFile file(path);
    // QSaveFile refuses folders without create rights even where the target is writable.
    file.setDirectWriteFallback(true);
    // Cancelling first means the later commit can never rename a partial file into place.
    auto fail = [&](const QString& why, const char* what = "Can't write") {
        file.cancelWriting();
        qCWarning(lcCore).noquote() << what << path << why;
        if (error)
            *error = why;
        return false;
    };
    // A callback can return false without any device error; that case gets a generic reason.
    auto reason = [&] {
        return file.error() != QFileDevice::NoError ? file.errorString() : QStringLiteral("write failed");
    };
    QIODevice::OpenMode openMode = QIODevice::WriteOnly;
    if (mode == SaveMode::Text)
        openMode |= QIODevice::Text;
    if (!file.open(openMode))
        return fail(file.errorString(), "Can't open");
    // QSaveFile alone can commit a file cut short by a full disk: check every write and the flush.
    if (!write(file) || file.error() != QFileDevice::NoError)
        return fail(reason());
    if (!file.flush())
        return fail(reason());
    if (!file.commit())
        return fail(reason());
    return true;
}

bool saveFileWhole(const QString& path, const QByteArray& data, QString* error, SaveMode mode)
{
    return saveFileWhole(
        path, [&](QIODevice& dev) { return writeFully(dev, data); }, error, mode);
}
