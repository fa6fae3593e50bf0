#pragma once
// Writes unsigned 16-bit samples as an uncompressed single-channel greyscale TIFF file.

#include <QString>
#include <QtGlobal>

class TiffWriter final
{
public:
    TiffWriter() = default;

    // w x h samples, row 0 first, each row left to right; true when the file was written
    // completely. Strips of w rows (RowsPerStrip is the width).
    bool write(const QString& fname, unsigned w, int h, const quint16* data);
    // A w x h image whose samples all equal value; the result of write is not reported.
    void writeConstant(const QString& fname, unsigned w, unsigned h, quint16 value);
    void writeFlat(const QString& fname, unsigned w, unsigned h);
    void writeDark(const QString& fname, int w, int h);
};
