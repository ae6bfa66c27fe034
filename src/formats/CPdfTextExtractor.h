#pragma once

#include <chrono>
#include <string>
#include <vector>

class IImportLog;

// What a PDF document yields: its text, laid out page by page as it is printed (columns kept), or why not.
struct SPdfText {
    enum EOutcome { Text, NoTextLayer, Encrypted, Damaged };

    EOutcome eOutcome = Damaged;
    std::string szText;  // UTF-8; every page followed by a form feed
    int iPageCount = 0;
    std::vector<int> emptyPages;        // pages (from 1) without any text
    std::string szDetail;               // for a damaged file: how reading it failed
    std::vector<std::string> messages;  // what the PDF library said about the file
};

// Takes the text layer out of a PDF file with poppler, each page laid out physically the way
// "pdftotext -layout" does it. Extract reads the file in a child process, so that a hostile file can neither
// bring the program down nor hold it up for long.
class CPdfTextExtractor {
public:
    explicit CPdfTextExtractor(IImportLog* log) : m_pLog(log) {}

    SPdfText Extract(const std::string& path) const;
    // The same work in this process (what the child does).
    static SPdfText ExtractHere(const std::string& path);

    void SetTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // The result as the child sends it, and back.
    static std::string Serialise(const SPdfText& text);
    static bool Deserialise(const std::string& data, SPdfText& text);

private:
    IImportLog* m_pLog;
    std::chrono::milliseconds m_timeLimit = std::chrono::minutes(2);
};
