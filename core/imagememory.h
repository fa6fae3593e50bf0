#pragma once
// Memory for the samples and display pixels of detector images.
//
// A stack of a hundred megapixel frames needs some 300 MB of fresh memory, and handing fresh
// memory over page by page costs far more than filling it on some machines (virtualised ones
// above all: tens of microseconds for each 4 KiB page, several times the reading and decoding
// of a frame). Large buffers therefore come from blocks mapped in huge pages where the system
// offers them, with every page made present in one call. Buffers of at least one huge page get
// a block of their own; smaller large ones are cut one after the other from a shared block of
// one huge page, which goes back to the system when the last buffer cut from it is released.
// Small buffers come from the heap.
//
// Every buffer is zeroed. Buffers may be taken and released on any thread.

#include <cstddef>
#include <memory>

class ImageMemory final
{
public:
    // Buffers below this come from the heap: mapping them would not pay.
    static constexpr size_t MinMapped = size_t(64) << 10;
    static constexpr size_t HugePage = size_t(2) << 20;

    ImageMemory() = default;

    // A zeroed buffer of n bytes; empty when n is 0 or the memory is not there.
    static ImageMemory allocate(size_t n);

    unsigned char* get() const { return m_data; }
    size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }
    // Releases the buffer (its block goes when no other buffer is cut from it).
    void reset();

private:
    class Block;

    std::shared_ptr<Block> m_block;
    unsigned char* m_data = nullptr;
    size_t m_size = 0;
};
