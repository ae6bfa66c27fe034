// The Word 2007 reader over arbitrary bytes: as a whole .docx file (libzip, then the body's XML), and, when
// the first byte is odd, the rest as the document's XML part itself; then the text through the plain-text
// line reader on a fresh skeleton DOM.
#include "ReaderFuzz.h"

#include "importer/CDocxTextExtractor.h"
#include "importer/readers/Readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FuzzFilePath("docx_fuzz");
    if (size > 0 && (data[0] & 1) != 0) {
        static CXercesSession xerces;
        CDocxTextExtractor::ExtractFromXml(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
        return 0;
    }
    FuzzReader<CFunctionReader<ReadDocx>>(path, data, size, 2);
    return 0;
}
