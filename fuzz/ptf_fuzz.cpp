// The PTF reader over arbitrary bytes, in each line-end convention, on a fresh skeleton DOM.
#include "ReaderFuzz.h"

#include "importer/readers/CPtfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FuzzFilePath("ptf_fuzz");
    FuzzReader<CPtfReader>(path, data, size, static_cast<int>(size % 3));
    return 0;
}
