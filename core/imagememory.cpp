#include "imagememory.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PLOMVEXARD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLOMVEXARD_ASAN 1
#endif
#endif

#ifdef PLOMVEXARD_ASAN
#include <sanitizer/asan_interface.h>
#endif

// Under the address sanitizer the blocks come from the heap, so that its limits, leak checks
// and overrun checks see image memory as they see any other.
#if defined(__linux__) && !defined(PLOMVEXARD_ASAN)
#include <sys/mman.h>
#include <unistd.h>
#define PLOMVEXARD_MAPPED_IMAGES 1
#endif

namespace
{

constexpr size_t Alignment = 64;
#ifdef PLOMVEXARD_ASAN
// Left poisoned behind every buffer cut from a shared block, so that running past a buffer's
// end is caught as it would be on the heap.
constexpr size_t RedZone = 64;
#else
constexpr size_t RedZone = 0;
#endif

size_t roundUp(size_t n, size_t unit)
{
    return (n + unit - 1) / unit * unit;
}

void poison(const unsigned char* p, size_t n)
{
#ifdef PLOMVEXARD_ASAN
    ASAN_POISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

void unpoison(const unsigned char* p, size_t n)
{
#ifdef PLOMVEXARD_ASAN
    ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
    (void)p;
    (void)n;
#endif
}

#ifdef PLOMVEXARD_MAPPED_IMAGES
// len bytes (a multiple of the page size) starting on a huge-page boundary, so that every whole
// huge page of it can be one; null when the system refuses. Fresh anonymous pages read 0.
unsigned char* mapAligned(size_t len)
{
    const size_t span = len + ImageMemory::HugePage;
    void* p = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t aligned = roundUp(start, ImageMemory::HugePage);
    if (aligned > start)
        munmap(p, aligned - start);
    const uintptr_t end = aligned + len;
    if (start + span > end)
        munmap(reinterpret_cast<void*>(end), start + span - end);
    auto* base = reinterpret_cast<unsigned char*>(aligned);
    // Both are hints: without huge pages, or on a kernel that cannot populate in advance, the
    // pages come one by one as they are first written, as any other memory does.
    madvise(base, len, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    madvise(base, len, MADV_POPULATE_WRITE);
#endif
    return base;
}

size_t pageSize()
{
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}
#endif

} // namespace

class ImageMemory::Block final
{
public:
    explicit Block(size_t bytes)
    {
#ifdef PLOMVEXARD_MAPPED_IMAGES
        if (bytes >= MinMapped) {
            const size_t len = roundUp(bytes, pageSize());
            base = mapAligned(len);
            if (base) {
                capacity = len;
                mapped = true;
                poison(base, capacity);
            }
            return;
        }
#endif
        base = new (std::nothrow) unsigned char[bytes]();
        if (base) {
            capacity = bytes;
            poison(base, capacity);
        }
    }
    ~Block()
    {
        if (!base)
            return;
#ifdef PLOMVEXARD_MAPPED_IMAGES
        if (mapped) {
            // The addresses may serve other memory next: none of them may stay poisoned.
            unpoison(base, capacity);
            munmap(base, capacity);
            return;
        }
#endif
        unpoison(base, capacity);
        delete[] base;
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    unsigned char* base = nullptr;
    size_t capacity = 0;
    size_t used = 0; // of the shared block: guarded by sharedMutex while it is the current one
    bool mapped = false;
};

namespace
{
QMutex sharedMutex;
} // namespace

ImageMemory ImageMemory::allocate(size_t n)
{
    ImageMemory m;
    if (n == 0)
        return m;
    const size_t need = roundUp(n + RedZone, Alignment);
    // A buffer of its own: small ones from the heap, those of a huge page or more mapped. Only
    // buffers that leave room in a shared block are cut from one, so that the next buffer can
    // have the rest.
    if (n < MinMapped || need >= HugePage) {
        auto block = std::make_shared<Block>(n);
        if (!block->base)
            return m;
        unpoison(block->base, n);
        m.m_data = block->base;
        m.m_block = std::move(block);
        m.m_size = n;
        return m;
    }
    static std::shared_ptr<Block> shared; // guarded by sharedMutex
    QMutexLocker lock(&sharedMutex);
    if (!shared || shared->capacity - shared->used < need) {
        // The old block stays with the buffers already cut from it.
        auto block = std::make_shared<Block>(HugePage);
        if (!block->base)
            return m;
        shared = std::move(block);
    }
    m.m_data = shared->base + shared->used;
    shared->used += need;
    m.m_block = shared;
    m.m_size = n;
    unpoison(m.m_data, n);
    return m;
}

void ImageMemory::reset()
{
    m_block.reset();
    m_data = nullptr;
    m_size = 0;
}
