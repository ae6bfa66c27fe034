/*
 * Declares the exhibit record kept by the exhibit list and filled by the matcher. Names live in
 * one vector of entries, each flagged primary or alternate and expanded or collapsed, with at most
 * one of them primary under AddName's and DeleteName's rules; GetNameList and the alternate cursor
 * both read that vector. File details are filled by RefreshFileInfo, and the matcher appends hits
 * through AddHit after ClearHits empties them.
 */
#pragma once

#include "exhibits/CExhibitHit.h"

#include <cstdint>
#include <string>
#include <vector>

class ILogger;

// One exhibit document: its file, its primary and alternate names, alias and the hits the matcher found.
class CExhibit {
public:
    CExhibit(ILogger* logger, std::int32_t id, const std::string& directory, const std::string& fileName);

    std::int32_t GetId() const { return m_iId; }
    const std::string& GetDirectory() const { return m_szDirectory; }
    const std::string& GetFileName() const { return m_szFileName; }
    const std::string& GetAlias() const { return m_szAlias; }
    void SetAlias(const std::string& alias);
    bool IsScanned() const { return m_bScanned; }
    void SetScanned(bool scanned) { m_bScanned = scanned; }
    std::int32_t GetFileSize() const { return m_iFileSize; }
    const std::string& GetFileTime() const { return m_szFileTime; }
    const std::string& GetPackageName() const { return m_szPackageName; }
    void SetPackageName(const std::string& name) { m_szPackageName = name; }
    int GetNameCount() const { return static_cast<int>(m_names.size()); }
    int GetHitCount() const { return static_cast<int>(m_hits.size()); }
    const std::vector<CExhibitHit>& GetHits() const { return m_hits; }
    bool IsAlternatesExpanded() const { return m_bAlternatesExpanded; }
    void SetAlternatesExpanded(bool expanded) { m_bAlternatesExpanded = expanded; }

    std::string GetFullPath() const;
    void SetPath(const std::string& fullPath);
    bool IsReadable() const;
    bool RefreshFileInfo();

    std::string GetPrimaryName() const;
    std::string GetFirstAlternateName();
    std::string GetNextAlternateName();
    const std::vector<std::string>& GetNameList();

    bool AddName(const std::string& name);
    bool DeleteName(const std::string& name);
    bool RenameName(const std::string& oldName, const std::string& newName);
    bool HasName(const std::string& name) const;
    bool HasAlternateName(const std::string& name) const;
    bool SetNameExpanded(const std::string& name, bool expanded);
    // Not const because it shares the non-const exact lookup.
    bool IsNameExpanded(const std::string& name);

    void AddHit(const CExhibitHit& hit) { m_hits.push_back(hit); }
    void ClearHits() { m_hits.clear(); }
    void GetHitsForName(const std::string& name, std::vector<CExhibitHit>& hits) const;

private:
    struct SName {
        std::string szName;
        bool bExpanded = false;
        bool bPrimary = false;
    };

    std::vector<SName>::iterator FindExactly(const std::string& name);
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    bool m_bAlternatesExpanded = false;
    std::string m_szDirectory;
    std::string m_szFileName;
    std::vector<SName> m_names;
    // Backing store for the reference GetNameList returns; its contents change on the next
    // GetNameList call.
    std::vector<std::string> m_nameList;
    // Index into m_names of the next entry GetNextAlternateName examines.
    std::size_t m_iAlternateCursor = 0;
    std::string m_szPackageName;
    // Empty when the file could not be examined.
    std::string m_szFileTime;
    std::string m_szAlias;
    bool m_bScanned = false;
    // Set at construction and never changed by this class; the list's lookups and moves key on it.
    std::int32_t m_iId = 0;
    // Clamped to INT32_MAX; zero when the file could not be examined.
    std::int32_t m_iFileSize = 0;
    std::vector<CExhibitHit> m_hits;
    ILogger* m_pLogger = nullptr;
};
