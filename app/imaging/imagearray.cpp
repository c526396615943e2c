#include "imaging/imagearray.h"

#include <cstdlib>
#include <sys/mman.h>

namespace {

// Blocks from this size on are aligned and advised as huge pages.
constexpr std::size_t kLargeBlock = std::size_t(4) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

} // namespace

void* AllocatePixelMemory(std::size_t bytes)
{
    if (bytes == 0)
        bytes = 1;
    void* p = nullptr;
    if (bytes >= kLargeBlock) {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        p = std::aligned_alloc(kHugePage, rounded);
        // Advice only: where the system has no huge pages the memory works
        // as ordinary pages.
        if (p)
            madvise(p, rounded, MADV_HUGEPAGE);
    } else {
        p = std::malloc(bytes);
    }
    if (!p)
        throw std::bad_alloc();
    return p;
}

void FreePixelMemory(void* memory) noexcept
{
    std::free(memory);
}
