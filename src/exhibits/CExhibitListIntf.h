/*
 * Declares the abstract list operations: a resettable walk over the exhibits, lookups for another
 * exhibit with the same file, path or name that can skip one exhibit, and adding a new exhibit.
 */
#pragma once

#include "exhibits/CExhibit.h"

#include <string>
#include <vector>

// The exhibit list as the package and index writers see it.
class CExhibitListIntf {
public:
    virtual ~CExhibitListIntf() = default;

    virtual int GetCount() const = 0;
    virtual void Reset() = 0;
    virtual CExhibit* GetNext() = 0;
    virtual CExhibit* FindEarlierSameFile(const CExhibit& exhibit) = 0;
    virtual bool FindOtherByPath(const std::string& path, const CExhibit* skip, CExhibit*& found) = 0;
    virtual bool IsNameUsedByOther(const std::string& name, const CExhibit* skip) const = 0;
    virtual CExhibit* AddExhibit(const std::string& directory, const std::string& fileName,
                                 const std::vector<std::string>& names, const std::string& alias,
                                 bool scanned) = 0;
};
