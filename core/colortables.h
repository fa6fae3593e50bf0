#pragma once
// Process-wide colour tables, the lookups that turn a normalised value into a colour and the
// row-padded pixel buffers of display images. The tables are built once at start-up, before
// any other thread exists, and only read afterwards, so any thread may read them.

#include <QColor>
#include <QList>
#include <QString>

class QImage;

extern QList<QColor> LineColors;
extern unsigned char GreyLut[256];
// 767 entries are used; one spare triple keeps a lookup of entry 767 inside the array.
extern unsigned char HeatLut[768][3];

// Image formats used with the tables (QImage::Format values).
constexpr int FormatHeat = 13; // QImage::Format_RGB888, looked up in HeatLut
constexpr int FormatGrey = 24; // QImage::Format_Grayscale8, looked up in GreyLut

// Builds the tables and resets theColorBar (colormapping.h).
void initColorTables();

// The GreyLut entry greyLutAt(t) points at.
int greyLutIndex(double t);
const unsigned char* greyLutAt(double t);
const unsigned char* greyLutAt(int i);
const unsigned char* heatLutAt(double t);
const unsigned char* heatLutAt(int i);

using ColorLutFunc = const unsigned char* (*)(double);
// The lookup for an image format; null for formats other than 13 and 24.
ColorLutFunc colorLutFunc(int format);

// LineColors[i modulo 9]; a negative i counts back from the end of the palette.
QColor lineColor(int i);

int alignedWidth(int w);
int formatBytesPerPixel(int format);
int scanlineBytes(int format, int w);
// h rows of scanlineBytes, zeroed (left as they come when zeroed is false: for a caller that
// writes every byte itself); null when the size is 0, negative or too large, or when the
// memory cannot be had.
// The caller frees it with delete[].
unsigned char* allocImageBuffer(int format, int w, int h, bool zeroed = true);
// A QImage over buf (not owning it): delete the image before the buffer. Null for formats
// other than 13 and 24.
QImage* newImageOnBuffer(int format, unsigned char* buf, int w, int h);
