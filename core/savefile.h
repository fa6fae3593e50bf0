#pragma once
// Every file the application saves is replaced whole or not at all, and a failure is said.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// How the bytes reach the disk: as they are, or with the platform's line ends (text mode).
enum class SaveMode { Binary, Text };

// Writes through the callback into a temporary file beside `path` and renames it over `path`
// only when the callback returned true, every write returned its full size and the flush
// succeeded; otherwise the old file stays as it was. Where no temporary file can be made
// beside the target (a folder the user may not create files in, while the file itself is
// writable) the file is written in place. Returns false, logs the reason and sets `error`
// (when given) to it on any failure.
bool saveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write,
    QString* error = nullptr, SaveMode mode = SaveMode::Binary);
bool saveFileWhole(
    const QString& path, const QByteArray& data, QString* error = nullptr, SaveMode mode = SaveMode::Binary);

// Writes all of `data` to `dev`; false when any write fell short.
bool writeFully(QIODevice& dev, const char* data, qint64 size);
inline bool writeFully(QIODevice& dev, const QByteArray& data)
{
    return writeFully(dev, data.constData(), data.size());
}
