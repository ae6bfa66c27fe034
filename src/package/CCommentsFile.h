#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

class ILogger;

// One element the comments scanner returns: tag name and value.
using CommentsElement = std::pair<std::string, std::string>;

// Splits the comments text into elements the way the package reader always has: the XML declaration and
// the opening KAPInfo are passed over, and an element whose closing name differs from its tag gets an
// empty value. Elements cut off by the end of the text are dropped.
std::vector<CommentsElement> ScanCommentsElements(const std::string& text);

// The leading decimal integer of a text (after blanks and an optional sign), 0 when there is none;
// values beyond the int range are clamped.
int LeadingInteger(const std::string& text);

// comments.txt, the short XML text a package begins with: version, creation time, number of archived
// files, number of scanned pages and the fingerprint text. Written in binary with bare LF lines and a
// final 0x1A byte, which separates it from the archive in the package.
class CCommentsFile {
public:
    explicit CCommentsFile(ILogger* logger);
    virtual ~CCommentsFile();

    // White space is trimmed and a separator appended when missing; an empty directory means no path.
    void SetDirectory(const std::string& directory);
    void SetNumberOfFiles(int count) { m_iNumberOfFiles = count; }
    void SetNumberOfScannedPages(int count) { m_iNumberOfScannedPages = count; }
    // The raw digest; it is written in its base-32 text form. After Read it holds that text.
    void SetFingerprint(const std::string& bytes) { m_szFingerprint = bytes; }
    // Pins the creation time (tests, reproducible packages); by default the current time is taken.
    void SetCreationTime(std::time_t when) { m_tCreationTime = when; }

    bool GetNumberOfFiles(int& count) const;
    bool GetNumberOfScannedPages(int& count) const;
    bool GetFingerprint(std::string& bytes) const;
    bool GetFullPath(std::string& path) const;
    const std::string& GetLastErrorText() const { return m_szLastError; }

    bool Write();
    bool Read();

private:
    bool Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string ComposeText(std::time_t creationTime) const;
    void ApplyElement(const CommentsElement& element);

    std::string m_szVersion = "1.1";
    std::string m_szLastError;
    std::string m_szFingerprint;
    int m_iNumberOfScannedPages = 0;
    int m_iNumberOfFiles = -1;
    std::string m_szDirectory;
    std::string m_szFileName = "comments.txt";
    std::time_t m_tCreationTime = 0;
    ILogger* m_pLogger;
};
