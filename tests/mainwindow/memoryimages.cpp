/*
 * Makes single-precision images whose samples come from a function, either loose for the caller to
 * own or kept in a MemoryStack; memoryImage also sets the energy and the sample range.
 */
#include "memoryimages.h"

#include "tiffdata.h"

TiffData* newMemoryImage(int w, int h, const std::function<double(int, int)>& value)
{
    auto* t = new TiffData;
    t->storage = TiffData::StorageFloat;
    t->width = w;
    t->height = h;
    for (int y = 0; y < h; ++y) {
        // Each row is its own new[] array appended to rows, and every value is rounded to float as
        // it is stored.
        auto* row = new float[size_t(w)];
        for (int x = 0; x < w; ++x)
            row[x] = float(value(x, y));
        t->rows.append(row);
    }
    return t;
}

MemoryStack::~MemoryStack()
{
    deleteTiffDataList(images);
}

TiffData* MemoryStack::add(int w, int h, const std::function<double(int, int)>& value)
{
    // The stack keeps ownership and deletes the image with the others; the returned pointer is
    // only for the caller's use.
    images.append(newMemoryImage(w, h, value));
    return images.last();
}

TiffData* memoryImage(int w, int h, const std::function<double(int, int)>& value, double e)
{
    TiffData* t = newMemoryImage(w, h, value);
    t->energy = e;
    // min and max are widened by each stored sample in turn.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double v = t->pixel(x, y);
            t->min = qMin(t->min, v);
            t->max = qMax(t->max, v);
        }
    }
    return t;
}

TiffData* flatImage(int w, int h, double v, double e)
{
    return memoryImage(
        w, h, [v](int, int) { return v; }, e);
}
