#include "memoryimages.h"

#include "tiffdata.h"

TiffData* newMemoryImage(int w, int h, const std::function<double(int, int)>& value)
{
    auto* t = new TiffData;
    t->storage = TiffData::StorageFloat;
    t->width = w;
    t->height = h;
    for (int y = 0; y < h; ++y) {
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
    images.append(newMemoryImage(w, h, value));
    return images.last();
}
