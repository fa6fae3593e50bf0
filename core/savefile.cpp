#include "savefile.h"

#include "corelog.h"

#include <QSaveFile>

bool writeFully(QIODevice& dev, const char* data, qint64 size)
{
    while (size > 0) {
        const qint64 n = dev.write(data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

bool saveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write, QString* error)
{
    QSaveFile file(path);
    // QSaveFile refuses folders without create rights even where the target is writable.
    file.setDirectWriteFallback(true);
    auto fail = [&](const QString& why) {
        file.cancelWriting();
        qCWarning(lcCore).noquote() << "Can't write" << path << why;
        if (error)
            *error = why;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // QSaveFile alone can commit a file cut short by a full disk: check every write and the flush.
    if (!write(file) || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (!file.flush())
        return fail(file.errorString());
    if (!file.commit()) {
        const QString why = file.errorString();
        qCWarning(lcCore).noquote() << "Can't write" << path << why;
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool saveFileWhole(const QString& path, const QByteArray& data, QString* error)
{
    return saveFileWhole(path, [&](QIODevice& dev) { return writeFully(dev, data); }, error);
}
