/*
 * Reads a plain-text transcript into the DOM. ReadPlainText opens the file in binary, skips a
 * Fast-Talk header when needed and decodes 64 KiB blocks into code points; ReadExtractedText feeds
 * already decoded text the same way. Each code point goes to CTextLines, which may keep a
 * Windows-1252 copy, then to CPhysicalLineReader, which finds terminators and records over-long
 * lines. Next, CLineAssembler expands tabs, cuts or wraps at the buffer length and emits lines.
 * CPlainTextSink turns each emitted line into a DOM Line or a held Timaro video. Finish must
 * follow the last character so the last line is emitted and the counts are logged.
 */
#include "importer/readers/PlainTextReader.h"

#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTextDecoder.h"
#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/Windows1252Text.h"
#include "importer/readers/Readers.h"

#include <strings.h>
#include <cstdio>
#include <memory>
#include <vector>

using namespace xercesc;

namespace {

constexpr int kTabStop = 6;
constexpr std::size_t kAtfHeaderLineLength = 2000;
constexpr char32_t kFormFeed = 12;
constexpr std::size_t kReadBlock = 1 << 16;
constexpr int kWindows1252 = 1252;

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Appends each emitted line to Speech, or holds a Timaro video until the line it belongs to.
class CPlainTextSink {
public:
    CPlainTextSink(CTranscriptDom& dom, SImportState& state)
        : m_dom(dom), m_state(state), m_pSpeech(dom.Speech())
    {
    }

    void Emit(const std::u16string& text)
    {
        // The count includes video tag lines, which add no Line, so the limit applies to every
        // emitted line.
        if (++m_iEmitted > SImportState::kMaxLines) {
            throw IMPORTER::CException(
                RESULT_TOO_MANY_LINES,
                "The importer is configured to reject transcripts longer than %d lines",
                SImportState::kMaxLines);
        }
        // Only the Timaro dialect has video tag lines, and the tag is checked on the Windows-1252
        // form of the text.
        if (m_state.Source().eDialect == ETextDialect::Timaro) {
            if (std::optional<std::string> video = TimaroVideoFileName(ToWindows1252(text))) {
                // A video tag line takes the place of its line. The video is held and then
                // appended as a child of the next ordinary Line.
                m_pPendingVideo = m_dom.CreateElement(DOMNAME::Video);
                m_dom.SetAttribute(m_pPendingVideo, DOMNAME::Filename, *video);
                ++m_state.iVideoCount;
                return;
            }
        }
        DOMElement* line = m_dom.AppendLine(m_pSpeech, text);
        ++m_state.iLineCount;
        m_state.iCharactersOutside1252 += CountWithoutWindows1252Form(text);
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

// Takes the characters of a transcript's physical lines: records the over-long ones and hands every
// character to the assembler.
class CPhysicalLineReader {
public:
    // The maximum length is one less than the line buffer length, as in the assembler; the
    // terminator is not counted in a line's length.
    CPhysicalLineReader(SImportState& state, CLineAssembler& assembler, char32_t terminator)
        : m_state(state),
          m_assembler(assembler),
          m_cTerminator(terminator),
          m_iMaxLength(static_cast<std::size_t>(state.options.LineBufferLength() - 1))
    {
    }

    void Put(char32_t c)
    {
        // The terminator itself is never passed to the assembler.
        if (c == m_cTerminator) {
            EndLine();
            m_assembler.EndPhysicalLine();
            return;
        }
        Take(c);
    }

    void Finish()
    {
        EndLine();
        m_assembler.EndOfInput();
    }

private:
    void Take(char32_t c)
    {
        // m_cPrevious is reset at each line end, so only form feeds within one physical line are
        // merged.
        if (c == kFormFeed && m_cPrevious == kFormFeed) {
            return;  // a run of form feeds counts once
        }
        m_cPrevious = c;
        if (c == '\r' && m_cTerminator == '\n') {
            ++m_iPendingCr;  // a CR counts towards the length only when more characters follow it
            return;
        }
        // Example with line-feed terminators: "ab\r\n" has length 2, while "a\rb\n" has length 3.
        m_iLength += m_iPendingCr + 1;
        m_iPendingCr = 0;
        m_assembler.Put(c);
    }

    void EndLine()
    {
        // Physical lines are numbered from 1, one per terminator read.
        ++m_iPhysicalLine;
        if (m_iLength > m_iMaxLength) {
            RecordOverLong();
        }
        m_iLength = 0;
        m_iPendingCr = 0;
        m_cPrevious = 0;
    }

    void RecordOverLong()
    {
        ++m_state.iOverLongLineCount;
        // Only the first seven over-long line numbers are kept for the log, while the count still
        // covers them all.
        if (m_state.overLongLines.size() < 7) {
            m_state.overLongLines.push_back(m_iPhysicalLine);
        }
        if (!m_state.options.bWrapLongLines) {
            ++m_state.iTruncatedLineCount;
        }
    }

    SImportState& m_state;
    CLineAssembler& m_assembler;
    const char32_t m_cTerminator;
    const std::size_t m_iMaxLength;
    std::size_t m_iLength = 0;
    std::size_t m_iPendingCr = 0;
    char32_t m_cPrevious = 0;
    int m_iPhysicalLine = 0;
};

// Fast-Talk ATF files open with a header that ends at an empty line or one of 1 to 4 characters.
void SkipAtfHeader(std::FILE* file, int terminator)
{
    std::string line;
    for (;;) {
        line.clear();
        int c = getc_unlocked(file);
        // At end of file the whole file was header, and nothing is left to read.
        if (c == EOF) {
            return;
        }
        for (; c != EOF && c != terminator; c = getc_unlocked(file)) {
            // CR and LF are not counted, so a header line ending in CR LF is measured without
            // them. Storing stops at 2000 characters, which is still enough to compare with 5.
            if (c != '\r' && c != '\n' && line.size() < kAtfHeaderLineLength) {
                line.push_back(static_cast<char>(c));
            }
        }
        // The short line is consumed too. For "Fast-Talk\nx\nText", the header is "Fast-Talk" and
        // "x", and reading resumes at "Text".
        if (line.size() < 5) {
            return;
        }
    }
}

void LogCutLines(const SImportState& state, CImportLog& log)
{
    if (state.iOverLongLineCount == 0) {
        return;
    }
    if (state.options.bWrapLongLines) {
        log.ParagraphF("%d source lines were longer than %d characters and were wrapped (source lines %s)",
                       state.iOverLongLineCount, state.options.iMaxLineLength,
                       state.OverLongLineNumbers().c_str());
        return;
    }
    log.ParagraphF(
        "Warning: %d source lines were longer than %d characters and were cut (source lines %s): their ends are not in the transcript. Wrap long lines (or allow longer lines) to keep them",
        state.iOverLongLineCount, state.options.iMaxLineLength, state.OverLongLineNumbers().c_str());
}

void StartReading(SImportState& state)
{
    state.iPageCount = 0;
    state.iLineCount = 0;
    // Page length is zeroed unless the options ask for it to be estimated.
    if (!state.options.bEstimatePageLength) {
        state.options.iPageLength = 0;
    }
}

// The code page that 8-bit text is read in when it is not Windows-1252: the stored code page, when the
// system knows it as a single-byte one.
std::unique_ptr<CSingleByteCodePage> ChosenCodePage(const SImportState& state, CImportLog& log)
{
    const int number = state.options.iCodePage;
    // Text that is not 8-bit, or has code page 0 or 1252, is read with the decoder's Windows-1252
    // page.
    if (state.iTextEncoding != ENCODING_8BIT || number == 0 || number == kWindows1252) {
        return nullptr;
    }
    std::unique_ptr<CSingleByteCodePage> page = CSingleByteCodePage::ForCodePage(number);
    // An unknown code page returns null, so the caller falls back to Windows-1252 after the log
    // line below.
    if (page) {
        log.ParagraphF("Reading the transcript's text in code page %d", number);
    } else {
        log.ParagraphF(
            "Code page %d is not a single-byte code page known here; reading the text as Windows-1252",
            number);
    }
    return page;
}

// The lines of one text transcript: the physical lines, the line buffer and the DOM together. Keeps the
// text in Windows-1252 as it was imported when the file itself is not that text (for the package).
class CTextLines {
public:
    CTextLines(CTranscriptDom& dom, SImportState& state, char32_t terminator, bool keepText)
        : m_state(state),
          m_sink(dom, state),
          m_assembler(state.options.LineBufferLength(), state.options.bWrapLongLines,
                      [this](const std::u16string& text) { m_sink.Emit(text); }),
          m_reader(state, m_assembler, terminator),
          m_bKeepText(keepText),
          m_bCrLf(terminator == '\n')
    {
    }

    void Put(char32_t c)
    {
        if (m_bKeepText) {
            Keep(c);
        }
        m_reader.Put(c);
    }

    void Finish(CImportLog& log)
    {
        m_reader.Finish();
        // Plain text has no page breaks of its own, so the whole transcript counts as one page.
        m_state.iPageCount = 1;
        m_state.szImportedText = std::move(m_text);
        LogCutLines(m_state, log);
        if (m_state.iCharactersOutside1252 > 0) {
            log.ParagraphF(
                "%d characters of the transcript have no Windows-1252 form: the transcript keeps them, and its 8-bit copies (the text shown, PTF, the package's text) have the nearest Windows-1252 character or '?' in their place",
                m_state.iCharactersOutside1252);
        }
    }

private:
    void Keep(char32_t c)
    {
        // With line-feed terminators, a line feed not preceded by a CR gets one, so the kept copy
        // has CR LF line ends.
        if (c == '\n' && m_bCrLf && m_cLastKept != '\r') {
            m_text.push_back('\r');
        }
        // CR and LF are kept as they are; every other character is replaced by its nearest
        // Windows-1252 byte.
        m_text.push_back(c == '\n' || c == '\r' ? static_cast<char>(c) : NearestWindows1252(c));
        m_cLastKept = c;
    }

    SImportState& m_state;
    // Members are built in declaration order: the sink before the assembler whose emit lambda
    // calls it, and the assembler before the reader that holds a reference to it.
    CPlainTextSink m_sink;
    CLineAssembler m_assembler;
    CPhysicalLineReader m_reader;
    const bool m_bKeepText;
    const bool m_bCrLf;  // line feeds end lines: the kept text gets CR LF
    std::string m_text;
    char32_t m_cLastKept = 0;
};

}  // namespace

// Capacity is one less than the buffer length and never below 1: a buffer length of 81 gives 80
// columns, and 1 or less gives 1.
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
    m_iColumns = 0;
}

void CLineAssembler::WrapAtSpace()
{
    // Only a space within the last 12 code units counts. With none, the full line is emitted as it
    // is, and the new character starts the next line.
    std::size_t from = m_line.size() > kWrapLookBack ? m_line.size() - kWrapLookBack : 0;
    std::size_t space = m_line.find_last_of(u' ');
    if (space == std::u16string::npos || space < from) {
        Emit();
        return;
    }
    // Example: capacity 20 with a space at index 15. The first 15 characters are emitted, the
    // space is dropped, and the 4 characters after it start the next line.
    std::u16string carried = m_line.substr(space + 1);
    m_line.resize(space);
    Emit();
    m_line = std::move(carried);
    // Columns are recounted by code point, so a surrogate pair in the carried text counts once.
    for (std::size_t index = 0; index < m_line.size(); ++m_iColumns) {
        NextCodePoint(m_line, index);
    }
}

void CLineAssembler::Store(char32_t c)
{
    // Any stored character, even a form feed, clears the flag; Put sets it again after a form feed
    // has been stored.
    m_bEndedByFormFeed = false;
    if (IsFull()) {
        // Without wrapping, characters past a full line are dropped.
        if (!m_bWrap) {
            return;
        }
        WrapAtSpace();
    }
    AppendCodePoint(m_line, c);
    ++m_iColumns;
}

void CLineAssembler::Put(char32_t c)
{
    // Space (32), NUL and the other control characters fall through to the last branch and become
    // one space.
    if (c > 32) {
        Store(c);
    } else if (c == '\r') {
        return;
    } else if (c == kFormFeed) {
        Store(c);
        Emit();
        m_bEndedByFormFeed = true;
    } else if (c == '\t') {
        Store(' ');
        // Example: at column 3, the spaces take the line to column 6. At column 6, a tab still
        // adds one space and then pads to 12.
        while (m_iColumns % kTabStop != 0 && !IsFull()) {
            Store(' ');
        }
    } else {
        Store(' ');
    }
}

void CLineAssembler::EndPhysicalLine()
{
    // A form feed has already emitted this line, so this terminator only clears the flag.
    if (m_bEndedByFormFeed) {
        m_bEndedByFormFeed = false;
        return;
    }
    Emit();
}

void CLineAssembler::EndOfInput()
{
    // Input that ends right after a form feed has nothing left to emit.
    if (!m_bEndedByFormFeed) {
        Emit();
    }
}

std::optional<std::string> TimaroVideoFileName(std::string_view line)
{
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    // The search starts after '['. "[]" is refused because the name would be empty.
    std::size_t close = line.find(']', 1);
    if (close == std::string_view::npos || close == 1) {
        return std::nullopt;
    }
    std::string_view name = line.substr(1, close - 1);
    // The extension is what follows the last dot, so "[a.b.wav]" gives "a.b.wav", and "[a.mpeg]"
    // is not a video line.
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
    // The length is checked only once the line is known to be a video tag.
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
    StartReading(state);
    // fclose runs when the pointer goes out of scope, on every return and throw.
    FilePtr file(std::fopen(state.szInputPath.c_str(), "rb"), std::fclose);
    if (!file) {
        log.ParagraphF("Cannot open the transcript file '%s'", state.szInputPath.c_str());
        return 0;
    }
    // The header is skipped with the same terminator as the text and before decoding starts, so
    // its bytes never reach the lines.
    if (state.Source().eDialect == ETextDialect::FastTalk) {
        SkipAtfHeader(file.get(), state.iEolConvention == EOL_MAC ? '\r' : '\n');
    }
    std::unique_ptr<CSingleByteCodePage> chosen = ChosenCodePage(state, log);
    // The text is kept only when the file is not plain Windows-1252, for example UTF-8 or another
    // single-byte code page.
    const bool windows1252 = state.iTextEncoding == ENCODING_8BIT && !chosen;
    CTextLines lines(dom, state, state.iEolConvention == EOL_MAC ? '\r' : '\n', !windows1252);
    // chosen is declared before the decoder, so the page it holds stays alive as long as the
    // decoder does.
    CTextDecoder decoder(static_cast<ETextEncoding>(state.iTextEncoding),
                         chosen ? *chosen : CSingleByteCodePage::Windows1252());
    std::vector<char> block(kReadBlock);
    auto put = [&lines](char32_t c) { lines.Put(c); };
    for (std::size_t read; (read = std::fread(block.data(), 1, block.size(), file.get())) > 0;) {
        decoder.Decode(std::string_view(block.data(), read), put);
    }
    // The decoder finishes first, so its last characters reach the lines before they are finished.
    decoder.Finish(put);
    lines.Finish(log);
    return 0;
}

int ReadExtractedText(CTranscriptDom& dom, SImportState& state, CImportLog& log, std::u16string_view text)
{
    StartReading(state);
    // Extracted text always has line-feed ends, and its Windows-1252 form is always kept.
    CTextLines lines(dom, state, '\n', true);
    for (std::size_t index = 0; index < text.size();) {
        lines.Put(NextCodePoint(text, index));
    }
    lines.Finish(log);
    return 0;
}
