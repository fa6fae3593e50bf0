#pragma once
// Float images filled in memory, as a reader leaves them, and stacks that own their images.

#include "tiffdata.h"

#include <QList>

#include <functional>

TiffData* newMemoryImage(int w, int h, const std::function<double(int, int)>& value);

// Deletes its images when it goes.
class MemoryStack final
{
public:
    MemoryStack() = default;
    ~MemoryStack();
    MemoryStack(const MemoryStack&) = delete;
    MemoryStack& operator=(const MemoryStack&) = delete;

    TiffData* add(int w, int h, const std::function<double(int, int)>& value);
    QList<TiffData*> images;
};

// A w x h image whose sample at (x, y) is value(x, y), at energy e, with its sample range.
TiffData* memoryImage(int w, int h, const std::function<double(int, int)>& value, double e = 0);
// Every sample equal to v.
TiffData* flatImage(int w, int h, double v, double e = 0);

// Owns the images of a stack for a test; takes images made by the functions above.
struct ImageStack {
    QList<TiffData*> imgs;
    ImageStack() = default;
    ImageStack(const ImageStack&) = delete;
    ImageStack& operator=(const ImageStack&) = delete;
    ~ImageStack() { deleteTiffDataList(imgs); }
    TiffData* add(TiffData* d)
    {
        imgs.append(d);
        return d;
    }
};
