/*
 * Reads and writes the package's comments text. Write refuses to run until the directory, file
 * count and fingerprint are set and the page count is not negative. It then builds the text with
 * ComposeText and writes it in binary. Read loads the file as text, splits it with
 * ScanCommentsElements and lets ApplyElement store the values it recognises. Every failure goes
 * through Fail, which keeps the message as the last error text and passes it to the logger when
 * there is one.
 */
#include "package/CCommentsFile.h"

#include "control/ILogger.h"
#include "package/CUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr char kSource[] = "CCommentsFile";
// ComposeText appends this byte at the end, and ReadAsText cuts the text at the first one it
// finds.
constexpr char kEndOfText = 0x1A;

std::string TrimmedCopy(const std::string& text)
{
    const char* blanks = " \t\r\n\v\f";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    // first was found, so find_last_not_of also finds a character. For example, "  /tmp/pkg \n"
    // gives "/tmp/pkg".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Reads the way a text-mode stream on the desktop program did: CR LF becomes LF, 0x1A ends the text.
bool ReadAsText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // When there is no 0x1A byte, find returns npos and min keeps the full size.
    bytes.resize(std::min(bytes.size(), bytes.find(kEndOfText)));
    text.clear();
    // Only a CR directly followed by LF is dropped. "a\r\r\nb" becomes "a\r\nb", because the first
    // CR is followed by another CR.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text.push_back(bytes[i]);
    return true;
}

// Collects characters up to `stop`, which is consumed; false at the end of the text.
bool CollectUntil(const std::string& text, std::size_t& at, char stop, std::string& out)
{
    out.clear();
    while (at < text.size()) {
        char c = text[at++];
        if (c == stop)
            return true;
        out.push_back(c);
    }
    return false;
}

}  // namespace

std::vector<CommentsElement> ScanCommentsElements(const std::string& text)
{
    std::vector<CommentsElement> elements;
    std::size_t at = 0;
    std::string discard, tag, value, closing;
    while (CollectUntil(text, at, '<', discard)) {
        // A '<' as the last character has nothing after it, so scanning stops.
        if (at >= text.size())
            break;
        tag.clear();
        value.clear();
        // A closing tag with no opening tag before it, such as the final </KAPInfo>, adds an
        // element with an empty tag and an empty value.
        if (text[at] == '/') {
            ++at;
            if (!CollectUntil(text, at, '>', closing))
                break;
        } else {
            if (!CollectUntil(text, at, '>', tag))
                break;
            // Each further opening tag met before a closing one replaces tag and value, so only
            // the innermost element survives. This is how "<?xml ...?>" and "<KAPInfo>" are passed
            // over on the way to "<Version>1.1</Version>".
            for (;;) {
                if (!CollectUntil(text, at, '<', value) || at >= text.size())
                    return elements;
                if (text[at] == '/')
                    break;
                if (!CollectUntil(text, at, '>', tag))
                    return elements;
            }
            ++at;
            if (!CollectUntil(text, at, '>', closing))
                break;
        }
        // For example, "<A>x</B>" yields ("A", "").
        if (closing != tag)
            value.clear();
        elements.emplace_back(tag, value);
    }
    return elements;
}

int LeadingInteger(const std::string& text)
{
    std::size_t at = text.find_first_not_of(" \t\r\n\v\f");
    if (at == std::string::npos)
        return 0;
    bool negative = false;
    // A sign with no digits after it gives 0.
    if (text[at] == '+' || text[at] == '-')
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Capping at INT_MAX + 1 keeps the long long from overflowing and lets "-2147483648" come
        // out as INT_MIN after negation. "99999999999" clamps to INT_MAX.
        if (value > INT_MAX) {
            value = INT_MAX + 1LL;
            break;
        }
    }
    if (negative)
        value = -value;
    return int(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

CCommentsFile::CCommentsFile(ILogger* logger) : m_pLogger(logger) {}

CCommentsFile::~CCommentsFile() = default;

void CCommentsFile::SetDirectory(const std::string& directory)
{
    // For example, " /tmp/pkg\n" becomes "/tmp/pkg/". Text made only of white space leaves the
    // directory empty, so GetFullPath then fails.
    m_szDirectory = TrimmedCopy(directory);
    if (!m_szDirectory.empty() && m_szDirectory.back() != '/')
        m_szDirectory.push_back('/');
}

bool CCommentsFile::GetNumberOfFiles(int& count) const
{
    count = m_iNumberOfFiles;
    // The count starts at -1, so this is false until a count is set or read. The page count starts
    // at 0, so it reports true by default.
    return count >= 0;
}

bool CCommentsFile::GetNumberOfScannedPages(int& count) const
{
    count = m_iNumberOfScannedPages;
    return count >= 0;
}

bool CCommentsFile::GetFingerprint(std::string& bytes) const
{
    bytes = m_szFingerprint;
    return !bytes.empty();
}

bool CCommentsFile::GetFullPath(std::string& path) const
{
    if (m_szDirectory.empty()) {
        path.clear();
        return false;
    }
    path = m_szDirectory + m_szFileName;
    return true;
}

bool CCommentsFile::Fail(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // Messages longer than 1023 characters are truncated.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_szLastError = text;
    // The text is passed as an argument to "%s", so a '%' inside it is not read as a format
    // directive.
    if (m_pLogger)
        m_pLogger->LogF(kSource, "%s", text);
    return false;
}

std::string CCommentsFile::ComposeText(std::time_t creationTime) const
{
    std::tm utc{};
    gmtime_r(&creationTime, &utc);
    char when[64];
    // The creation date is UTC, written as hours:minutes:seconds year/month/day.
    std::strftime(when, sizeof when, "%H:%M:%S %Y/%m/%d UTC", &utc);
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KAPInfo>\n";
    text += "  <Version>" + m_szVersion + "</Version>\n";
    text += std::string("  <CreationDate>") + when + "</CreationDate>\n";
    text += "  <NumberOfFiles>" + std::to_string(m_iNumberOfFiles) + "</NumberOfFiles>\n";
    text +=
        "  <NumberOfScannedPages>" + std::to_string(m_iNumberOfScannedPages) + "</NumberOfScannedPages>\n";
    text += "  <FingerPrint>" + CUtils::EncodeBase32(m_szFingerprint) + "</FingerPrint>\n";
    text += "  <Note></Note>\n</KAPInfo>\n";
    text.push_back(kEndOfText);
    return text;
}

bool CCommentsFile::Write()
{
    std::string path;
    if (!GetFullPath(path))
        return Fail("Path not set");
    // The deleter closes the file on every early return. On success, the handle is released and
    // closed explicitly so that the result of fclose can be checked.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return Fail("Cannot open file '%s' for writing", path.c_str());
    // A creation time of 0 means the clock is read now.
    std::time_t now = m_tCreationTime != 0 ? m_tCreationTime : std::time(nullptr);
    if (m_iNumberOfFiles < 0)
        return Fail("Number of files in ZIP not set");
    if (m_iNumberOfScannedPages < 0)
        return Fail("Number of scanned pages in ZIP not set");
    if (m_szFingerprint.empty())
        return Fail("Fingerprint not set");
    std::string text = ComposeText(now);
    // A short write and a failed close both count as failure.
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fclose(file.release()) != 0)
        return Fail("Cannot open file '%s' for writing", path.c_str());
    return true;
}

void CCommentsFile::ApplyElement(const CommentsElement& element)
{
    // Any other tag, including Version, CreationDate and empty tags, is ignored. A repeated tag
    // overwrites the earlier value, so the last one wins.
    const auto& [tag, value] = element;
    if (tag == "NumberOfFiles")
        m_iNumberOfFiles = LeadingInteger(value);
    else if (tag == "NumberOfScannedPages")
        m_iNumberOfScannedPages = LeadingInteger(value);
    else if (tag == "FingerPrint")
        m_szFingerprint = value;
}

bool CCommentsFile::Read()
{
    std::string path, text;
    if (!GetFullPath(path))
        return Fail("Path not set");
    if (!ReadAsText(path, text))
        return Fail("Cannot open file for reading");
    // Read succeeds even when no element matches, and any value missing from the file keeps what
    // the object held before.
    for (const CommentsElement& element : ScanCommentsElements(text)) ApplyElement(element);
    return true;
}
