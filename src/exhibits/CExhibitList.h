/*
 * Declares the concrete exhibit list: the writers' interface plus the editing operations the user
 * interface needs, all keyed by exhibit identifier. Exhibits are kept in one vector in the user's
 * order, and a single cursor serves Reset and GetNext.
 */
#pragma once

#include "exhibits/CExhibitListIntf.h"

#include <cstdint>
#include <string>
#include <vector>

class ILogger;

// The user's exhibits in the user's order. Exhibits are stored by value: a pointer handed out stays valid
// only until the list next changes, so callers keep identifiers.
class CExhibitList : public CExhibitListIntf {
public:
    explicit CExhibitList(ILogger* logger);

    int GetCount() const override { return static_cast<int>(m_exhibits.size()); }
    void Reset() override { m_iCursor = 0; }
    CExhibit* GetNext() override;
    CExhibit* FindEarlierSameFile(const CExhibit& exhibit) override;
    bool FindOtherByPath(const std::string& path, const CExhibit* skip, CExhibit*& found) override;
    bool IsNameUsedByOther(const std::string& name, const CExhibit* skip) const override;
    CExhibit* AddExhibit(const std::string& directory, const std::string& fileName,
                         const std::vector<std::string>& names, const std::string& alias,
                         bool scanned) override;

    const std::vector<CExhibit>& GetExhibits() const { return m_exhibits; }
    // Null when no exhibit has the identifier.
    CExhibit* FindById(std::int32_t id);
    // True when a appears before b, and also when a equals b or only a is present.
    bool IsBefore(std::int32_t a, std::int32_t b) const;
    void MoveExhibitBefore(std::int32_t moved, std::int32_t target);
    void MoveExhibitAfter(std::int32_t moved, std::int32_t target);
    void MoveToTop(std::int32_t id);
    void MoveToBottom(std::int32_t id);
    bool RemoveExhibit(std::int32_t id);
    void SortByPrimaryName();
    void Clear();
    // Splits the path and adds one exhibit with primaryName as its only name.
    CExhibit* AddExhibitFile(const std::string& fullPath, const std::string& primaryName, bool scanned);
    // Matches folder and file name separately, ignoring case.
    CExhibit* FindByFilePath(const std::string& fullPath);
    int CountWithoutFile() const;

private:
    std::vector<CExhibit>::iterator Find(std::int32_t id);
    void MoveExhibit(std::int32_t moved, std::int32_t target, bool after);
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    std::vector<CExhibit> m_exhibits;
    // Index of the exhibit GetNext hands out next; past the end GetNext returns null.
    std::size_t m_iCursor = 0;
    ILogger* m_pLogger = nullptr;
};

// The next identifier of the process-wide exhibit counter (1, 2, ...; never reset).
std::int32_t TakeNextExhibitId();
