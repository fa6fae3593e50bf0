#pragma once
// Reads a TIFF file back with libtiff itself, for tests of the writers.

#include <QString>

#include <tiffio.h>

#include <vector>

struct ReadBack {
    bool ok = false;
    uint32_t w = 0, h = 0, rowsPerStrip = 0;
    uint16_t bps = 0, spp = 0, photometric = 0, compression = 0, orientation = 0;
    tstrip_t strips = 0;
    std::vector<tmsize_t> stripBytes;
    std::vector<quint16> samples;
};

// Strip by strip; ok is false when the file does not open or a strip does not read.
ReadBack readBack(const QString& path);
