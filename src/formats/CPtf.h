#pragma once

#include <cstdio>
#include <string>

class ITranscriptImporter;
struct STranscriptAnnotation;

// Writes an imported transcript as a PTF file (sections Head, CaseInfo, TranscriptInfo, ActiveIssues,
// DeletedIssues, Annotations, Text). It reads the transcript only through the importer's reading
// operations. Every line ends in CR LF, as a Windows text-mode stream writes it, so the file is the same
// byte for byte wherever it is made.
class CPtf {
public:
    explicit CPtf(ITranscriptImporter& importer) : m_importer(importer) {}
    virtual ~CPtf() = default;
    CPtf(const CPtf&) = delete;
    CPtf& operator=(const CPtf&) = delete;

    // Writes the whole file to an open stream (opened and closed by the caller). False when the stream is
    // null or a write failed; lines already written stay in the file.
    bool Write(std::FILE* stream);

    // A multi-line block ("comments", "note"): "begin=NAME", one "%d=%s" line per text line, "end=NAME";
    // nothing at all for an empty text.
    static void WriteBlock(std::FILE* stream, const char* name, const std::string& text);

private:
    struct SLineLists;

    bool WriteHead();
    bool WriteCaseInfo();
    bool WriteTranscriptInfo();
    bool WriteIssues();
    bool WriteAnnotations();
    bool WriteText();
    void CollectLineLists(SLineLists& lists);
    void WriteDateTime();
    void WriteAnnotation(const STranscriptAnnotation& annotation);

    void WriteLine(const std::string& line) { WriteLine(m_pStream, line); }
    static void WriteLine(std::FILE* stream, const std::string& line);
    void WriteKeyValue(const char* key, const std::string& value);
    bool StreamOk() const { return !std::ferror(m_pStream); }

    ITranscriptImporter& m_importer;
    std::FILE* m_pStream = nullptr;
};

// The value as one PTF line can carry it: CR, LF and the end-of-file byte 0x1A, which would split or end the
// file when read back, become spaces.
std::string PtfSingleLineValue(const std::string& value);

// A Text section value: every byte below 0x20 and every byte of 0x80 or above becomes a space.
std::string PtfSevenBitText(const std::string& text);

// An issue identifier as the key of an issue line. The key ends at the first "=", so an identifier holding
// one is written with "=" as "%3D" and "%" as "%25"; other identifiers are written as they are.
std::string PtfIssueKey(const std::string& id);
// The identifier back from such a key: a key holding "%3D" has its two escapes undone.
std::string IssueIdFromPtfKey(const std::string& key);

// The year, month, day, hour and minute held to the ranges a PTF datetime line carries.
void ClampPtfDateParts(int& year, int& month, int& day, int& hour, int& minute);
