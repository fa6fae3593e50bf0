#pragma once
// Opens a TIFF file by its name in the form the platform's file system wants: libtiff takes
// local 8-bit names (UTF-8 on Linux) and, on Windows, wide names; a conversion to Latin-1 would
// lose every name outside it (Japanese folder names, for one). Internal to core.

#include <QFile>
#include <QString>

#include <tiffio.h>

inline TIFF* openTiffFile(const QString& fname, const char* mode)
{
#ifdef Q_OS_WIN
    return TIFFOpenW(reinterpret_cast<const wchar_t*>(fname.utf16()), mode);
#else
    return TIFFOpen(QFile::encodeName(fname).constData(), mode);
#endif
}
