/*
 * Builds the process-wide palette and colour tables, turns normalised values into table entries,
 * and sizes the pixel buffers of display images. initColorTables must run before any lookup: until
 * then the tables hold zeros and LineColors is empty. A value t becomes an entry by scaling it
 * (256 for grey, 766 for heat), truncating, and clamping to the last entry. The buffers and the
 * QImages laid over them use the same row size, padded to a multiple of 4 bytes.
 */
#include "colortables.h"

#include "colormapping.h"

#include <QImage>

#include <climits>
#include <cmath>
#include <new>

QList<QColor> LineColors;
unsigned char GreyLut[256];
unsigned char HeatLut[768][3];

namespace
{

constexpr int GreyLast = 255;
constexpr int HeatLast = 766;

int clampIndex(int i, int last)
{
    return i < 0 ? 0 : (i > last ? last : i);
}

// t * scale truncated toward zero; NaN or a product outside the int range gives entry 0.
int scaledIndex(double t, double scale)
{
    const double p = std::trunc(t * scale);
    // The negated test also catches NaN, because every comparison with NaN is false.
    if (!(p >= INT_MIN && p <= INT_MAX))
        return 0;
    return static_cast<int>(p);
}

} // namespace

void initColorTables()
{
    LineColors
        = { QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255), QColor(255, 200, 0), QColor(255, 0, 200),
              QColor(200, 255, 0), QColor(200, 0, 255), QColor(0, 255, 200), QColor(0, 200, 255) };
    for (int i = 0; i < 256; ++i)
        GreyLut[i] = static_cast<unsigned char>(i);
    // Heat runs from black to red (entries 0 to 255), then red to yellow (256 to 510), then yellow
    // to white. For example, entry 600 is (255, 255, 90), and entries 765 and 766 are both white.
    for (int i = 0; i <= HeatLast; ++i) {
        unsigned char* e = HeatLut[i];
        if (i <= 255) {
            e[0] = static_cast<unsigned char>(i);
            e[1] = 0;
            e[2] = 0;
        } else if (i <= 510) {
            e[0] = 255;
            e[1] = static_cast<unsigned char>(i - 255);
            e[2] = 0;
        } else {
            e[0] = 255;
            e[1] = 255;
            e[2] = static_cast<unsigned char>(i < 765 ? i - 510 : 255);
        }
    }
    // The spare entry, outside the loop, is set white like entry 766.
    HeatLut[767][0] = HeatLut[767][1] = HeatLut[767][2] = 255;
    theColorBar = nullptr;
}

int greyLutIndex(double t)
{
    // t = 1 gives 256, clamped to 255; t = 0.5 gives 128; t = -0.2 gives -51, clamped to 0.
    return clampIndex(scaledIndex(t, 256.0), GreyLast);
}

const unsigned char* greyLutAt(double t)
{
    return &GreyLut[greyLutIndex(t)];
}

const unsigned char* greyLutAt(int i)
{
    return &GreyLut[clampIndex(i, GreyLast)];
}

const unsigned char* heatLutAt(double t)
{
    return heatLutAt(scaledIndex(t, 766.0));
}

const unsigned char* heatLutAt(int i)
{
    return HeatLut[clampIndex(i, HeatLast)];
}

ColorLutFunc colorLutFunc(int format)
{
    switch (format) {
    case FormatHeat:
        // The casts pick the double overloads, which are the ones ColorLutFunc takes.
        return static_cast<ColorLutFunc>(&heatLutAt);
    case FormatGrey:
        return static_cast<ColorLutFunc>(&greyLutAt);
    default:
        return nullptr;
    }
}

QColor lineColor(int i)
{
    const int n = LineColors.size();
    if (n == 0)
        return QColor(0, 0, 0);
    // The double modulo maps a negative i into range: with 9 colours, i = -1 gives entry 8.
    return LineColors[((i % n) + n) % n];
}

int alignedWidth(int w)
{
    return (w + 3) / 4 * 4;
}

int formatBytesPerPixel(int format)
{
    return format == FormatHeat ? 3 : 1;
}

int scanlineBytes(int format, int w)
{
    return alignedWidth(w * formatBytesPerPixel(format));
}

unsigned char* allocImageBuffer(int format, int w, int h, bool zeroed)
{
    if (w <= 0 || h <= 0)
        return nullptr;
    // This is the row size of scanlineBytes, computed in 64 bits so a wide image cannot overflow
    // int before the size check. With w = 5 in heat, the 15 bytes are padded to 16.
    const qint64 row = (static_cast<qint64>(w) * formatBytesPerPixel(format) + 3) / 4 * 4;
    const qint64 size = row * h;
    if (size <= 0 || size > INT_MAX)
        return nullptr;
    // Loader threads render images here: a buffer that does not fit in memory gives null, as a
    // size out of range does, instead of an exception that would end the application.
    if (!zeroed)
        return new (std::nothrow) unsigned char[static_cast<size_t>(size)];
    return new (std::nothrow) unsigned char[static_cast<size_t>(size)]();
}

QImage* newImageOnBuffer(int format, unsigned char* buf, int w, int h)
{
    if (format != FormatHeat && format != FormatGrey)
        return nullptr;
    return new QImage(buf, w, h, scanlineBytes(format, w), static_cast<QImage::Format>(format));
}
