// The PDF reader over arbitrary bytes: poppler's text extraction in this process (the importer runs it in a
// child), the message between the child and the importer read back, and the extracted text through the
// plain-text line reader on a fresh skeleton DOM.
#include "ReaderFuzz.h"

#include "formats/CPdfTextExtractor.h"
#include "importer/Windows1252Text.h"
#include "importer/readers/Readers.h"

namespace {

class CPdfFuzzReader {
public:
    CPdfFuzzReader(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom), m_state(state), m_log(log)
    {
    }

    int Read(xercesc::DOMElement*)
    {
        const SPdfText pdf = CPdfTextExtractor::ExtractHere(m_state.szInputPath);
        SPdfText back;
        if (!CPdfTextExtractor::Deserialise(CPdfTextExtractor::Serialise(pdf), back) ||
            back.szText != pdf.szText) {
            __builtin_trap();  // what the child sends must read back whole
        }
        std::u16string text;
        for (unsigned char c : pdf.szText) {
            AppendCodePoint(text, c);  // any text will do for the line reader
        }
        return ReadExtractedText(m_dom, m_state, m_log, text);
    }

private:
    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FuzzFilePath("pdf_fuzz");
    FuzzReader<CPdfFuzzReader>(path, data, size, 2);
    std::string message(reinterpret_cast<const char*>(data), size);
    SPdfText ignored;
    CPdfTextExtractor::Deserialise(message, ignored);
    return 0;
}
