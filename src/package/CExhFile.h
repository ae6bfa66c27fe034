#pragma once

#include "package/ExhibitIndexText.h"

#include <set>
#include <string>
#include <vector>

class ILogger;
class CExhibit;
class CExhibitListIntf;
class ScanSession;

// The exhibit index of a package: transcript.exh (plain text, written as CR CR LF per item the way the
// desktop program's text-mode stream wrote it) and transcript.eex (a header with the fingerprint text,
// then the same text, enciphered with the EEX key and Base64-encoded on one line).
class CExhFile {
public:
    explicit CExhFile(ILogger* logger);

    // Copies every distinct exhibit file into the directory under a name unique in it, sets each
    // exhibit's package name and writes both index files. 0 on success, -1 on failure (the logger's last
    // error text says why).
    int Create(const std::string& directory, CExhibitListIntf* exhibits, ScanSession* scanSession,
               const std::string& fingerprintText);
    // -1 only when the file cannot be opened.
    int Read(const std::string& path, bool enciphered, SExhIndex& index);

    const std::string& GetExhPath() const { return m_szExhPath; }
    const std::string& GetEexPath() const { return m_szEexPath; }

private:
    bool PlaceExhibit(const std::string& directory, CExhibitListIntf& exhibits, CExhibit& exhibit,
                      std::set<std::string>& usedNames, std::string& entries);
    std::string UniquePackageName(const std::string& fileName, const std::set<std::string>& usedNames) const;
    int WriteIndexFile(const std::string& path, const std::string& text, bool encipher);
    bool Fail(const std::string& logLine, const std::string& errorText);
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    ILogger* m_pLogger;
    std::string m_szExhPath;
    std::string m_szEexPath;
};
