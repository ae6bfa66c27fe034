// The Word 2007 reader over arbitrary bytes: as a whole .docx file (libzip, then the body's XML), and, when
// the first byte is odd, the rest as the document's XML part itself; then the text through the plain-text
// line reader on a fresh skeleton DOM.
#include "ReaderFuzz.h"

#include "importer/CDocxTextExtractor.h"
#include "importer/readers/Readers.h"

namespace {

class CDocxFuzzReader {
public:
    CDocxFuzzReader(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom), m_state(state), m_log(log)
    {
    }

    int Read(xercesc::DOMElement*) { return ReadDocx(m_dom, m_state, m_log); }

private:
    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FuzzFilePath("docx_fuzz");
    if (size > 0 && (data[0] & 1) != 0) {
        static CXercesSession xerces;
        CDocxTextExtractor::ExtractFromXml(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
        return 0;
    }
    FuzzReader<CDocxFuzzReader>(path, data, size, 2);
    return 0;
}
