// The TRN reader over arbitrary bytes: repair, parse, and copy into a fresh skeleton DOM.
#include "ReaderFuzz.h"

#include "importer/readers/CTrnReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FuzzFilePath("trn_fuzz");
    FuzzReader<CTrnReader>(path, data, size, EOL_DOS);
    return 0;
}
