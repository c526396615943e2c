// The libFuzzer entry point of one target: OLVEK_FUZZ_ENTRY names the
// target's entry function (set by fuzz/CMakeLists.txt).
#include <cstddef>
#include <cstdint>

int OLVEK_FUZZ_ENTRY(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return OLVEK_FUZZ_ENTRY(data, size);
}
