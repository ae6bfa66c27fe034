/*
 * Drives the exhibit window through kaptest::ExhibitWndTest. Commands are issued by id, file
 * choices and message answers are scripted through m_dialogs and m_presenter, and long work such
 * as imports and packaging is awaited with WaitForFlow. Results are read back from the tree (Shape
 * lists its rows as indented text), the workspace's exhibit list, the text pane, enabled commands
 * and the log. The tests follow a workspace through import, adding exhibits, toolbar and menu
 * states, reordering and removal, hits in the pane, drag and drop, cancelled imports, broken
 * packages and a package created and opened again.
 */
#include "ExhibitWndFixture.h"
#include "TreeDrag.h"
#include "control/CRegistry.h"
#include "exhibits/CExhibitList.h"
#include "transcript/LIndexEvent.h"
#include "transcript/ui/LIndexTabWnd.h"
#include "transcript/ui/LWordIndexWnd.h"
#include "workspace/ui/CEditExhibitDlg.h"
#include "workspace/ui/CProgressDlg.h"

#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include <gmock/gmock.h>

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

using ExhibitWindowTest = kaptest::ExhibitWndTest;

// Keeps only the text of each shown message, so expectations match on wording alone.
std::vector<std::string> Texts(const std::vector<SShownMessage>& shown)
{
    std::vector<std::string> texts;
    for (const SShownMessage& message : shown) {
        texts.push_back(message.szText);
    }
    return texts;
}

TEST_F(ExhibitWindowTest, ImportShowsTheTranscriptAndOpensItsPropertiesUntilConfirmed)
{
    // TranscriptPath names the folder the chooser starts in; the scripted choice then picks the
    // Jane Roe sample.
    m_app->GetRegistry()->WriteString("TranscriptPath", (m_dir / "in").c_str());
    m_dialogs.ScriptChoice({In("Deposition of Jane Roe.txt")});
    Command(ID_ADD_TRANSCRIPT);
    // Right after the command the import is still running: the window is busy and both import
    // commands stay off until the flow ends.
    EXPECT_TRUE(Window().IsBusy());
    EXPECT_FALSE(Enabled(ID_ADD_TRANSCRIPT));
    EXPECT_FALSE(Enabled(ID_IMPORT_OPTIONS));
    ASSERT_TRUE(WaitForFlow());
    EXPECT_FALSE(Window().ProgressDialog()->isVisible());
    // The sample imports to more than 1000 lines in the text store.
    EXPECT_GT(Pane().GetTextStore()->GetLineCount(), 1000);

    // The properties must be confirmed before anything else is done.
    CTranscriptPropertiesDlg* properties = Window().TranscriptDialog();
    ASSERT_NE(properties, nullptr);
    EXPECT_TRUE(properties->isVisible());
    // The properties dialog after an import has no Cancel, and until it is accepted the
    // transcript, exhibit and package commands stay disabled.
    EXPECT_FALSE(properties->findChild<QWidget*>("cancel")->isVisible());
    for (int command : {ID_ADD_TRANSCRIPT, ID_ADD_EXHIBITS, ID_NEW_KAP, ID_EDIT_KAP}) {
        EXPECT_FALSE(Enabled(command)) << command;
    }
    Replace(*properties, "name", "Jane Roe, 2 May");
    // Accepting applies the edited name to the transcript node and frees the commands; ExhibitPath
    // becomes the folder the transcript came from.
    properties->accept();
    EXPECT_EQ(Window().TranscriptDialog(), nullptr);
    EXPECT_TRUE(Enabled(ID_ADD_EXHIBITS));
    EXPECT_TRUE(Enabled(ID_NEW_KAP));
    EXPECT_THAT(Shape(), ElementsAre("Jane Roe, 2 May"));
    EXPECT_EQ(std::filesystem::path(m_app->GetRegistry()->ReadString("ExhibitPath")), m_dir / "in/");
    // The log must contain at least these lines of the import flow, in any order and among others.
    EXPECT_THAT(
        LogMessages("CExhibitWnd"),
        IsSupersetOf({"User wants to browse to a new transcript",
                      "Prompting user to choose a transcript (but not a KAP)",
                      "Extension of file chosen by user is '.txt'", "Imported transcript without error",
                      "Displaying transcript properties after importing transcript",
                      "Finished importing the transcript with success"}));
}

TEST_F(ExhibitWindowTest, AddingExhibitsMatchesThemAndAsksAboutTakenNamesAndRepeatedFiles)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    // Two exhibits give three rows: the transcript node and one per exhibit, each with its match
    // count in brackets.
    AddExhibits({"Exhibit 1.pdf", "Exhibit 2.pdf"});
    std::vector<std::string> shape = Shape();
    ASSERT_EQ(shape.size(), 3u);
    EXPECT_THAT(shape[1], testing::MatchesRegex("  Exhibit 1   \\[[0-9]+ matches\\]"));
    EXPECT_GT(Workspace().Exhibits().GetExhibits()[0].GetHitCount(), 3);

    // The same file again: No adds nothing; Yes opens the properties of the exhibit it belongs to.
    AddExhibits({"Exhibit 1.pdf"});
    // Without a scripted answer the question about a repeated file adds nothing; a scripted Yes
    // opens the properties of the exhibit that already has the file.
    EXPECT_EQ(Workspace().Exhibits().GetCount(), 2);
    m_presenter.ScriptAnswer(EMessageResult::Yes);
    AddExhibits({"Exhibit 1.pdf"});
    ASSERT_NE(Window().ExhibitDialog(), nullptr);
    EXPECT_EQ(Window().ExhibitDialog()->GetExhibitId(), Workspace().Exhibits().GetExhibits()[0].GetId());
    EXPECT_THAT(
        Texts(m_presenter.Shown()),
        Contains(testing::StartsWith("The exhibit list already contains the file\n" + In("Exhibit 1.pdf"))));
    Click(*Window().ExhibitDialog(), "close");

    // Files whose names are taken: a new name for the first, the second skipped by Cancel.
    for (const char* folder : {"x", "y"}) {
        // Copies of Exhibit 3 named "Exhibit 1.pdf" in two subfolders, so each default primary
        // name collides with the existing Exhibit 1.
        std::filesystem::create_directory(m_dir / ("in/" + std::string(folder)));
        std::filesystem::copy_file(In("Exhibit 3.pdf"),
                                   m_dir / ("in/" + std::string(folder) + "/Exhibit 1.pdf"));
    }
    int asked = 0;
    // Answers each name prompt from the event loop: the first is renamed and accepted, the second
    // is rejected, which skips that file.
    std::function<void()> answer = [&] {
        auto* ask = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(ask, nullptr);
        ++asked;
        if (asked == 1) {
            Replace(*ask, "primaryName", "Exhibit 1 (copy)");
            ask->accept();
            // Armed again here because a singleShot fires only once, and the second prompt appears
            // only after the first is accepted.
            QTimer::singleShot(0, answer);
        } else {
            ask->reject();
        }
    };
    QTimer::singleShot(0, answer);
    AddExhibits({"x/Exhibit 1.pdf", "y/Exhibit 1.pdf"});
    EXPECT_EQ(asked, 2);
    // The skipped file leaves no row; the renamed one is appended last.
    EXPECT_THAT(Shape(), ElementsAre(testing::_, testing::StartsWith("  Exhibit 1   ["),
                                     testing::StartsWith("  Exhibit 2   ["),
                                     testing::StartsWith("  Exhibit 1 (copy)   [")));
    EXPECT_TRUE(Logged("The default primary name Exhibit 1 is already in use"));
    EXPECT_TRUE(Logged("Finished adding one or more exhibits"));
}

TEST_F(ExhibitWindowTest, ToolbarFollowsTheWorkspaceStates)
{
    struct SState {
        const char* szName;
        std::vector<int> enabled;
    };
    // Checks all ten commands, so a command wrongly enabled fails as surely as one wrongly
    // disabled.
    auto expectOnly = [this](const SState& state) {
        for (int command :
             {ID_ADD_TRANSCRIPT, ID_EDIT_KAP, ID_ADD_EXHIBITS, ID_SORT_EXHIBITS, ID_EDIT_EXHIBIT,
              ID_REMOVE_EXHIBIT, ID_VIEW_EXHIBIT, ID_NEW_KAP, ID_IMPORT_OPTIONS, ID_HELP_MENU}) {
            bool expected =
                std::find(state.enabled.begin(), state.enabled.end(), command) != state.enabled.end();
            EXPECT_EQ(Enabled(command), expected) << state.szName << ": command " << command;
        }
    };
    // With nothing loaded, only adding a transcript, opening a package, import options and help
    // are on.
    expectOnly({"empty", {ID_ADD_TRANSCRIPT, ID_EDIT_KAP, ID_IMPORT_OPTIONS, ID_HELP_MENU}});

    // While the import runs (here: while its options dialog is shown) only Help is left.
    m_app->GetRegistry()->WriteDword("ShowThisDialogWhenImporting", 1);
    WhenModalShows([&](QDialog& options) {
        expectOnly({"importing", {ID_HELP_MENU}});
        options.findChild<QAbstractButton*>("accept")->click();
    });
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    // Reset so later imports in this test run without the options dialog.
    m_app->GetRegistry()->WriteDword("ShowThisDialogWhenImporting", 0);
    expectOnly(
        {"loaded",
         {ID_ADD_TRANSCRIPT, ID_EDIT_KAP, ID_ADD_EXHIBITS, ID_NEW_KAP, ID_IMPORT_OPTIONS, ID_HELP_MENU}});
    AddExhibits({"Exhibit 1.pdf"});
    Tree().setCurrentItem(ExhibitItem("Exhibit 1"));
    // Selecting an exhibit also turns on sort, edit, remove and view.
    expectOnly({"exhibit selected",
                {ID_ADD_TRANSCRIPT, ID_EDIT_KAP, ID_ADD_EXHIBITS, ID_SORT_EXHIBITS, ID_EDIT_EXHIBIT,
                 ID_REMOVE_EXHIBIT, ID_VIEW_EXHIBIT, ID_NEW_KAP, ID_IMPORT_OPTIONS, ID_HELP_MENU}});
    Command(ID_EDIT_EXHIBIT);
    ASSERT_NE(Window().ExhibitDialog(), nullptr);
    // While the exhibit dialog is open only Help is left, and closing the dialog brings the
    // commands back.
    expectOnly({"dialog open", {ID_HELP_MENU}});
    Click(*Window().ExhibitDialog(), "close");
    EXPECT_EQ(Window().ExhibitDialog(), nullptr);
    EXPECT_TRUE(Enabled(ID_EDIT_EXHIBIT));
}

TEST_F(ExhibitWindowTest, ContextMenusFollowTheItemAndAreGreyWhileADialogIsOpen)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    AddExhibits({"Exhibit 1.pdf"});
    // Sends a context-menu event at the item's centre; a zero-delay timer reads the menu's actions
    // while it is up, marks disabled ones "(grey) " and closes it.
    auto menuOf = [this](QTreeWidgetItem* item) {
        std::vector<std::string> entries;
        QTimer::singleShot(0, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                entries.push_back((action->isEnabled() ? "" : "(grey) ") + action->text().toStdString());
            }
            menu->close();
        });
        QRect place = Tree().visualItemRect(item);
        QContextMenuEvent event(QContextMenuEvent::Mouse, place.center(),
                                Tree().viewport()->mapToGlobal(place.center()));
        QApplication::sendEvent(Tree().viewport(), &event);
        return entries;
    };
    EXPECT_THAT(menuOf(Tree().TranscriptNode()), ElementsAre("&Properties", "&Add Exhibits"));
    EXPECT_THAT(menuOf(ExhibitItem("Exhibit 1")),
                ElementsAre("&Edit Exhibit", "Move &Up", "Move &Down", "&Remove", "&View", "&Add Exhibits",
                            "E&xpand"));
    // Right-clicking also makes the item current.
    EXPECT_EQ(Tree().currentItem(), ExhibitItem("Exhibit 1"));
    ExhibitItem("Exhibit 1")->setExpanded(true);
    // A hit under an expanded exhibit offers only edit, collapse and expand.
    EXPECT_THAT(menuOf(ExhibitItem("Exhibit 1")->child(0)),
                ElementsAre("&Edit Exhibit", "&Collapse", "E&xpand"));
    EXPECT_TRUE(Logged("User right-clicked on Exhibit 'Exhibit 1.pdf'"));

    // With the exhibit dialog open, the menu shows every entry greyed.
    Window().EditExhibit(Workspace().Exhibits().GetExhibits()[0].GetId());
    EXPECT_THAT(menuOf(ExhibitItem("Exhibit 1")),
                ElementsAre("(grey) &Edit Exhibit", "(grey) Move &Up", "(grey) Move &Down", "(grey) &Remove",
                            "(grey) &View", "(grey) &Add Exhibits", "(grey) E&xpand"));
    Click(*Window().ExhibitDialog(), "close");

    // The keys the menus show work on the selected item without the menu (here: Collapse on a hit collapses
    // its exhibit), and not while a dialog is open.
    QTreeWidgetItem* exhibit = ExhibitItem("Exhibit 1");
    Tree().setFocus();
    Tree().setCurrentItem(exhibit->child(0));
    // Minus on a hit collapses its exhibit without opening any menu.
    QTest::keyClick(&Tree(), Qt::Key_Minus);
    EXPECT_FALSE(exhibit->isExpanded());
    Tree().setCurrentItem(Tree().TranscriptNode());
    // Alt+Return on the transcript node opens its properties; while that dialog is open, Minus
    // does nothing.
    QTest::keyClick(&Tree(), Qt::Key_Return, Qt::AltModifier);
    ASSERT_NE(Window().TranscriptDialog(), nullptr);
    exhibit->setExpanded(true);
    Tree().setCurrentItem(exhibit->child(0));
    QTest::keyClick(&Tree(), Qt::Key_Minus);
    EXPECT_TRUE(exhibit->isExpanded());
    Window().TranscriptDialog()->reject();

    // A point near the bottom of the viewport lies below every row and hits no item, so the window
    // only logs.
    QPoint empty(5, Tree().viewport()->height() - 3);
    QContextMenuEvent below(QContextMenuEvent::Mouse, empty, Tree().viewport()->mapToGlobal(empty));
    QApplication::sendEvent(Tree().viewport(), &below);
    EXPECT_TRUE(Logged("User right-clicked in tree control, but not on any item that we know about"));
}

TEST_F(ExhibitWindowTest, RemoveMoveSortViewAndNew)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    AddExhibits({"Exhibit 2.pdf", "Exhibit 1.pdf", "Exhibit 3.pdf"});
    auto order = [this] {
        std::vector<std::string> names;
        for (const CExhibit& exhibit : Workspace().Exhibits().GetExhibits()) {
            names.push_back(exhibit.GetPrimaryName());
        }
        return names;
    };
    // An id of -1 is refused with a log line and nothing removed.
    Window().DiscardExhibit(-1);
    EXPECT_TRUE(Logged("Cannot remove the NULL exhibit"));

    // Ctrl+Down and Ctrl+Up move the selected exhibit; at the end nothing happens.
    Tree().setFocus();
    Tree().setCurrentItem(ExhibitItem("Exhibit 2"));
    // Ctrl+Down swaps Exhibit 2 with the one below and keeps it current.
    QTest::keyClick(&Tree(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_THAT(order(), ElementsAre("Exhibit 1", "Exhibit 2", "Exhibit 3"));
    EXPECT_EQ(Tree().currentItem(), ExhibitItem("Exhibit 2"));
    Tree().setCurrentItem(ExhibitItem("Exhibit 3"));
    // Exhibit 3 is last, so Ctrl+Down does nothing, and Ctrl+Up then moves it above Exhibit 2.
    QTest::keyClick(&Tree(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(&Tree(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_THAT(order(), ElementsAre("Exhibit 1", "Exhibit 3", "Exhibit 2"));
    // Sorting by primary name restores 1, 2, 3.
    Command(ID_SORT_EXHIBITS);
    EXPECT_THAT(order(), ElementsAre("Exhibit 1", "Exhibit 2", "Exhibit 3"));

    Tree().setCurrentItem(ExhibitItem("Exhibit 2"));
    Command(ID_REMOVE_EXHIBIT);
    EXPECT_THAT(order(), ElementsAre("Exhibit 1", "Exhibit 3"));
    EXPECT_EQ(ExhibitItem("Exhibit 2"), nullptr);

    Tree().setCurrentItem(ExhibitItem("Exhibit 3"));
    Command(ID_VIEW_EXHIBIT);
    // Viewing is checked through the log line that names the exhibit's path.
    EXPECT_TRUE(Logged("Opening document for viewing.  hWndParent = 0, path = " + In("Exhibit 3.pdf")));
    // An exhibit with no file shows a message telling the user to pick one instead of opening
    // anything.
    CExhibit* noFile = Workspace().Exhibits().AddExhibit("", "", {"Exhibit 9"}, "", false);
    Window().ShowExhibitFile(noFile->GetId());
    EXPECT_THAT(
        Texts(m_presenter.Shown()),
        Contains(
            "Cannot view exihibit: no exhibit file selected.\n\nClick 'Edit' to select the file for this exhibit."));

    // New asks first; No keeps everything, Yes empties the workspace.
    Command(ID_NEW_KAP);
    // With no scripted answer, New only asks about unsaved work and clears nothing.
    EXPECT_EQ(Workspace().Exhibits().GetCount(), 3);
    EXPECT_THAT(Texts(m_presenter.Shown()),
                Contains("You have un-saved work.  Are you sure you want to start a new KAP?"));
    m_presenter.ScriptAnswer(EMessageResult::Yes);
    Command(ID_NEW_KAP);
    EXPECT_EQ(Workspace().Exhibits().GetCount(), 0);
    EXPECT_FALSE(Workspace().IsTranscriptLoaded());
    EXPECT_TRUE(Shape().empty());
    // After New the package command is off again, as in the empty state.
    EXPECT_FALSE(Enabled(ID_NEW_KAP));
}

TEST_F(ExhibitWindowTest, AHitShowsItsLineAndAWordFromTheWordWheelIsHighlighted)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    AddExhibits({"Exhibit 2.pdf"});
    QTreeWidgetItem* exhibit = ExhibitItem("Exhibit 2");
    exhibit->setExpanded(true);
    // The first child of the expanded exhibit is a hit. record.line is its transcript line, which
    // MapLine turns into the pane's text-store line.
    QTreeWidgetItem* hit = exhibit->child(0);
    const CExhibitHit& record = Tree().RecordOf(hit)->GetHit();
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {}, Tree().visualItemRect(hit).center());
    EXPECT_EQ(Pane().GetMarkedLine(), Pane().MapLine(record.line));
    std::string text;
    Pane().GetMappedLineText(record.line, text);
    // The hit row ends with the text of its transcript line, and that line mentions the exhibit.
    EXPECT_THAT(hit->text(0).toStdString(), testing::EndsWith(text));
    EXPECT_THAT(text, testing::HasSubstr("Exhibit 2"));
    CTranscriptLineToSegmentMap::Segments links;
    // Segments are looked up on the mapped store line, not the transcript line.
    EXPECT_TRUE(Pane().GetSegmentMap().FindSegments(Pane().MapLine(record.line), links, true));
    EXPECT_FALSE(links.empty());  // the mention is a hyperlink
    kaptest::SaveScreenshot(Control(), "exhibit-window-mention-shown");

    // A word event names a line of the text store; the window shows it in the pane.
    int storeLine = Pane().MapLine(record.line);
    auto& wheel = Control().GetLeftFrame()->GetWordIndexWnd()->GetWordIndexWnd();
    EXPECT_GT(wheel.model()->rowCount(), 100);
    // HandleEvent returns true when it takes the event, and the highlight log names the same store
    // line.
    EXPECT_TRUE(Window().HandleEvent(LIndexEvent::ShowWord(storeLine, 10, 17)));
    EXPECT_TRUE(Logged("Apply highlight to line " + std::to_string(storeLine)));
}

TEST_F(ExhibitWindowTest, FilesDroppedOnTheTreeFromTheFileManagerAreAddedAsExhibits)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    QMimeData files;
    // Two file URLs in the form a file manager sends. Enter, move and drop go to the viewport in
    // that order over the transcript node, and enter must be accepted.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(In("Exhibit 3.pdf"))),
                   QUrl::fromLocalFile(QString::fromStdString(In("Exhibit 4.pdf")))});
    QPoint at = Tree().visualItemRect(Tree().TranscriptNode()).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree().viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree().viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Tree().viewport(), &drop);
    // The exhibits from a drop are added later, so the test waits up to five seconds for both.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Workspace().Exhibits().GetCount() == 2; }, 5000));
    EXPECT_THAT(Shape(), ElementsAre(testing::_, testing::StartsWith("  Exhibit 3   ["),
                                     testing::StartsWith("  Exhibit 4   [")));
}

TEST_F(ExhibitWindowTest, ACancelledImportKeepsTheTranscriptThatWasOnScreen)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    AddExhibits({"Exhibit 1.pdf"});
    // The tree with its expansion state and the current line count, kept to compare after the
    // cancelled import.
    std::vector<std::string> before = Shape(true);
    int lines = Pane().GetTextStore()->GetLineCount();

    // The import waits in its options dialog; Cancel in the progress dialog then stops it at its next stage.
    m_app->GetRegistry()->WriteDword("ShowThisDialogWhenImporting", 1);
    WhenModalShows([this](QDialog& options) {
        CProgressDlg* progress = Window().ProgressDialog();
        EXPECT_TRUE(progress->isVisible());
        kaptest::SaveScreenshot(*progress, "progress-dialog");
        options.findChild<QAbstractButton*>("accept")->click();
        // Cancel is clicked right after accepting the options, so the import stops at its next
        // stage.
        Click(*progress, "cancel");
    });
    // Cleared so the cancellation message is the only one shown.
    m_presenter.Clear();
    m_dialogs.ScriptChoice({In("Deposition of Mary Major (blank-line pages).txt")});
    Command(ID_ADD_TRANSCRIPT);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_THAT(Texts(m_presenter.Shown()), ElementsAre("Transcript import cancelled"));
    EXPECT_EQ(Window().TranscriptDialog(), nullptr);
    EXPECT_FALSE(Window().ProgressDialog()->isVisible());
    // Nothing of the cancelled import reaches the pane, the workspace or the tree.
    EXPECT_EQ(Pane().GetTextStore()->GetLineCount(), lines);
    EXPECT_EQ(Workspace().GetTranscriptPath(), In("Deposition of Jane Roe.txt"));
    EXPECT_EQ(Shape(true), before);
    EXPECT_TRUE(Enabled(ID_ADD_EXHIBITS));
    SaveAlertScreenshot(m_presenter.Shown().back(), "alert-import-cancelled");

    // Closing the program asks the running import to stop the same way, and is told when it has.
    QSignalSpy finished(&Window(), &CExhibitWnd::FlowFinished);
    WhenModalShows([this](QDialog& options) {
        options.findChild<QAbstractButton*>("accept")->click();
        // While the import is still running StopForClose returns false after asking it to stop;
        // once the flow has finished it returns true.
        EXPECT_FALSE(Window().StopForClose());
    });
    m_dialogs.ScriptChoice({In("Deposition of Mary Major (blank-line pages).txt")});
    Command(ID_ADD_TRANSCRIPT);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(finished.count(), 1);
    // The stopped import, like the cancelled one, leaves the old transcript in place.
    EXPECT_EQ(Workspace().GetTranscriptPath(), In("Deposition of Jane Roe.txt"));
    EXPECT_TRUE(Window().StopForClose());
}

TEST_F(ExhibitWindowTest, APackageThatCannotBeOpenedLeavesTheWorkspaceAsItWas)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    AddExhibits({"Exhibit 1.pdf", "Exhibit 2.pdf"});
    std::vector<std::string> before = Shape(true);
    kaptest::WriteFile(m_dir / "in/broken.kap", "not a package at all");

    // Opening asks first: the work in the window is in no package.
    m_presenter.ScriptAnswer(EMessageResult::Yes);
    // The scripted Yes answers the unsaved-work question, so the broken file really is tried.
    m_dialogs.ScriptChoice({In("broken.kap")});
    Command(ID_EDIT_KAP);
    ASSERT_TRUE(WaitForFlow());
    std::vector<std::string> shown = Texts(m_presenter.Shown());
    // Exactly two messages: the question, then an error naming the file.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "You have un-saved work.  Are you sure you want to open another KAP?");
    EXPECT_THAT(shown[1], testing::HasSubstr("broken.kap"));
    EXPECT_EQ(Shape(true), before);
    EXPECT_EQ(Workspace().Exhibits().GetCount(), 2);
    EXPECT_EQ(Workspace().GetTranscriptPath(), In("Deposition of Jane Roe.txt"));
    EXPECT_TRUE(Enabled(ID_ADD_EXHIBITS));
    SaveAlertScreenshot(m_presenter.Shown().back(), "alert-package-not-opened");

    // A file that is no package by its name is refused before anything starts.
    m_presenter.Clear();
    m_presenter.ScriptAnswer(EMessageResult::Yes);
    m_dialogs.ScriptChoice({In("Exhibit 1.pdf")});
    Command(ID_EDIT_KAP);
    // A .pdf is refused by its extension before any flow starts, so the window is never busy.
    EXPECT_FALSE(Window().IsBusy());
    EXPECT_THAT(Texts(m_presenter.Shown()), Contains("Please choose a KAP file with the '.kap' extension"));
    EXPECT_EQ(Shape(true), before);
}

// A whole session: import, three exhibits, a rename, an alternate name, a reorder by dragging, the package
// created and opened again; the tree comes back as it was.
TEST_F(ExhibitWindowTest, APackageOpensAgainWithTheTreeItWasCreatedFrom)
{
    ImportTranscript(In("Deposition of Jane Roe.txt"));
    AddExhibits({"Exhibit 1.pdf", "Exhibit 2.pdf", "Exhibit 3.pdf"});

    // Index 2 is the third exhibit. It is renamed, its old name is kept as an alternate, and a
    // fourth name is added.
    Window().EditExhibit(Workspace().Exhibits().GetExhibits()[2].GetId());
    CEditExhibitDlg* edit = Window().ExhibitDialog();
    ASSERT_NE(edit, nullptr);
    Replace(*edit, "primaryName", "Plaintiff's 3");
    Replace(*edit, "newName", "Exhibit 3");
    Click(*edit, "add");
    Replace(*edit, "newName", "Exhibit 4");
    Click(*edit, "add");
    Click(*edit, "ok");
    EXPECT_EQ(Window().ExhibitDialog(), nullptr);
    // Dropping the exhibit on the transcript node moves it to the top of the list, as before[1]
    // shows.
    kaptest::DragOnto(Tree(), ExhibitItem("Plaintiff's 3"), Tree().TranscriptNode());
    ExhibitItem("Plaintiff's 3")->setExpanded(true);
    ExhibitItem("Plaintiff's 3")->child(0)->setExpanded(true);
    // Shape(true) records expansion too, so the reopened package must bring back the expanded
    // rows.
    std::vector<std::string> before = Shape(true);
    ASSERT_GT(before.size(), 10u);
    EXPECT_EQ(before[1].rfind("  Plaintiff's 3   [", 0), 0u) << before[1];
    EXPECT_EQ(before[2].rfind("    Alternate Names [", 0), 0u) << before[2];
    kaptest::SaveScreenshot(Control(), "exhibit-window-tree-with-matches");

    const std::string package = m_dir / "out.kap";
    m_dialogs.ScriptChoice({package});
    // The package is written to the scripted path, and the outcome is awaited through WaitForFlow.
    EXPECT_EQ(Control().OnCreateKapClick(), 0);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_THAT(Texts(m_presenter.Shown()), Contains("KAP created successfully"));
    ASSERT_TRUE(std::filesystem::exists(package));
    EXPECT_TRUE(Shape().empty());  // a package made empties the workspace

    m_dialogs.ScriptChoice({package});
    // Reopening the package restores the same tree, expansion included, and records the package's
    // path.
    Command(ID_EDIT_KAP);
    ASSERT_TRUE(WaitForFlow());
    EXPECT_EQ(Shape(true), before);
    EXPECT_EQ(Workspace().GetOpenedPackagePath(), package);
    EXPECT_TRUE(Enabled(ID_ADD_EXHIBITS));
}

}  // namespace
