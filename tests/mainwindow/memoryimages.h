#pragma once
// Float images filled in memory, as a reader leaves them, and a stack that owns its images.

#include <QList>

#include <functional>

class TiffData;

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
