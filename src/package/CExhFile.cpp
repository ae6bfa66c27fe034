/*
 * Builds the package's exhibit index. Create takes a snapshot of the exhibit list and gathers the
 * lower-cased names already in the directory. It then has PlaceExhibit copy each exhibit that has
 * no earlier twin under a unique name and append one index entry per name of that exhibit. An
 * exhibit with an earlier twin reuses the twin's package name and is not copied. The entries go to
 * transcript.exh as plain text, and to transcript.eex behind a fingerprint and version header,
 * enciphered. Both pass through AsTextModeBytes. Read loads either file back and parses it.
 */
#include "package/CExhFile.h"

#include "control/ILogger.h"
#include "exhibits/CExhibitListIntf.h"
#include "package/CUtils.h"
#include "package/PackageNames.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr char kSource[] = "CExhFile";
// What the desktop program's text-mode stream wrote: every LF became CR LF.
std::string AsTextModeBytes(const std::string& text)
{
    std::string bytes;
    // Reserves one extra byte per eight characters as an estimate of how many LFs need a CR.
    bytes.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        // An existing CR LF becomes CR CR LF: "a\r\nb" becomes "a\r\r\nb".
        if (c == '\n')
            bytes.push_back('\r');
        bytes.push_back(c);
    }
    return bytes;
}

std::set<std::string> LowerCaseNamesIn(const std::string& directory)
{
    std::set<std::string> names;
    std::error_code error;
    // With the error_code overload, a missing or unreadable directory yields an empty set instead
    // of throwing.
    for (const fs::directory_entry& entry : fs::directory_iterator(directory, error))
        names.insert(LowerCaseCopy(entry.path().filename().string()));
    return names;
}

}  // namespace

CExhFile::CExhFile(ILogger* logger) : m_pLogger(logger) {}

void CExhFile::Log(const char* format, ...) const
{
    if (m_pLogger == nullptr)
        return;
    va_list args;
    va_start(args, format);
    m_pLogger->Log(kSource, format, args);
    va_end(args);
}

bool CExhFile::Fail(const std::string& logLine, const std::string& errorText)
{
    // An empty logLine skips logging and only sets the error text, which WriteIndexFile relies on.
    if (!logLine.empty())
        Log("%s", logLine.c_str());
    if (m_pLogger)
        m_pLogger->SetLastErrorText(errorText.c_str());
    return false;
}

// The exhibit's name inside the package: its file name in ASCII, with " (2)", " (3)" and so on before the
// extension while that name is taken (ignoring case) or is one of the package's own member names.
std::string CExhFile::UniquePackageName(const std::string& fileName,
                                        const std::set<std::string>& usedNames) const
{
    std::string name = AsciiPackageFileName(fileName);
    std::size_t dot = name.find_last_of('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    std::string candidate = name;
    // If "report.pdf" is taken, "Report.pdf" becomes "Report (2).pdf", then "Report (3).pdf". A
    // name with no dot gets the suffix at the end, and "a.b.c" splits at the last dot.
    for (unsigned counter = 2;
         usedNames.count(LowerCaseCopy(candidate)) != 0 || IsReservedPackageName(candidate); ++counter)
        candidate = base + " (" + std::to_string(counter) + ")" + extension;
    return candidate;
}

bool CExhFile::PlaceExhibit(const std::string& directory, CExhibitListIntf& exhibits, CExhibit& exhibit,
                            std::set<std::string>& usedNames, std::string& entries)
{
    std::string packageName;
    // A duplicate reuses whatever package name the returned exhibit holds. Nothing is copied and
    // usedNames is unchanged.
    if (CExhibit* earlier = exhibits.FindEarlierSameFile(exhibit)) {
        Log("File %d (%s) has a duplicate", exhibit.GetId(), exhibit.GetFileName().c_str());
        packageName = earlier->GetPackageName();
    } else {
        packageName = UniquePackageName(exhibit.GetFileName(), usedNames);
        std::string destination = directory + "/" + packageName;
        // A scanned exhibit fails here, before anything is copied.
        if (exhibit.IsScanned())
            return Fail(
                "Error: Document claims that it was scanned, yet CKapFile was passed a null ScanSession pointer!?!",
                "Internal error: cannot find scanned document for exhibit '" + exhibit.GetPrimaryName() +
                    "'");
        std::error_code error;
        // With copy_options::none the copy fails if the destination already exists. The unique
        // name only avoids names present at the start and names placed since.
        if (!fs::copy_file(exhibit.GetFullPath(), destination, fs::copy_options::none, error))
            return Fail(
                "Error: failed to copy exhibit file '" + exhibit.GetFullPath() + "' to '" + destination + "'",
                "Failed to copy exhibit file '" + exhibit.GetFullPath() + "' into a temporary directory '" +
                    directory + "'");
        // Adds owner read and write to the copy, which may carry over a read-only mode from its
        // source.
        fs::permissions(destination, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                        error);
        if (error)
            return Fail(
                "Error: failed to change the file attributes to 'normal'",
                "Failed to turn off the read-only attribute of exhibit file '" + exhibit.GetFullPath() + "'");
        // The new name is recorded so that later exhibits in the same run avoid it.
        usedNames.insert(LowerCaseCopy(packageName));
    }
    // Every name of the exhibit gets its own entry, and all of them point at the same package
    // file.
    for (const std::string& name : exhibit.GetNameList())
        entries += ComposeExhEntry(name, packageName, exhibit.GetAlias());
    exhibit.SetPackageName(packageName);
    return true;
}

int CExhFile::Create(const std::string& directory, CExhibitListIntf* exhibits, ScanSession* /*scanSession*/,
                     const std::string& fingerprintText)
{
    std::string entries;
    // With no exhibits, both index files are still written, with no entries.
    if (exhibits == nullptr || exhibits->GetCount() == 0) {
        Log("There are no exhibits to include in the exh and eex files");
    } else {
        Log("There are %d items in the Document List", exhibits->GetCount());
        // The duplicate lookup moves the list's own cursor, so the walk runs over its own snapshot.
        std::vector<CExhibit*> walk;
        // The snapshot is taken by a Reset followed by GetNext calls until null is returned.
        exhibits->Reset();
        while (CExhibit* exhibit = exhibits->GetNext()) walk.push_back(exhibit);
        std::set<std::string> usedNames = LowerCaseNamesIn(directory);
        for (CExhibit* exhibit : walk)
            if (!PlaceExhibit(directory, *exhibits, *exhibit, usedNames, entries))
                return -1;
    }
    m_szExhPath = directory + "/transcript.exh";
    m_szEexPath = directory + "/transcript.eex";
    // transcript.exh is written first, and transcript.eex is written only if that succeeded.
    // Either call returns 0 or -1.
    int result = WriteIndexFile(m_szExhPath, entries, false);
    Log("writeStringToEexOrExhFile returns %d", result);
    if (result != 0)
        return result;
    // The header lines already end in CR LF. They are enciphered along with the entries before
    // AsTextModeBytes runs.
    std::string header = "\\f=" + fingerprintText + "\r\n\\v=1.0\r\n";
    return WriteIndexFile(m_szEexPath, header + entries, true);
}

int CExhFile::WriteIndexFile(const std::string& path, const std::string& text, bool encipher)
{
    // When enciphering, the text-mode conversion applies to the encoded output, not to the plain
    // text.
    std::string bytes =
        AsTextModeBytes(encipher ? CUtils::EncodeString(text, ENCODING_BASE64, true, KEY_EEX) : text);
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    // fclose runs only after a full write. The handle is released first so that the deleter does
    // not close it a second time.
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
                   std::fclose(file.release()) == 0;
    if (!written) {
        Fail("", "Failed to open file '" + path + "' for writing");
        return -1;
    }
    return 0;
}

int CExhFile::Read(const std::string& path, bool enciphered, SExhIndex& index)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log("Unable to open the file %s for reading", path.c_str());
        return -1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The eex file is decoded with the same key before parsing, so the header lines written by
    // Create reach ParseExhibitIndex as part of the text.
    if (enciphered)
        text = CUtils::DecodeString(text, ENCODING_BASE64, KEY_EEX);
    index = ParseExhibitIndex(text);
    return 0;
}
