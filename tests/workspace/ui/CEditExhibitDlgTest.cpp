/*
 * Drives CEditExhibitDlg through the kaptest::DialogTest fixture. SetUp writes three files and a
 * folder into a temp dir and builds a CExhibitList with two exhibits. Each test opens the dialog
 * on the first exhibit, edits widgets by object name, clicks buttons, then reads both the widgets
 * and the list back. Messages the dialog shows are collected by TakeMessages and its log lines
 * checked by Logged, so refusals are asserted without a modal box. The tests cover duplicate
 * names, adding, removing and editing alternate names, path checks, browse, keyboard order, saved
 * geometry, viewing the file and help.
 */
#include "workspace/ui/CEditExhibitDlg.h"

#include "DialogFixture.h"
#include "control/CFileUtils.h"
#include "control/CRegistry.h"
#include "exhibits/CExhibitList.h"

#include <QListWidget>
#include <QSignalSpy>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Two exhibits: "Exhibit 1" (also "Plaintiff 1" and "Plaintiff 2") on a.pdf and "Exhibit 2" (also "P-2")
// on b.pdf; the dialog edits the first.
class EditExhibitDlgTest : public kaptest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // c.pdf belongs to no exhibit and folder is a directory, so the path cases have both a
        // free file and a non-file to try.
        for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
            kaptest::WriteFile(m_dir / name, "%PDF");
        }
        std::filesystem::create_directory(m_dir / "folder");
        // The first exhibit's id is kept because every dialog and Names() look the exhibit up
        // again through the list.
        id = list.AddExhibit(m_dir.Path().string(), "a.pdf", {"Exhibit 1", "Plaintiff 1", "Plaintiff 2"}, "",
                             false)
                 ->GetId();
        list.AddExhibit(m_dir.Path().string(), "b.pdf", {"Exhibit 2", "P-2"}, "", false);
    }

    // showAlias decides whether the alias widget is visible, as the first test checks with both
    // values.
    std::unique_ptr<CEditExhibitDlg> OpenDialog(bool showAlias = false)
    {
        auto dialog =
            std::make_unique<CEditExhibitDlg>(*list.FindById(id), m_app.get(), nullptr, showAlias, list);
        Open(*dialog);
        return dialog;
    }

    // Reads names from the list, primary first, so a test sees what the dialog committed rather
    // than what it displays.
    std::vector<std::string> Names() { return list.FindById(id)->GetNameList(); }

    // The alternate names in the list widget's row order; the primary name is not among them.
    static std::vector<std::string> Listed(QWidget& dialog)
    {
        std::vector<std::string> names;
        auto* list = Find<QListWidget>(dialog, "alternateNames");
        for (int row = 0; row < list->count(); ++row) {
            names.push_back(list->item(row)->text().toStdString());
        }
        return names;
    }

    static bool Enabled(QWidget& dialog, const char* name)
    {
        return Find<QWidget>(dialog, name)->isEnabled();
    }

    CExhibitList list{nullptr};
    std::int32_t id = 0;
};

TEST_F(EditExhibitDlgTest, ShowsTheExhibitAndNamesEveryControl)
{
    // Nothing is selected in the alternate list on opening, so Remove and Edit start disabled
    // while OK and View are enabled.
    auto dialog = OpenDialog(true);
    EXPECT_EQ(dialog->windowTitle(), "Exhibit Properties");
    EXPECT_FALSE(dialog->isModal());
    EXPECT_EQ(Find<QLineEdit>(*dialog, "primaryName")->text(), "Exhibit 1");
    EXPECT_THAT(Listed(*dialog), ElementsAre("Plaintiff 1", "Plaintiff 2"));
    EXPECT_EQ(Find<QLineEdit>(*dialog, "path")->text().toStdString(), m_dir / "a.pdf");
    EXPECT_EQ(Find<QLineEdit>(*dialog, "fileName")->text(), "a.pdf");
    EXPECT_TRUE(Enabled(*dialog, "ok"));
    EXPECT_TRUE(Enabled(*dialog, "view"));
    EXPECT_FALSE(Enabled(*dialog, "remove"));
    EXPECT_FALSE(Enabled(*dialog, "edit"));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "primaryName");
    ExpectNamedAndSmall(*dialog);
    kaptest::SaveScreenshot(*dialog, "edit-exhibit-dialog");

    // A dialog opened without the alias keeps that widget hidden.
    EXPECT_FALSE(Find<QWidget>(*OpenDialog(false), "alias")->isVisible());
}

TEST_F(EditExhibitDlgTest, PrimaryNameOfAnotherExhibitIsRefusedAndTheDialogStays)
{
    auto dialog = OpenDialog();
    QSignalSpy closed(dialog.get(), &CEditExhibitDlg::ExhibitPropertiesClosed);
    // The check against other exhibits ignores case: "p-2" is refused because the second exhibit
    // has "P-2", and the typed text and the list stay as they were.
    Replace(*dialog, "primaryName", "p-2");
    Click(*dialog, "ok");
    EXPECT_THAT(TakeMessages(),
                ElementsAre("The primary name 'p-2' is already allocated to another exhibit."));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(Find<QLineEdit>(*dialog, "primaryName")->text(), "p-2");
    EXPECT_EQ(Names().front(), "Exhibit 1");
    EXPECT_TRUE(Logged("Alert: The primary name 'p-2' is already allocated to another exhibit."));

    // Spaces around the name are trimmed before it is stored, and a valid name closes the dialog
    // with one ExhibitPropertiesClosed.
    Replace(*dialog, "primaryName", "  Exhibit 1A ");
    Click(*dialog, "ok");
    EXPECT_THAT(TakeMessages(), ElementsAre());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1A", "Plaintiff 1", "Plaintiff 2"));
}

TEST_F(EditExhibitDlgTest, AddKeepsNamesApartAndAppliesThePrimaryNameFirst)
{
    auto dialog = OpenDialog();
    // Three refusals in a row: an alternate equal to the primary name in another case, a name of
    // the other exhibit, and Add with newName empty.
    Replace(*dialog, "newName", "EXHIBIT 1");
    Click(*dialog, "add");
    Replace(*dialog, "newName", "exhibit 2");
    Click(*dialog, "add");
    Replace(*dialog, "primaryName", "Exhibit One");
    Click(*dialog, "add");
    EXPECT_THAT(TakeMessages(),
                ElementsAre("The Alternate Name 'EXHIBIT 1' is already assigned as the Primary Name.",
                            "The exhibit name 'exhibit 2' is already associated with another exhibit.",
                            "Please enter at least one new name before clicking 'Add'"));
    // Even the refused Add commits the edited primary name, so "Exhibit One" is in the list.
    EXPECT_EQ(Names().front(), "Exhibit One");

    // The trimmed name is appended after the existing alternates and newName is cleared for the
    // next entry.
    Replace(*dialog, "newName", " Defense A ");
    Click(*dialog, "add");
    EXPECT_THAT(TakeMessages(), ElementsAre());
    EXPECT_THAT(Listed(*dialog), ElementsAre("Plaintiff 1", "Plaintiff 2", "Defense A"));
    EXPECT_THAT(Names(), ElementsAre("Exhibit One", "Plaintiff 1", "Plaintiff 2", "Defense A"));
    EXPECT_TRUE(Find<QLineEdit>(*dialog, "newName")->text().isEmpty());
}

TEST_F(EditExhibitDlgTest, RemoveTakesEverySelectedNameAndLeavesNoneSelected)
{
    auto dialog = OpenDialog();
    auto* names = Find<QListWidget>(*dialog, "alternateNames");
    names->setFocus();
    // Home then Shift+Down selects both alternate names by keyboard, which enables Remove and
    // Edit.
    QTest::keyClick(names, Qt::Key_Home);
    QTest::keyClick(names, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_TRUE(Enabled(*dialog, "remove"));
    EXPECT_TRUE(Enabled(*dialog, "edit"));
    Click(*dialog, "remove");
    EXPECT_THAT(Listed(*dialog), ElementsAre());
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1"));
    EXPECT_FALSE(Enabled(*dialog, "remove"));
    EXPECT_FALSE(Enabled(*dialog, "edit"));
    // Removal logs each name it deletes; the second one is checked here.
    EXPECT_TRUE(Logged("Need to delete name 'Plaintiff 2'"));
}

TEST_F(EditExhibitDlgTest, EditRenamesTheSelectedNameThroughTheEditAlternateDialog)
{
    auto dialog = OpenDialog();
    // Row 1 is "Plaintiff 2". The callback fills the modal edit dialog while it is open, and
    // Return in its line edit accepts it.
    Find<QListWidget>(*dialog, "alternateNames")->item(1)->setSelected(true);
    WhenModalShows([this](QDialog& edit) {
        EXPECT_EQ(edit.windowTitle(), "Edit Alternate Name");
        EXPECT_EQ(Find<QLineEdit>(edit, "alternateName")->text(), "Plaintiff 2");
        kaptest::SaveScreenshot(edit, "edit-alternate-name-dialog");
        Replace(edit, "alternateName", " Plaintiff Two ");
        QTest::keyClick(Find<QLineEdit>(edit, "alternateName"), Qt::Key_Return);
    });
    Click(*dialog, "edit");
    EXPECT_THAT(Listed(*dialog), ElementsAre("Plaintiff 1", "Plaintiff Two"));
    // The renamed value is trimmed and keeps its place in the order.
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1", "Plaintiff 1", "Plaintiff Two"));
    EXPECT_TRUE(Logged("User clicked OK in Edit Alternate Properties dialog"));

    // Renaming to a name of the other exhibit is refused and leaves the names unchanged.
    Find<QListWidget>(*dialog, "alternateNames")->item(0)->setSelected(true);
    WhenModalShows([](QDialog& edit) {
        Replace(edit, "alternateName", "Exhibit 2");
        QTest::keyClick(&edit, Qt::Key_Return);
    });
    Click(*dialog, "edit");
    EXPECT_THAT(TakeMessages(),
                ElementsAre("The exhibit name 'Exhibit 2' is already associated with another exhibit."));
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1", "Plaintiff 1", "Plaintiff Two"));
}

TEST_F(EditExhibitDlgTest, OkIsEnabledOnlyForAReadableFileOfNoOtherExhibit)
{
    auto dialog = OpenDialog();
    // The paths are typed in turn. Empty, a folder, a missing file and the other exhibit's file
    // all disable OK, while fileName shows the last path part even for refused paths.
    const struct {
        std::string path;
        bool acceptable;
        const char* fileName;
    } cases[] = {
        {"", false, ""},
        {m_dir / "folder", false, "folder"},
        {m_dir / "missing.pdf", false, "missing.pdf"},
        {m_dir / "b.pdf", false, "b.pdf"},
        {m_dir / "c.pdf", true, "c.pdf"},
    };
    for (const auto& each : cases) {
        Replace(*dialog, "path", QString::fromStdString(each.path));
        EXPECT_EQ(Enabled(*dialog, "ok"), each.acceptable) << each.path;
        EXPECT_EQ(Find<QLineEdit>(*dialog, "fileName")->text().toStdString(), each.fileName);
    }
    // Only b.pdf triggers a message, and only once over all five paths.
    std::vector<std::string> shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u) << "the duplicate is reported once, when the path is complete";
    EXPECT_EQ(
        shown[0],
        "The exhibit file path you entered is already associated with another exhibit 'Exhibit 2'.\n\nYou will need to either:\n\t- enter a different exhibit file path for this exhibit,\n\t- or add an Alternate name to the other exhibit 'Exhibit 2'.\n");

    // OK stores the last accepted path, c.pdf, in the exhibit.
    Click(*dialog, "ok");
    EXPECT_EQ(list.FindById(id)->GetFullPath(), m_dir / "c.pdf");
}

TEST_F(EditExhibitDlgTest, BrowseTakesTheChosenFile)
{
    auto dialog = OpenDialog();
    // The scripted file dialog returns c.pdf, so Browse fills path and fileName as typing would
    // and enables OK.
    m_dialogs.ScriptChoice({m_dir / "c.pdf"});
    Click(*dialog, "browse");
    EXPECT_EQ(Find<QLineEdit>(*dialog, "path")->text().toStdString(), m_dir / "c.pdf");
    EXPECT_EQ(Find<QLineEdit>(*dialog, "fileName")->text(), "c.pdf");
    EXPECT_TRUE(Enabled(*dialog, "ok"));
}

TEST_F(EditExhibitDlgTest, KeyboardAloneFollowsTheRingAndEnterActsOnTheFocusedControl)
{
    auto dialog = OpenDialog();
    // This is the expected focus order from primaryName to help; Remove, Edit and fileName are not
    // in it at this point.
    EXPECT_THAT(TabRing(*dialog), ElementsAre("primaryName", "newName", "add", "alternateNames", "path",
                                              "browse", "view", "ok", "close", "help"));

    // Return in primaryName moves focus to newName rather than closing, and Return in newName adds
    // the typed name at once.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "newName");
    QTest::keyClicks(QApplication::focusWidget(), "Plaintiff 3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1", "Plaintiff 1", "Plaintiff 2", "Plaintiff 3"));

    Find<QLineEdit>(*dialog, "path")->setFocus();
    // Return in path moves focus to OK, and Return on OK accepts and closes the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "ok");
    QSignalSpy closed(dialog.get(), &CEditExhibitDlg::ExhibitPropertiesClosed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(Logged("User clicked OK in Edit Exhibit Properties dialog"));
}

TEST_F(EditExhibitDlgTest, ReopensWhereItWasClosedAndKeepsChangesOnEscape)
{
    auto dialog = OpenDialog();
    // Geometry is saved on close and restored on the next open. The stored right edge is left plus
    // width: 137 + 520 = 657.
    dialog->move(137, 91);
    dialog->resize(520, 430);
    Replace(*dialog, "newName", "Plaintiff 3");
    Click(*dialog, "add");
    QSignalSpy closed(dialog.get(), &CEditExhibitDlg::ExhibitPropertiesClosed);
    // Escape closes the dialog, yet the name added before stays, because Add already wrote it to
    // the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_THAT(Names(), ElementsAre("Exhibit 1", "Plaintiff 1", "Plaintiff 2", "Plaintiff 3"));

    auto again = OpenDialog();
    EXPECT_EQ(again->pos(), QPoint(137, 91));
    EXPECT_EQ(again->size(), QSize(520, 430));
    EXPECT_TRUE(Logged("Sizing window from settings found in Registry"));
    int right = 0;
    m_app->GetRegistry()->ReadDword("EditExhibitRectRight", right, 0);
    EXPECT_EQ(right, 137 + 520);
}

TEST_F(EditExhibitDlgTest, AStoredRectangleOffTheScreenIsBroughtBack)
{
    CRegistry& registry = *m_app->GetRegistry();
    // A stored rectangle far beyond the test screen; the dialog must still open wholly inside the
    // available geometry.
    for (auto [name, value] : {std::pair{"EditExhibitRectLeft", 5000},
                               {"EditExhibitRectTop", 4000},
                               {"EditExhibitRectRight", 9000},
                               {"EditExhibitRectBottom", 4300}}) {
        registry.WriteDword(name, value);
    }
    auto dialog = OpenDialog();
    QRect screen = dialog->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(QRect(dialog->pos(), dialog->size())))
        << screen.width() << "x" << screen.height();
}

TEST_F(EditExhibitDlgTest, ViewOpensTheExhibitsFileAndSaysWhyItCannot)
{
    // A shell script set as the open command writes its first argument into "opened", so the test
    // can read which path View passed.
    std::string opener = m_dir / "opener";
    kaptest::WriteFile(opener, "#!/bin/sh\necho \"$1\" > '" + (m_dir / "opened") + "'\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    m_app->GetFileUtils()->SetOpenCommand(opener);
    auto dialog = OpenDialog();
    Click(*dialog, "view");
    // QTRY_VERIFY polls until the script has written its file.
    QTRY_VERIFY(std::filesystem::exists(m_dir / "opened"));
    EXPECT_EQ(kaptest::ReadFile(m_dir / "opened"), m_dir / "a.pdf" + "\n");

    // With an open command that does not exist, View shows one message starting "Cannot view
    // exhibit: ".
    m_app->GetFileUtils()->SetOpenCommand(m_dir / "no-such-opener");
    Click(*dialog, "view");
    std::vector<std::string> shown = TakeMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_THAT(shown[0], testing::StartsWith("Cannot view exhibit: "));

    // A scanned exhibit opens with View disabled.
    list.FindById(id)->SetScanned(true);
    EXPECT_FALSE(Enabled(*OpenDialog(), "view")) << "a scanned exhibit has no file to show";
}

TEST_F(EditExhibitDlgTest, HelpOpensTheExhibitTopic)
{
    auto dialog = OpenDialog();
    Click(*dialog, "help");
    // Help asks for help page 100 and nothing else.
    EXPECT_THAT(HelpPagesShown(), ElementsAre(HelpPage(100)));
}

}  // namespace
