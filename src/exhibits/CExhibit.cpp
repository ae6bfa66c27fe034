/*
 * Keeps one exhibit's file location, file details and its ordered names, and answers name lookups
 * and hit queries for it. The first name added is the primary one and the rest are alternates;
 * deleting the primary promotes the entry after it. File time and size come from statx and are
 * reset by every refresh. Names are compared ignoring case, except where an exact entry is needed
 * for rename, delete or the expanded state.
 */
#include "exhibits/CExhibit.h"

#include "exhibits/ExhibitText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>

using namespace exhibit_text;

namespace {

// The file's creation time where the file system records one, else its last modification.
std::time_t CreationTime(const struct statx& info)
{
    if (info.stx_mask & STATX_BTIME) {
        return static_cast<std::time_t>(info.stx_btime.tv_sec);
    }
    return static_cast<std::time_t>(info.stx_mtime.tv_sec);
}

std::string CTimeWithoutNewline(std::time_t time)
{
    // ctime_r needs at least 26 bytes; its text ends in a newline, stripped below, and a failure
    // yields an empty string.
    char text[64] = {};
    if (!ctime_r(&time, text)) {
        return "";
    }
    std::string result = text;
    while (!result.empty() && result.back() == '\n') {
        result.pop_back();
    }
    return result;
}

}  // namespace

// The directory loses surrounding spaces and trailing separators and the file name its surrounding
// spaces; SetPath later takes the split parts as they come.
CExhibit::CExhibit(ILogger* logger, std::int32_t id, const std::string& directory,
                   const std::string& fileName)
    : m_szDirectory(RemoveTrailingSeparators(Trim(directory))),
      m_szFileName(Trim(fileName)),
      m_iId(id),
      m_pLogger(logger)
{
}

void CExhibit::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogV(m_pLogger, "CExhibit", format, args);
    va_end(args);
}

void CExhibit::SetAlias(const std::string& alias)
{
    m_szAlias = Trim(alias);
}

std::string CExhibit::GetFullPath() const
{
    return JoinPath(m_szDirectory, m_szFileName);
}

void CExhibit::SetPath(const std::string& fullPath)
{
    SPathParts parts = SplitPath(fullPath);
    m_szDirectory = parts.szFolder;
    m_szFileName = parts.szFileName;
    RefreshFileInfo();
}

bool CExhibit::IsReadable() const
{
    return access(GetFullPath().c_str(), R_OK) == 0;
}

bool CExhibit::RefreshFileInfo()
{
    // Cleared first, so a missing path or a failed statx leaves an empty time and a size of zero.
    m_szFileTime.clear();
    m_iFileSize = 0;
    if (m_szDirectory.empty() || m_szFileName.empty()) {
        return false;
    }
    struct statx info = {};
    if (statx(AT_FDCWD, GetFullPath().c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        return false;
    }
    m_szFileTime = CTimeWithoutNewline(CreationTime(info));
    // Sizes above the 32-bit range are clamped: a 3 GiB file records 2147483647.
    m_iFileSize = static_cast<std::int32_t>(std::min<std::uint64_t>(info.stx_size, INT32_MAX));
    return true;
}

std::string CExhibit::GetPrimaryName() const
{
    for (const SName& entry : m_names) {
        if (entry.bPrimary) {
            return entry.szName;
        }
    }
    return "";
}

std::string CExhibit::GetFirstAlternateName()
{
    // The alternate walk shares one cursor, so GetFirstAlternateName restarts it and a second walk
    // interleaved with one in progress moves the same cursor.
    m_iAlternateCursor = 0;
    return GetNextAlternateName();
}

std::string CExhibit::GetNextAlternateName()
{
    while (m_iAlternateCursor < m_names.size()) {
        const SName& entry = m_names[m_iAlternateCursor++];
        if (!entry.bPrimary) {
            return entry.szName;
        }
    }
    return "";
}

const std::vector<std::string>& CExhibit::GetNameList()
{
    // The primary name always comes first, as an empty string when no entry is primary, followed
    // by the alternates in stored order; the list is rebuilt on each call.
    m_nameList.assign(1, GetPrimaryName());
    for (const SName& entry : m_names) {
        if (!entry.bPrimary) {
            m_nameList.push_back(entry.szName);
        }
    }
    return m_nameList;
}

bool CExhibit::AddName(const std::string& name)
{
    std::string trimmed = Trim(name);
    // Duplicates are judged ignoring case, so 'Exhibit A' is refused when 'exhibit a' is already
    // held.
    if (trimmed.empty() || HasName(trimmed)) {
        return false;
    }
    // The new entry is primary only when it is the first name; its expanded flag starts false.
    SName entry{trimmed, false, m_names.empty()};
    Log(entry.bPrimary ? "Add primary name '%s'" : "Add alternate name '%s'", trimmed.c_str());
    m_names.push_back(entry);
    return true;
}

std::vector<CExhibit::SName>::iterator CExhibit::FindExactly(const std::string& name)
{
    return std::find_if(m_names.begin(), m_names.end(),
                        [&](const SName& entry) { return entry.szName == name; });
}

bool CExhibit::DeleteName(const std::string& name)
{
    auto entry = FindExactly(name);
    if (entry == m_names.end()) {
        Log("Can't delete exhibit name '%s' - not in list", name.c_str());
        return false;
    }
    bool wasPrimary = entry->bPrimary;
    auto next = m_names.erase(entry);
    // When the erased entry was primary, the entry that followed it takes over; when it was the
    // last entry, no entry is made primary.
    if (wasPrimary && next != m_names.end()) {
        next->bPrimary = true;
        Log("Deleted primary name '%s'", name.c_str());
    } else {
        Log("Deleted alternate name '%s'", name.c_str());
    }
    return true;
}

bool CExhibit::RenameName(const std::string& oldName, const std::string& newName)
{
    auto entry = FindExactly(oldName);
    if (entry == m_names.end()) {
        Log("Failed to update exhibit name from '%s' to '%s'", oldName.c_str(), newName.c_str());
        return false;
    }
    entry->szName = newName;
    Log("Updated exhibit name from '%s' to '%s'", oldName.c_str(), newName.c_str());
    return true;
}

bool CExhibit::HasName(const std::string& name) const
{
    return std::any_of(m_names.begin(), m_names.end(),
                       [&](const SName& entry) { return EqualsIgnoringCase(entry.szName, name); });
}

bool CExhibit::HasAlternateName(const std::string& name) const
{
    return std::any_of(m_names.begin(), m_names.end(), [&](const SName& entry) {
        return !entry.bPrimary && EqualsIgnoringCase(entry.szName, name);
    });
}

bool CExhibit::SetNameExpanded(const std::string& name, bool expanded)
{
    const char* state = expanded ? "expanded" : "collapsed";
    auto entry = FindExactly(name);
    if (entry == m_names.end()) {
        Log("Failed to record name '%s' as %s", name.c_str(), state);
        return false;
    }
    entry->bExpanded = expanded;
    Log("Successfully recorded name '%s' as %s", name.c_str(), state);
    return true;
}

bool CExhibit::IsNameExpanded(const std::string& name)
{
    auto entry = FindExactly(name);
    if (entry == m_names.end()) {
        Log("Name '%s' was not found", name.c_str());
        return false;
    }
    return entry->bExpanded;
}

void CExhibit::GetHitsForName(const std::string& name, std::vector<CExhibitHit>& hits) const
{
    hits.clear();
    // A hit keeps at most 255 characters of its name, so a longer name is compared by that much.
    std::string key = name.substr(0, sizeof(CExhibitHit::pat) - 1);
    for (const CExhibitHit& hit : m_hits) {
        // Hit patterns are stored lower case, hence the case-insensitive compare against the
        // caller's name.
        if (EqualsIgnoringCase(FixedText(hit.pat), key)) {
            hits.push_back(hit);
        }
    }
}
