/*
 * Tests the exhibit editor, which checks and applies changes to one exhibit's primary name,
 * alternate names and file path. The fixture writes three small files and a folder into its temp
 * directory and adds two exhibits to a list. Each check builds a fresh editor for the first
 * exhibit by its id, so accepted changes stay in the list from case to case. Refused changes come
 * back as a result code together with the warning text shown to the user.
 */
#include "workspace/CExhibitEditor.h"

#include "control/ServicesFixture.h"
#include "exhibits/CExhibitList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using testing::ElementsAre;

namespace {

// Two exhibits: "Exhibit 1" (also "Plaintiff 1" and "Plaintiff 1a") on a.pdf, "Exhibit 2" (also "P-2") on
// b.pdf; the editor works on the first.
class ExhibitEditorTest : public kaptest::ServicesTest {
protected:
    void SetUp() override
    {
        // The app has to be started first, because every editor is given its logger.
        StartApp();
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
            // c.pdf belongs to no exhibit, so it serves as a free, readable path in the path
            // cases.
            kaptest::WriteFile(m_dir / name, "%PDF");
        }
        std::filesystem::create_directory(m_dir / "folder");
        // Only the id is kept. The editor finds the exhibit by that id, so after RemoveExhibit it
        // reports GONE instead of touching a stale object.
        first = list.AddExhibit(m_dir.Path().string(), "a.pdf", {"Exhibit 1", "Plaintiff 1", "Plaintiff 1a"},
                                "", false)
                    ->GetId();
        list.AddExhibit(m_dir.Path().string(), "b.pdf", {"Exhibit 2", "P-2"}, "", false);
    }

    std::vector<std::string> Names() { return list.FindById(first)->GetNameList(); }

    CExhibitList list{nullptr};
    std::int32_t first = 0;
    // The last argument is the log category, which PathCheckLogsEachStep filters on.
    CExhibitEditor Editor() { return CExhibitEditor(list, first, m_app->GetLogger(), "CEditExhibitDlg"); }
};

// Names are compared regardless of case: "exhibit 2" and "p-2" collide with the other exhibit's
// "Exhibit 2" and "P-2". Cases run in order on the same list, so "EXHIBIT 1" is first accepted as
// this exhibit's own name and then replaced by "Exhibit 1-A". The alternates stay as they were.
TEST_F(ExhibitEditorTest, PrimaryNameBelongsToNoOtherExhibitAndIsNoAlternateOfThisOne)
{
    const struct {
        const char* name;
        ENameChange result;
        const char* warning;
    } cases[] = {
        {"", ENameChange::EMPTY, "Please enter the Primary Name for the exhibit"},
        {"exhibit 2", ENameChange::TAKEN_BY_OTHER,
         "The primary name 'exhibit 2' is already allocated to another exhibit."},
        {"p-2", ENameChange::TAKEN_BY_OTHER,
         "The primary name 'p-2' is already allocated to another exhibit."},
        {"PLAINTIFF 1", ENameChange::ALTERNATE_OF_THIS,
         "This exhibit already has 'PLAINTIFF 1' as an alternate name."},
        {"EXHIBIT 1", ENameChange::DONE, ""},
        {"Exhibit 1-A", ENameChange::DONE, ""},
    };
    for (const auto& each : cases) {
        SNameChange change = Editor().SetPrimaryName(each.name);
        EXPECT_EQ(change.eResult, each.result) << each.name;
        EXPECT_EQ(change.szWarning, each.warning);
    }
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1-A", "Plaintiff 1", "Plaintiff 1a"));
}

// Adding and renaming are refused for the same reasons, with different wording. Renaming
// "Plaintiff 1" to "PLAINTIFF 1" is accepted because only its own case changes. "PLAINTIFF 1A" is
// refused because it matches the alternate "Plaintiff 1a". New alternates are appended after the
// existing ones.
TEST_F(ExhibitEditorTest, AlternateNamesAreAddedAndRenamedByTheSameRules)
{
    const struct {
        const char* old;  // "" adds
        const char* name;
        ENameChange result;
        const char* warning;
    } cases[] = {
        {"", "exhibit 1", ENameChange::PRIMARY_OF_THIS,
         "The Alternate Name 'exhibit 1' is already assigned as the Primary Name."},
        {"", "EXHIBIT 2", ENameChange::TAKEN_BY_OTHER,
         "The exhibit name 'EXHIBIT 2' is already associated with another exhibit."},
        {"", "plaintiff 1", ENameChange::ALTERNATE_OF_THIS,
         "This exhibit already has 'plaintiff 1' as an alternate name."},
        {"", "", ENameChange::EMPTY, "Please enter at least one new name before clicking 'Add'"},
        {"", "Defense A", ENameChange::DONE, ""},
        {"Plaintiff 1", "Exhibit 1", ENameChange::PRIMARY_OF_THIS,
         "The Alternate Name 'Exhibit 1' is already assigned as the Primary Name."},
        {"Plaintiff 1", "p-2", ENameChange::TAKEN_BY_OTHER,
         "The exhibit name 'p-2' is already associated with another exhibit."},
        {"Plaintiff 1", "PLAINTIFF 1A", ENameChange::ALTERNATE_OF_THIS,
         "This exhibit already has 'PLAINTIFF 1A' as an alternate name."},
        {"Plaintiff 1", "", ENameChange::EMPTY,
         "The alternate name 'Plaintiff 1' cannot be renamed to nothing; use 'Remove' to delete it."},
        {"Plaintiff 1", "PLAINTIFF 1", ENameChange::DONE, ""},
        {"Plaintiff 1a", "Pl. 1a", ENameChange::DONE, ""},
    };
    for (const auto& each : cases) {
        CExhibitEditor editor = Editor();
        // An empty `old` selects AddAlternateName, and anything else renames that alternate.
        SNameChange change =
            *each.old ? editor.RenameAlternateName(each.old, each.name) : editor.AddAlternateName(each.name);
        EXPECT_EQ(change.eResult, each.result) << each.old << " -> " << each.name;
        EXPECT_EQ(change.szWarning, each.warning);
    }
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1", "PLAINTIFF 1", "Pl. 1a", "Defense A"));
    // Removal answers true only for an existing alternate name. The primary name cannot be removed
    // this way, and the name list shrinks by one entry.
    EXPECT_TRUE(Editor().RemoveAlternateName("Pl. 1a"));
    EXPECT_FALSE(Editor().RemoveAlternateName("Exhibit 1")) << "the primary name is no alternate name";
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1", "PLAINTIFF 1", "Defense A"));
}

// "" and "a.p" (three characters) are too short to be checked further. The exhibit's own a.pdf is
// acceptable, while b.pdf is refused as another exhibit's file. Each result also carries the last
// path component as the file name.
TEST_F(ExhibitEditorTest, PathMustNameAReadableFileOfNoOtherExhibit)
{
    const struct {
        std::string path;
        EPathCheck result;
        const char* fileName;
    } cases[] = {
        {"", EPathCheck::TOO_SHORT, ""},
        {"a.p", EPathCheck::TOO_SHORT, "a.p"},
        {m_dir / "missing.pdf", EPathCheck::NOT_READABLE, "missing.pdf"},
        {m_dir / "folder", EPathCheck::DIRECTORY, "folder"},
        {m_dir / "b.pdf", EPathCheck::DUPLICATE, "b.pdf"},
        {m_dir / "a.pdf", EPathCheck::ACCEPTABLE, "a.pdf"},
        {m_dir / "c.pdf", EPathCheck::ACCEPTABLE, "c.pdf"},
    };
    for (const auto& each : cases) {
        SPathCheck check = Editor().CheckPath(each.path);
        EXPECT_EQ(check.eResult, each.result) << each.path;
        EXPECT_EQ(check.szFileName, each.fileName);
    }
    // The notice names the exhibit that already holds the path by its primary name.
    EXPECT_EQ(
        Editor().CheckPath(m_dir / "b.pdf").szNotice,
        "The exhibit file path you entered is already associated with another exhibit 'Exhibit 2'.\n\nYou will need to either:\n\t- enter a different exhibit file path for this exhibit,\n\t- or add an Alternate name to the other exhibit 'Exhibit 2'.\n");
}

// Each check logs its steps in order and stops at the first that decides the result: b.pdf stops
// at "duplicate" and the folder stops at "is a dir".
TEST_F(ExhibitEditorTest, PathCheckLogsEachStep)
{
    Editor().CheckPath(m_dir / "b.pdf");
    Editor().CheckPath(m_dir / "folder");
    std::string b = m_dir / "b.pdf";
    std::string folder = m_dir / "folder";
    EXPECT_THAT(LogMessages("CEditExhibitDlg"),
                ElementsAre("path (" + b + ") is long enough", "path is readable", "path is not a dir",
                            "path is a duplicate", "path (" + folder + ") is long enough", "path is readable",
                            "path is a dir"));
}

// Once the exhibit has left the list, name changes answer GONE and removal fails. The path check
// still accepts a.pdf, since no listed exhibit holds it anymore.
TEST_F(ExhibitEditorTest, AnExhibitThatLeftTheListIsNotChanged)
{
    list.RemoveExhibit(first);
    EXPECT_EQ(Editor().SetPrimaryName("Exhibit 9").eResult, ENameChange::GONE);
    EXPECT_EQ(Editor().AddAlternateName("Exhibit 9").eResult, ENameChange::GONE);
    EXPECT_FALSE(Editor().RemoveAlternateName("Plaintiff 1"));
    EXPECT_EQ(Editor().CheckPath(m_dir / "a.pdf").eResult, EPathCheck::ACCEPTABLE);
}

}  // namespace
