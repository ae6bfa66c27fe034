#pragma once

#include <cstdint>
#include <string>

class CExhibit;
class CExhibitList;
class ILogger;

// What became of a change to an exhibit's names; a refused change carries the warning to show.
enum class ENameChange {
    DONE,
    EMPTY,              // no name was given
    TAKEN_BY_OTHER,     // another exhibit has the name
    ALTERNATE_OF_THIS,  // the exhibit has it as an alternate name already
    PRIMARY_OF_THIS,    // the exhibit has it as its primary name
    GONE,               // the exhibit has left the list
};

struct SNameChange {
    ENameChange eResult = ENameChange::DONE;
    std::string szWarning;
    bool Done() const { return eResult == ENameChange::DONE; }
};

// What a path typed for an exhibit's file is; a duplicate carries the notice to show.
enum class EPathCheck { ACCEPTABLE, TOO_SHORT, NOT_READABLE, DIRECTORY, DUPLICATE };

struct SPathCheck {
    EPathCheck eResult = EPathCheck::ACCEPTABLE;
    std::string szFileName;  // the file name and extension of the path
    std::string szNotice;
};

// The rules for one exhibit's names and file, without a window: a name belongs to one exhibit only
// (ignoring case), a primary name is never also an alternate name, and a file belongs to one exhibit
// only. The exhibit is held by its identifier, since pointers into the list do not outlive its changes.
// Logs under the source of the window that uses it.
class CExhibitEditor {
public:
    CExhibitEditor(CExhibitList& list, std::int32_t exhibitId, ILogger* logger, const char* logSource);

    CExhibit* Exhibit() const;  // null once the exhibit has left the list

    // Each takes the name without surrounding white space.
    SNameChange SetPrimaryName(const std::string& name);
    SNameChange AddAlternateName(const std::string& name);
    SNameChange RenameAlternateName(const std::string& oldName, const std::string& newName);
    bool RemoveAlternateName(const std::string& name);

    // An acceptable path has at least 4 characters, names a readable file that is no folder, and no
    // other exhibit has that file.
    SPathCheck CheckPath(const std::string& path) const;

private:
    SNameChange CheckAlternateName(const CExhibit& exhibit, const std::string& name) const;
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    CExhibitList& m_list;
    std::int32_t m_iExhibitId;
    ILogger* m_pLogger;
    const char* m_szLogSource;
};
