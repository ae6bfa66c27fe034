/*
 * Implements the ordered exhibit list: exhibits are held by value in a vector, found by their
 * identifiers, moved by erasing a copy and reinserting it, and sorted by primary name. Identifiers
 * come from one atomic counter shared by every list in the process. Iteration through Reset and
 * GetNext uses a cursor that only Reset and Clear set back, while file and name lookups compare
 * paths and names ignoring case.
 */
#include "exhibits/CExhibitList.h"

#include "exhibits/CompareNatural.h"
#include "exhibits/ExhibitText.h"

#include <algorithm>
#include <atomic>

using namespace exhibit_text;

namespace {
std::atomic<std::int32_t> g_nextExhibitId{1};

bool SameFile(const CExhibit& a, const CExhibit& b)
{
    return EqualsIgnoringCase(a.GetFileName(), b.GetFileName()) &&
           EqualsIgnoringCase(a.GetDirectory(), b.GetDirectory());
}
}  // namespace

std::int32_t TakeNextExhibitId()
{
    // fetch_add returns the value before the increment, so the first identifier handed out is 1.
    return g_nextExhibitId.fetch_add(1);
}

CExhibitList::CExhibitList(ILogger* logger) : m_pLogger(logger) {}

void CExhibitList::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogV(m_pLogger, "CExhibitList", format, args);
    va_end(args);
}

CExhibit* CExhibitList::GetNext()
{
    return m_iCursor < m_exhibits.size() ? &m_exhibits[m_iCursor++] : nullptr;
}

// The lookups below walk the list by index and leave the caller's Reset/GetNext cursor alone.
CExhibit* CExhibitList::FindEarlierSameFile(const CExhibit& exhibit)
{
    // The walk stops at the exhibit itself, so only entries ahead of it count; an exhibit not in
    // the list is compared with every entry.
    for (CExhibit& earlier : m_exhibits) {
        if (earlier.GetId() == exhibit.GetId()) {
            break;
        }
        if (SameFile(earlier, exhibit)) {
            return &earlier;
        }
    }
    return nullptr;
}

bool CExhibitList::FindOtherByPath(const std::string& path, const CExhibit* skip, CExhibit*& found)
{
    found = nullptr;
    for (CExhibit& exhibit : m_exhibits) {
        // A null skip compares every exhibit; otherwise the one with skip's identifier is passed
        // over.
        if ((!skip || exhibit.GetId() != skip->GetId()) && EqualsIgnoringCase(exhibit.GetFullPath(), path)) {
            found = &exhibit;
            return true;
        }
    }
    return false;
}

bool CExhibitList::IsNameUsedByOther(const std::string& name, const CExhibit* skip) const
{
    return std::any_of(m_exhibits.begin(), m_exhibits.end(), [&](const CExhibit& exhibit) {
        return (!skip || exhibit.GetId() != skip->GetId()) && exhibit.HasName(name);
    });
}

CExhibit* CExhibitList::AddExhibit(const std::string& directory, const std::string& fileName,
                                   const std::vector<std::string>& names, const std::string& alias,
                                   bool scanned)
{
    CExhibit exhibit(m_pLogger, TakeNextExhibitId(), directory, fileName);
    // With no names given, the file name, already trimmed by the constructor, becomes the primary
    // name; blank or repeated names are dropped by AddName.
    if (names.empty()) {
        exhibit.AddName(exhibit.GetFileName());
    }
    for (const std::string& name : names) {
        exhibit.AddName(name);
    }
    exhibit.RefreshFileInfo();
    exhibit.SetAlias(alias);
    exhibit.SetScanned(scanned);
    // The exhibit is copied into the vector, and push_back may reallocate, which moves every
    // exhibit held.
    m_exhibits.push_back(exhibit);
    return &m_exhibits.back();
}

std::vector<CExhibit>::iterator CExhibitList::Find(std::int32_t id)
{
    return std::find_if(m_exhibits.begin(), m_exhibits.end(),
                        [id](const CExhibit& exhibit) { return exhibit.GetId() == id; });
}

CExhibit* CExhibitList::FindById(std::int32_t id)
{
    auto found = Find(id);
    return found == m_exhibits.end() ? nullptr : &*found;
}

// Whichever identifier appears first decides: true when a comes first, including a equal to b or b
// absent, false when b comes first or neither is present.
bool CExhibitList::IsBefore(std::int32_t a, std::int32_t b) const
{
    for (const CExhibit& exhibit : m_exhibits) {
        if (exhibit.GetId() == a) {
            return true;
        }
        if (exhibit.GetId() == b) {
            return false;
        }
    }
    return false;
}

void CExhibitList::MoveExhibit(std::int32_t moved, std::int32_t target, bool after)
{
    Log(after ? "MoveExhibitAfter" : "MoveExhibitBefore");
    auto found = Find(moved);
    if (found == m_exhibits.end()) {
        Log("Failed to move exhibit");
        return;
    }
    Log("Found exhibit '%s' in list", found->GetFileName().c_str());
    // A copy is taken and the original erased before the target is looked up, so the target
    // iterator is still valid for the insert.
    CExhibit copy = *found;
    m_exhibits.erase(found);
    auto place = Find(target);
    // A target not in the list, including the moved exhibit itself, sends the copy to the end.
    if (place == m_exhibits.end()) {
        m_exhibits.push_back(copy);
        return;
    }
    Log("Found exhibit '%s' in list", place->GetFileName().c_str());
    m_exhibits.insert(after ? place + 1 : place, copy);
}

void CExhibitList::MoveExhibitBefore(std::int32_t moved, std::int32_t target)
{
    MoveExhibit(moved, target, false);
}

void CExhibitList::MoveExhibitAfter(std::int32_t moved, std::int32_t target)
{
    MoveExhibit(moved, target, true);
}

void CExhibitList::MoveToTop(std::int32_t id)
{
    if (!m_exhibits.empty() && m_exhibits.front().GetId() != id) {
        MoveExhibitBefore(id, m_exhibits.front().GetId());
    }
}

void CExhibitList::MoveToBottom(std::int32_t id)
{
    // With the exhibit already last, MoveExhibitAfter targets the exhibit itself, which puts it at
    // the end again.
    if (m_exhibits.size() > 1) {
        MoveExhibitAfter(id, m_exhibits.back().GetId());
    }
}

bool CExhibitList::RemoveExhibit(std::int32_t id)
{
    Log("Remove exhibit with ID %d from list of exhibits", id);
    auto found = Find(id);
    if (found != m_exhibits.end()) {
        m_exhibits.erase(found);
    }
    // Reports true even when no exhibit had the identifier.
    return true;
}

// A stable selection sort: of equal names the earlier one is taken first.
void CExhibitList::SortByPrimaryName()
{
    std::vector<CExhibit> sorted;
    sorted.reserve(m_exhibits.size());
    while (!m_exhibits.empty()) {
        auto candidate = m_exhibits.begin();
        for (auto later = candidate + 1; later != m_exhibits.end(); ++later) {
            // CompareNatural above zero means the candidate sorts after the later one, so the
            // later one becomes the candidate.
            if (CompareNatural(candidate->GetPrimaryName(), later->GetPrimaryName()) > 0) {
                candidate = later;
            }
        }
        sorted.push_back(*candidate);
        Log("Sorted exhibits item %d has primary name '%s'", static_cast<int>(sorted.size()),
            candidate->GetPrimaryName().c_str());
        m_exhibits.erase(candidate);
    }
    m_exhibits = std::move(sorted);
}

void CExhibitList::Clear()
{
    m_exhibits.clear();
    // The iteration cursor goes back to zero with the list; other removals leave it where it was.
    m_iCursor = 0;
}

CExhibit* CExhibitList::AddExhibitFile(const std::string& fullPath, const std::string& primaryName,
                                       bool scanned)
{
    SPathParts parts = SplitPath(fullPath);
    // The given name is the only name, so an empty primaryName leaves the exhibit without names,
    // unlike AddExhibit's empty-list case.
    return AddExhibit(parts.szFolder, parts.szFileName, {primaryName}, "", scanned);
}

CExhibit* CExhibitList::FindByFilePath(const std::string& fullPath)
{
    SPathParts parts = SplitPath(fullPath);
    for (CExhibit& exhibit : m_exhibits) {
        if (EqualsIgnoringCase(exhibit.GetFileName(), parts.szFileName) &&
            EqualsIgnoringCase(exhibit.GetDirectory(), parts.szFolder)) {
            return &exhibit;
        }
    }
    return nullptr;
}

int CExhibitList::CountWithoutFile() const
{
    return static_cast<int>(std::count_if(m_exhibits.begin(), m_exhibits.end(), [](const CExhibit& exhibit) {
        return exhibit.GetDirectory().empty() || exhibit.GetFileName().empty();
    }));
}
