#include "importer/readers/PlainTextReader.h"

#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

#include <strings.h>
#include <cstdio>
#include <memory>

using namespace xercesc;

namespace {

constexpr int kTabStop = 6;
constexpr std::size_t kAtfHeaderLineLength = 2000;
constexpr int kFormFeed = 12;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Appends each emitted line to Speech, or holds a Timaro video until the line it belongs to.
class CPlainTextSink {
public:
    CPlainTextSink(CTranscriptDom& dom, SImportState& state)
        : m_dom(dom), m_state(state), m_pSpeech(dom.Speech())
    {
    }

    void Emit(const std::string& text)
    {
        if (++m_iEmitted > SImportState::kMaxLines) {
            throw IMPORTER::CException(
                RESULT_TOO_MANY_LINES,
                "The importer is configured to reject transcripts longer than %d lines",
                SImportState::kMaxLines);
        }
        if (m_state.Source().eDialect == ETextDialect::Timaro) {
            if (std::optional<std::string> video = TimaroVideoFileName(text)) {
                m_pPendingVideo = m_dom.CreateElement(DOMNAME::Video);
                m_dom.SetAttribute(m_pPendingVideo, DOMNAME::Filename, *video);
                ++m_state.iVideoCount;
                return;
            }
        }
        DOMElement* line = m_dom.CreateLine(text);
        m_dom.Append(m_pSpeech, line);
        ++m_state.iLineCount;
        if (m_pPendingVideo) {
            m_dom.Append(line, m_pPendingVideo);
            m_pPendingVideo = nullptr;
        }
    }

private:
    CTranscriptDom& m_dom;
    SImportState& m_state;
    DOMElement* m_pSpeech;
    DOMElement* m_pPendingVideo = nullptr;
    int m_iEmitted = 0;
};

// Reads physical lines of a file: records the over-long ones and feeds every byte to the assembler.
class CPhysicalLineReader {
public:
    CPhysicalLineReader(SImportState& state, CLineAssembler& assembler)
        : m_state(state),
          m_assembler(assembler),
          m_iTerminator(state.iEolConvention == EOL_MAC ? '\r' : '\n'),
          m_iMaxLength(static_cast<std::size_t>(state.options.LineBufferLength() - 1))
    {
    }

    void Read(std::FILE* file)
    {
        for (int c = getc_unlocked(file); c != EOF; c = getc_unlocked(file)) {
            if (c == m_iTerminator) {
                EndLine();
                m_assembler.EndPhysicalLine();
                continue;
            }
            Take(c);
        }
        EndLine();
        m_assembler.EndOfInput();
    }

private:
    void Take(int c)
    {
        if (c == kFormFeed && m_iPrevious == kFormFeed) {
            return;  // a run of form feeds counts once
        }
        m_iPrevious = c;
        if (c == '\r' && m_iTerminator == '\n') {
            ++m_iPendingCr;  // a CR counts towards the length only when more characters follow it
            return;
        }
        m_iLength += m_iPendingCr + 1;
        m_iPendingCr = 0;
        m_assembler.Put(static_cast<unsigned char>(c));
    }

    void EndLine()
    {
        ++m_iPhysicalLine;
        if (m_iLength > m_iMaxLength) {
            RecordOverLong();
        }
        m_iLength = 0;
        m_iPendingCr = 0;
        m_iPrevious = -1;
    }

    void RecordOverLong()
    {
        ++m_state.iOverLongLineCount;
        if (m_state.overLongLines.size() < 7) {
            m_state.overLongLines.push_back(m_iPhysicalLine);
        }
        if (!m_state.options.bWrapLongLines) {
            ++m_state.iTruncatedLineCount;
        }
    }

    SImportState& m_state;
    CLineAssembler& m_assembler;
    const int m_iTerminator;
    const std::size_t m_iMaxLength;
    std::size_t m_iLength = 0;
    std::size_t m_iPendingCr = 0;
    int m_iPrevious = -1;
    int m_iPhysicalLine = 0;
};

// Fast-Talk ATF files open with a header that ends at an empty line or one of 1 to 4 characters.
void SkipAtfHeader(std::FILE* file, int terminator)
{
    std::string line;
    for (;;) {
        line.clear();
        int c = getc_unlocked(file);
        if (c == EOF) {
            return;
        }
        for (; c != EOF && c != terminator; c = getc_unlocked(file)) {
            if (c != '\r' && c != '\n' && line.size() < kAtfHeaderLineLength) {
                line.push_back(static_cast<char>(c));
            }
        }
        if (line.size() < 5) {
            return;
        }
    }
}

}  // namespace

CLineAssembler::CLineAssembler(int lineBufferLength, bool wrap, EmitFunction emit)
    : m_iCapacity(static_cast<std::size_t>(std::max(lineBufferLength - 1, 1))),
      m_bWrap(wrap),
      m_emit(std::move(emit))
{
    m_line.reserve(m_iCapacity);
}

void CLineAssembler::Emit()
{
    m_emit(m_line);
    m_line.clear();
}

void CLineAssembler::WrapAtSpace()
{
    std::size_t from = m_line.size() > kWrapLookBack ? m_line.size() - kWrapLookBack : 0;
    std::size_t space = m_line.find_last_of(' ');
    if (space == std::string::npos || space < from) {
        Emit();
        return;
    }
    std::string carried = m_line.substr(space + 1);
    m_line.resize(space);
    Emit();
    m_line = std::move(carried);
}

void CLineAssembler::Store(char c)
{
    m_bEndedByFormFeed = false;
    if (IsFull()) {
        if (!m_bWrap) {
            return;
        }
        WrapAtSpace();
    }
    m_line.push_back(c);
}

void CLineAssembler::Put(unsigned char c)
{
    if (c > 32) {
        Store(static_cast<char>(c));
    } else if (c == '\r') {
        return;
    } else if (c == kFormFeed) {
        Store(static_cast<char>(c));
        Emit();
        m_bEndedByFormFeed = true;
    } else if (c == '\t') {
        Store(' ');
        while (m_line.size() % kTabStop != 0 && !IsFull()) {
            Store(' ');
        }
    } else {
        Store(' ');
    }
}

void CLineAssembler::EndPhysicalLine()
{
    if (m_bEndedByFormFeed) {
        m_bEndedByFormFeed = false;
        return;
    }
    Emit();
}

void CLineAssembler::EndOfInput()
{
    if (!m_bEndedByFormFeed) {
        Emit();
    }
}

std::optional<std::string> TimaroVideoFileName(std::string_view line)
{
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    std::size_t close = line.find(']', 1);
    if (close == std::string_view::npos || close == 1) {
        return std::nullopt;
    }
    std::string_view name = line.substr(1, close - 1);
    std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view extension = name.substr(dot + 1);
    bool known = extension.size() == 3 && (strncasecmp(extension.data(), "mpg", 3) == 0 ||
                                           strncasecmp(extension.data(), "asf", 3) == 0 ||
                                           strncasecmp(extension.data(), "wav", 3) == 0);
    if (!known) {
        return std::nullopt;
    }
    if (name.size() > static_cast<std::size_t>(SImportState::kMaxVideoNameLength)) {
        throw IMPORTER::CException(
            RESULT_VIDEO_NAME_TOO_LONG,
            "The importer is configured to reject video file names longer than %d characters",
            SImportState::kMaxVideoNameLength);
    }
    return std::string(name);
}

int ReadPlainText(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    state.iPageCount = 0;
    state.iLineCount = 0;
    if (!state.options.bEstimatePageLength) {
        state.options.iPageLength = 0;
    }
    FilePtr file(std::fopen(state.szInputPath.c_str(), "rb"), std::fclose);
    if (!file) {
        log.ParagraphF("Cannot open the transcript file '%s'", state.szInputPath.c_str());
        return 0;
    }
    if (state.Source().eDialect == ETextDialect::FastTalk) {
        SkipAtfHeader(file.get(), state.iEolConvention == EOL_MAC ? '\r' : '\n');
    }
    CPlainTextSink sink(dom, state);
    CLineAssembler assembler(state.options.LineBufferLength(), state.options.bWrapLongLines,
                             [&sink](const std::string& text) { sink.Emit(text); });
    CPhysicalLineReader reader(state, assembler);
    reader.Read(file.get());
    state.iPageCount = 1;
    return 0;
}
