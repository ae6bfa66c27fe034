/*
 * Imports a RealLegal .ptx document through two providers that each open the file. The
 * auxiliary-data provider sets the transcript's name and date on the root. The transcript provider
 * is then walked page by page: each page's lines are appended to Speech, followed by a pbreak
 * carrying the page number the document gives. Read failures close the provider in use before
 * throwing IMPORTER::CException.
 */
#include "formats/CPtxAuxDataProvider.h"
#include "formats/CPtxTranscriptProvider.h"
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

using namespace xercesc;
namespace N = DOMNAME;

namespace {

constexpr int kPtxPageLength = 25;
constexpr const char* kBlanks = " \t\r\n\f\v";

std::string Trimmed(const std::string& text)
{
    // Text made only of blanks gives an empty string; otherwise blanks are cut from both ends,
    // e.g. "  Title \r\n" gives "Title".
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

template <typename Provider>
[[noreturn]] void CloseAndThrow(Provider& provider, int code, const std::string& message)
{
    std::string ignored;
    // The close error is discarded, so the thrown message stays the one that caused the failure.
    provider.Close(ignored);
    throw IMPORTER::CException(code, "%s", message.c_str());
}

void ReadAuxiliaryData(CTranscriptDom& dom, const SImportState& state)
{
    CPtxAuxDataProvider provider;
    std::string error;
    if (!provider.Create(GetPtxProvider(), error)) {
        throw IMPORTER::CException(RESULT_PTX_FAILED, "%s", error.c_str());
    }
    if (!provider.OpenFile(state.szInputPath, error)) {
        CloseAndThrow(provider, RESULT_PTX_FAILED, "Cannot open the .ptx file.\n\n" + error);
    }
    CPtxAuxData data;
    if (!provider.AuxData(data, error)) {
        CloseAndThrow(provider, RESULT_PTX_FAILED,
                      "Cannot find the auxiliary data in the .ptx file (" + error + ")");
    }
    std::string title;
    if (data.GetTitle(title, error)) {
        // A title is trimmed and set only when the document has one.
        dom.SetAttribute(dom.Root(), N::Name, Trimmed(title));
    }
    int year = 0, month = 0, day = 0;
    // The date is set only when all three parts are read and the year is not negative. The time is
    // always midnight, e.g. 2004, 3, 12 gives "2004/03/12 00:00:00".
    if (data.GetYear(year, error) && data.GetMonth(month, error) && data.GetDay(day, error) && year >= 0) {
        dom.SetAttribute(dom.Root(), N::Date, FormatText("%04d/%02d/%02d 00:00:00", year, month, day));
    }
    provider.Close(error);
}

// Appends the lines and the closing page break of one page.
class CPtxPageReader {
public:
    CPtxPageReader(CTranscriptDom& dom, SImportState& state, CPtxTranscriptProvider& provider)
        : m_dom(dom), m_state(state), m_provider(provider), m_pSpeech(dom.Speech())
    {
    }

    void ReadPage(int index);

private:
    void ReadLine(const CPtxPage& page, int pageIndex, int lineIndex);
    void AppendLine(const std::string& text);
    void CheckLimit(int count);

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CPtxTranscriptProvider& m_provider;
    DOMElement* m_pSpeech;
};

void CPtxPageReader::ReadPage(int index)
{
    CPtxPage page;
    int pageNumber = 0, lineCount = 0;
    std::string error;
    if (!m_provider.GetPage(index, page, error) || !page.GetPageNum(pageNumber, error) ||
        !page.GetNumLines(lineCount, error)) {
        CloseAndThrow(m_provider, RESULT_PTX_FAILED,
                      FormatText("Failed to read page %d from .ptx file (%s)", index, error.c_str()));
    }
    // Lines are requested by 1-based index, while pages are requested by 0-based index.
    for (int line = 1; line <= lineCount; ++line) {
        ReadLine(page, index, line);
    }
    DOMElement* pageBreak = m_dom.CreateElement(N::PageBreak);
    // The pbreak carries the document's own page number, which need not match the index.
    m_dom.SetIntAttribute(pageBreak, N::Number, pageNumber);
    m_dom.Append(m_pSpeech, pageBreak);
    CheckLimit(++m_state.iPageCount);
}

void CPtxPageReader::ReadLine(const CPtxPage& page, int pageIndex, int lineIndex)
{
    CPtxLine line;
    bool present = false;
    int lineNumber = 0;
    std::string text, error;
    // A line reported as not present still adds a Line, with empty text.
    if (!page.GetLine(lineIndex, line, present, error) ||
        (present && (!line.GetLineNum(lineNumber, error) || !line.GetText(text, error)))) {
        CloseAndThrow(m_provider, RESULT_PTX_FAILED,
                      FormatText("Failed to read line %d on page %d from .ptx file (%s)", lineIndex,
                                 pageIndex, error.c_str()));
    }
    // Only the first line feed splits the text. The part before it is one line; the rest, when not
    // empty, is a second line that keeps any further line feeds. "Q.\nA." gives "Q." and "A.",
    // while "Q.\n" gives only "Q.".
    std::size_t feed = text.find('\n');
    AppendLine(text.substr(0, feed));
    if (feed != std::string::npos && feed + 1 < text.size()) {
        AppendLine(text.substr(feed + 1));
    }
    // Checked once per source line, after both of its parts have been appended.
    CheckLimit(m_state.iLineCount);
}

void CPtxPageReader::AppendLine(const std::string& text)
{
    m_dom.Append(m_pSpeech, m_dom.CreateLine(text));
    ++m_state.iLineCount;
}

// Lines, and page breaks (a document may claim any number of empty pages), stop at the line limit.
void CPtxPageReader::CheckLimit(int count)
{
    if (count > SImportState::kMaxLines) {
        CloseAndThrow(m_provider, 35,
                      FormatText("The importfer is configured to reject transcripts longer than %d lines",
                                 SImportState::kMaxLines));
    }
}

void ReadPages(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    CPtxTranscriptProvider provider;
    std::string error;
    if (!provider.Create(GetPtxProvider(), error)) {
        log.ParagraphF("Cannot create RealLegal's transcript provider: %s", error.c_str());
    }
    if (!provider.OpenFile(state.szInputPath, error)) {
        CloseAndThrow(provider, RESULT_PTX_FAILED, "Cannot open the .ptx file (" + error + ")");
    }
    int pageCount = 0;
    if (!provider.GetNumPages(pageCount, error)) {
        CloseAndThrow(provider, RESULT_PTX_FAILED,
                      "Cannot read number of pages from the .ptx file (" + error + ")");
    }
    CPtxPageReader reader(dom, state, provider);
    // Pages 0 to pageCount-1 are read; a count of zero or less adds nothing.
    for (int page = 0; page < pageCount; ++page) {
        reader.ReadPage(page);
    }
    provider.Close(error);
}

}  // namespace

int ReadPtx(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.ParagraphF("Building the transcript from a RealLegal .ptx document (%s)", state.szInputPath.c_str());
    state.iPageCount = 0;
    // Page length is fixed at 25 lines, and the lines are marked as numbered.
    state.options.iPageLength = kPtxPageLength;
    state.iLineCount = 0;
    state.bHasLineNumbers = true;
    // Auxiliary data is read first, so a file that cannot be opened fails there before any page is
    // read.
    ReadAuxiliaryData(dom, state);
    ReadPages(dom, state, log);
    return 0;
}
