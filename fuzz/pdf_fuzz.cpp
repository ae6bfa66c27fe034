// The PDF reader over arbitrary bytes: poppler's text extraction in this process (the importer runs it in a
// child), the message between the child and the importer read back, and the extracted text through the
// plain-text line reader on a fresh skeleton DOM.
#include "ReaderFuzz.h"

#include "formats/CPdfTextExtractor.h"
#include "importer/Windows1252Text.h"
#include "importer/readers/Readers.h"

namespace {

// The PDF reader with the extraction in this process.
int ReadPdfHere(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    const SPdfText pdf = CPdfTextExtractor::ExtractHere(state.szInputPath);
    SPdfText back;
    if (!CPdfTextExtractor::Deserialise(CPdfTextExtractor::Serialise(pdf), back) ||
        back.szText != pdf.szText) {
        __builtin_trap();  // what the child sends must read back whole
    }
    std::u16string text;
    for (unsigned char c : pdf.szText) {
        AppendCodePoint(text, c);  // any text will do for the line reader
    }
    return ReadExtractedText(dom, state, log, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FuzzFilePath("pdf_fuzz");
    FuzzReader<CFunctionReader<ReadPdfHere>>(path, data, size, 2);
    std::string message(reinterpret_cast<const char*>(data), size);
    SPdfText ignored;
    CPdfTextExtractor::Deserialise(message, ignored);
    return 0;
}
