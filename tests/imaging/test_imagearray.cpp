#include "imaging/imagearray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

// A frame-sized pixel buffer sits on a 2 MB boundary (so the system can back
// it with huge pages) and behaves as any vector: values written are read
// back, copies compare equal, and a grown buffer keeps what it held.
TEST(PixelMemory, LargeBuffersAreAlignedAndBehaveAsVectors)
{
    ImageArray a;
    a.rows = 4000;
    a.cols = 6000;
    a.pixels.resize(a.size());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.pixels.data()) % (std::uintptr_t(2) << 20), 0u);
    for (std::size_t i = 0; i < a.pixels.size(); i += 4099)
        a.pixels[i] = float(i);
    const ImageArray b = a;
    EXPECT_TRUE(a.pixels == b.pixels);
    EXPECT_EQ(b(0, 4099), 4099.0f);
    EXPECT_EQ(b(1, 2198), 8198.0f); // index 6000 + 2198
    a.pixels.resize(a.size() + 1, 7.0f);
    EXPECT_EQ(a.pixels[4099], 4099.0f);
    EXPECT_EQ(a.pixels.back(), 7.0f);
    const ImageArray z = ImageArray::zeros(3, 5);
    for (float v : z.pixels)
        EXPECT_EQ(v, 0.0f);
}

// Memory that cannot be had is said as std::bad_alloc, which the FITS reader
// turns into "not enough memory for the image".
TEST(PixelMemory, ImpossibleSizesThrowBadAlloc)
{
    EXPECT_THROW(AllocatePixelMemory(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
    void* small = AllocatePixelMemory(16);
    ASSERT_NE(small, nullptr);
    FreePixelMemory(small);
}
