// The pixel array of an image: physical values (FITS scaling applied) as
// single-precision floats, row-major, indexed [row, column] with row = y and
// column = x, both from 0.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

// Memory for pixel arrays. A large image is read straight into its buffer,
// so the buffer is neither zero-filled first nor touched page by page:
// blocks of several megabytes are aligned to 2 MB and asked for as huge
// pages where the system offers them (transparent huge pages), which makes
// the first touch of a 100 MB image some fifty page faults instead of
// twenty-five thousand. Small blocks come from the heap. Throws
// std::bad_alloc when the memory cannot be had.
void* AllocatePixelMemory(std::size_t bytes);
void FreePixelMemory(void* memory) noexcept;

// A vector allocator over AllocatePixelMemory whose construct without
// arguments leaves the value uninitialised (resize(n) reserves room that is
// about to be written); construct with a value copies it as usual.
template <class T> struct PixelAllocator {
    using value_type = T;
    PixelAllocator() = default;
    template <class U> PixelAllocator(const PixelAllocator<U>&) noexcept { }
    T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixelMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { FreePixelMemory(p); }
    template <class U> void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U> bool operator==(const PixelAllocator<U>&) const noexcept { return true; }
};

using PixelVector = std::vector<float, PixelAllocator<float>>;

struct ImageArray {
    int rows = 0;
    int cols = 0;
    PixelVector pixels; // rows * cols values, row after row

    bool isEmpty() const { return rows <= 0 || cols <= 0; }
    std::size_t size() const { return std::size_t(rows) * std::size_t(cols); }
    float operator()(int row, int col) const { return pixels[std::size_t(row) * cols + col]; }
    float& operator()(int row, int col) { return pixels[std::size_t(row) * cols + col]; }

    // rows x cols zeros (the blank image the CCD window starts with is 768 x 1024).
    static ImageArray zeros(int rows, int cols)
    {
        ImageArray a;
        a.rows = rows;
        a.cols = cols;
        a.pixels.assign(a.size(), 0.0f);
        return a;
    }
};
