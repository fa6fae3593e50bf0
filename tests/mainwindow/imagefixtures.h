#pragma once
// Image files for the loading tests, written into a directory the test owns: 16-bit TIFF, the
// raw "IM" format and the text image format, each w x h with every sample equal to `value`.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

bool writeTiffImage(const QString& path, int w, int h, quint16 value);
// The raw comment holds key=value pairs separated by ",", such as "ExposureTime=100 ms".
bool writeRawImage(
    const QString& path, int w, int h, quint16 value, const QByteArray& comment = QByteArray());
bool writeTextImage(const QString& path, int w, int h, double value);
bool writeBytesFile(const QString& path, const QByteArray& bytes);

// A named pipe as an image file that holds a loader thread for as long as a test needs: the
// reader's open waits for a writer, and its first read waits for data or for the writer to
// close. waitForReader opens the write end once a reader is there (the reader then waits in
// its read); release closes it, and the reader sees an empty, unreadable file.
class HeldFile final
{
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isValid() const { return made; }
    bool waitForReader(int timeoutMs = 10000);
    void release();

private:
    QString path;
    bool made = false;
    int fd = -1;
};
