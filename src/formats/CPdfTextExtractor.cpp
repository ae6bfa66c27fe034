/*
 * Pulls the text layer out of a PDF with poppler and carries the result across a process boundary.
 * ExtractHere does the work directly: it loads the document, gathers the library's messages
 * through a process-wide callback, and appends every page's text followed by a form feed, noting
 * which pages are blank. Serialise turns the result into a line-based text the child writes out,
 * and Deserialise reads it back, rejecting counts out of range. Extract runs ExtractHere in a
 * child within the time limit and turns any failure into a Damaged result with a detail. It then
 * logs the messages and the first empty pages.
 */
#include "formats/CPdfTextExtractor.h"

#include "formats/ChildProcess.h"
#include "formats/IImportLog.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

// Deserialise rejects a message count above this, so CollectMessage must never keep more.
constexpr std::size_t kMostMessages = 20;
constexpr std::size_t kMostEmptyPagesLogged = 10;

// Newlines become spaces because Serialise writes one message per line and Deserialise reads each
// with getline. Messages past the twentieth are dropped.
void CollectMessage(const std::string& message, void* closure)
{
    auto* messages = static_cast<std::vector<std::string>*>(closure);
    if (messages->size() < kMostMessages) {
        std::string line = message;
        std::replace(line.begin(), line.end(), '\n', ' ');
        messages->push_back(line);
    }
}

// An empty string counts as blank, so a page that could not be created is listed as empty.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\f' || c == '\t'; });
}

std::string PageText(poppler::document& document, int index)
{
    std::unique_ptr<poppler::page> page(document.create_page(index));
    if (!page) {
        return {};
    }
    poppler::byte_array utf8 = page->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
    std::string text(utf8.begin(), utf8.end());
    // Dropping the library's trailing form feeds leaves ExtractHere to add exactly one per page.
    while (!text.empty() && text.back() == '\f') {
        text.pop_back();  // the library ends a page with its own form feed
    }
    return text;
}

}  // namespace

SPdfText CPdfTextExtractor::ExtractHere(const std::string& path)
{
    SPdfText result;
    // The callback is process-wide and points into result, so it is cleared before the result is
    // returned.
    poppler::set_debug_error_function(CollectMessage, &result.messages);
    std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
    if (!document) {
        // With no message from the library, a fixed detail explains the failure.
        result.szDetail =
            result.messages.empty() ? "the PDF library cannot open it" : result.messages.front();
    } else if (document->is_locked()) {
        result.eOutcome = SPdfText::Encrypted;
    } else if ((result.iPageCount = document->pages()) <= 0) {
        result.szDetail = "it has no pages";
    } else {
        for (int index = 0; index < result.iPageCount; ++index) {
            std::string text = PageText(*document, index);
            if (IsBlank(text)) {
                result.emptyPages.push_back(index + 1);
            }
            result.szText += text;
            // Every page, blank or not, gets a form feed, so page n starts after n-1 form feeds.
            result.szText += '\f';
        }
        // The file has no text layer only when all pages are blank, e.g. 3 empty pages of 3.
        const bool allEmpty = static_cast<int>(result.emptyPages.size()) == result.iPageCount;
        result.eOutcome = allEmpty ? SPdfText::NoTextLayer : SPdfText::Text;
    }
    poppler::set_debug_error_function(nullptr, nullptr);
    return result;
}

// For 3 pages with page 2 blank and no messages, this writes "0 3 1 2\n0\n\n" followed by the
// text. The text goes last, so its newlines need no escaping.
std::string CPdfTextExtractor::Serialise(const SPdfText& text)
{
    std::ostringstream out;
    out << static_cast<int>(text.eOutcome) << ' ' << text.iPageCount << ' ' << text.emptyPages.size();
    for (int page : text.emptyPages) {
        out << ' ' << page;
    }
    out << '\n' << text.messages.size() << '\n';
    for (const std::string& message : text.messages) {
        out << message << '\n';
    }
    out << text.szDetail << '\n' << text.szText;
    return out.str();
}

bool CPdfTextExtractor::Deserialise(const std::string& data, SPdfText& text)
{
    std::istringstream in(data);
    int outcome = 0;
    std::size_t emptyCount = 0, messageCount = 0;
    // A negative page count allows no empty pages.
    if (!(in >> outcome >> text.iPageCount >> emptyCount) || outcome < SPdfText::Text ||
        outcome > SPdfText::Damaged || emptyCount > static_cast<std::size_t>(std::max(text.iPageCount, 0))) {
        return false;
    }
    text.eOutcome = static_cast<SPdfText::EOutcome>(outcome);
    text.emptyPages.resize(emptyCount);
    for (int& page : text.emptyPages) {
        in >> page;
    }
    if (!(in >> messageCount) || messageCount > kMostMessages) {
        return false;
    }
    // This skips the newline after the message count, so the first getline reads a message rather
    // than the rest of that line.
    in.ignore(1);
    text.messages.resize(messageCount);
    for (std::string& message : text.messages) {
        std::getline(in, message);
    }
    std::getline(in, text.szDetail);
    // A failed read of any empty-page number or message line surfaces here.
    if (!in) {
        return false;
    }
    // Everything left is the text, taken byte for byte.
    text.szText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

SPdfText CPdfTextExtractor::Extract(const std::string& path) const
{
    SChildOutcome outcome =
        RunInChildProcess([&path](int fd) { WriteAll(fd, Serialise(ExtractHere(path))); }, m_timeLimit);
    SPdfText text;
    if (!outcome.bStarted) {
        text.szDetail = "it could not be read (no process could be started for it)";
    } else if (!outcome.bFinished) {
        text.szDetail = "reading it took too long";
    } else if (!outcome.Succeeded() || !Deserialise(outcome.output, text)) {
        // A partial Deserialise may have filled some fields, so the result starts over as Damaged.
        text = SPdfText{};
        text.szDetail = "reading it stopped with " + DescribeChildEnd(outcome.iStatus);
    }
    if (m_pLog) {
        for (const std::string& message : text.messages) {
            m_pLog->ParagraphF("PDF library: %s", message.c_str());
        }
        for (std::size_t k = 0; k < text.emptyPages.size() && k < kMostEmptyPagesLogged; ++k) {
            m_pLog->ParagraphF("Page %d of the PDF document has no text", text.emptyPages[k]);
        }
    }
    return text;
}
