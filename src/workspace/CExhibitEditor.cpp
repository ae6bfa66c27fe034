/*
 * Applies and checks changes to one exhibit's names and file path, looking the exhibit up in the
 * list anew on each call so that a removed exhibit yields GONE and not a stale pointer. Name
 * changes run their checks in a fixed order and return the first refusal with a warning for the
 * user, changing the exhibit only when all checks pass. CheckPath only reads the file system and
 * the list, reporting the first test that fails.
 */
#include "workspace/CExhibitEditor.h"

#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace exhibit_text;

namespace {

// Builds a refused result; GONE carries an empty warning.
SNameChange Refused(ENameChange result, std::string warning)
{
    return {result, std::move(warning)};
}

bool IsDirectory(const std::string& path)
{
    struct stat info = {};
    // False both when stat fails and when the path is no folder, so a missing path counts as no
    // directory.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

CExhibitEditor::CExhibitEditor(CExhibitList& list, std::int32_t exhibitId, ILogger* logger,
                               const char* logSource)
    : m_list(list), m_iExhibitId(exhibitId), m_pLogger(logger), m_szLogSource(logSource)
{
}

void CExhibitEditor::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    LogV(m_pLogger, m_szLogSource, format, args);
    va_end(args);
}

CExhibit* CExhibitEditor::Exhibit() const
{
    // Searched on each call, so a removed exhibit gives null.
    return m_list.FindById(m_iExhibitId);
}

SNameChange CExhibitEditor::SetPrimaryName(const std::string& name)
{
    CExhibit* exhibit = Exhibit();
    if (!exhibit) {
        return Refused(ENameChange::GONE, "");
    }
    if (name.empty()) {
        return Refused(ENameChange::EMPTY, "Please enter the Primary Name for the exhibit");
    }
    Log("The edit control contains the primary name '%s'", name.c_str());
    if (m_list.IsNameUsedByOther(name, exhibit)) {
        return Refused(
            ENameChange::TAKEN_BY_OTHER,
            Format("The primary name '%s' is already allocated to another exhibit.", name.c_str()));
    }
    if (exhibit->HasAlternateName(name)) {
        return Refused(ENameChange::ALTERNATE_OF_THIS,
                       Format("This exhibit already has '%s' as an alternate name.", name.c_str()));
    }
    // An exhibit with no primary name yet gets the name added; an unchanged name leaves the
    // exhibit as it is and still reports DONE.
    std::string primary = exhibit->GetPrimaryName();
    if (primary.empty()) {
        exhibit->AddName(name);
    } else if (primary != name) {
        exhibit->RenameName(primary, name);
    }
    return {};
}

SNameChange CExhibitEditor::CheckAlternateName(const CExhibit& exhibit, const std::string& name) const
{
    // The primary name is compared ignoring case, so 'exh 1' is refused as an alternate of an
    // exhibit whose primary is 'EXH 1'.
    if (EqualsIgnoringCase(name, exhibit.GetPrimaryName())) {
        return Refused(
            ENameChange::PRIMARY_OF_THIS,
            Format("The Alternate Name '%s' is already assigned as the Primary Name.", name.c_str()));
    }
    if (m_list.IsNameUsedByOther(name, &exhibit)) {
        return Refused(
            ENameChange::TAKEN_BY_OTHER,
            Format("The exhibit name '%s' is already associated with another exhibit.", name.c_str()));
    }
    return {};
}

SNameChange CExhibitEditor::AddAlternateName(const std::string& name)
{
    CExhibit* exhibit = Exhibit();
    if (!exhibit) {
        return Refused(ENameChange::GONE, "");
    }
    if (name.empty()) {
        return Refused(ENameChange::EMPTY, "Please enter at least one new name before clicking 'Add'");
    }
    SNameChange checked = CheckAlternateName(*exhibit, name);
    // AddName failing after the checks passed is reported as the name already being an alternate
    // of this exhibit.
    if (checked.Done() && !exhibit->AddName(name)) {
        return Refused(ENameChange::ALTERNATE_OF_THIS,
                       Format("This exhibit already has '%s' as an alternate name.", name.c_str()));
    }
    return checked;
}

SNameChange CExhibitEditor::RenameAlternateName(const std::string& oldName, const std::string& newName)
{
    CExhibit* exhibit = Exhibit();
    if (!exhibit) {
        return Refused(ENameChange::GONE, "");
    }
    if (newName.empty()) {
        return Refused(
            ENameChange::EMPTY,
            Format("The alternate name '%s' cannot be renamed to nothing; use 'Remove' to delete it.",
                   oldName.c_str()));
    }
    SNameChange checked = CheckAlternateName(*exhibit, newName);
    // An identical old and new name passes the checks and returns DONE without touching the
    // exhibit.
    if (!checked.Done() || oldName == newName) {
        return checked;
    }
    // A rename that changes only letter case skips this test, so 'exh 1' can become 'Exh 1'.
    if (!EqualsIgnoringCase(oldName, newName) && exhibit->HasAlternateName(newName)) {
        return Refused(ENameChange::ALTERNATE_OF_THIS,
                       Format("This exhibit already has '%s' as an alternate name.", newName.c_str()));
    }
    exhibit->RenameName(oldName, newName);
    return checked;
}

bool CExhibitEditor::RemoveAlternateName(const std::string& name)
{
    CExhibit* exhibit = Exhibit();
    // Only an existing alternate of a listed exhibit can be removed; past that, DeleteName's
    // result is returned.
    if (!exhibit || !exhibit->HasAlternateName(name)) {
        return false;
    }
    Log("Need to delete name '%s'", name.c_str());
    return exhibit->DeleteName(name);
}

SPathCheck CExhibitEditor::CheckPath(const std::string& path) const
{
    SPathCheck check;
    // The file name is filled in whatever the outcome, so the caller can show it.
    check.szFileName = SplitPath(path).szFileName;
    // Example: 'a.b' has 3 characters and is TOO_SHORT before the file system is touched.
    if (path.size() < 4) {
        Log("path (%s) is too short", path.c_str());
        check.eResult = EPathCheck::TOO_SHORT;
        return check;
    }
    Log("path (%s) is long enough", path.c_str());
    // access with R_OK tests read permission for the process's real user; a missing file fails
    // here too.
    bool readable = access(path.c_str(), R_OK) == 0;
    Log(readable ? "path is readable" : "path is not readable");
    if (!readable) {
        check.eResult = EPathCheck::NOT_READABLE;
        return check;
    }
    bool directory = IsDirectory(path);
    Log(directory ? "path is a dir" : "path is not a dir");
    if (directory) {
        check.eResult = EPathCheck::DIRECTORY;
        return check;
    }
    CExhibit* other = nullptr;
    // This exhibit is passed so that its own path does not count as a duplicate; other receives
    // the exhibit that holds the file.
    bool duplicate = m_list.FindOtherByPath(path, Exhibit(), other);
    Log(duplicate ? "path is a duplicate" : "path is not a duplicate");
    if (duplicate) {
        std::string name = other->GetPrimaryName();
        check.eResult = EPathCheck::DUPLICATE;
        // The notice names the other exhibit's primary name twice, once as the owner of the file
        // and once as where an alternate name could go.
        check.szNotice = Format(
            "The exhibit file path you entered is already associated with another exhibit '%s'.\n\nYou will need to either:\n\t- enter a different exhibit file path for this exhibit,\n\t- or add an Alternate name to the other exhibit '%s'.\n",
            name.c_str(), name.c_str());
    }
    return check;
}
