/*
 * Tests CWorkspace, the state behind the exhibit window. It covers which buttons are enabled and
 * what CreateKap answers in each state, and creating a package, which empties the workspace. It
 * also covers the testers' PTF dump that never overwrites a file, the .kap extension check, and
 * transcript import. For import, text files use stored options and a confirm callback, while PTF
 * skips them. Unreadable paths are also tested. The fixture supplies package services whose
 * presenter records each shown message, a temporary work directory and a progress recorder.
 */
#include "workspace/CWorkspace.h"

#include "control/CFileUtils.h"
#include "control/CImportSettings.h"
#include "control/CRegistry.h"
#include "exhibits/CExhibitList.h"
#include "formats/CPtf.h"
#include "importer/TranscriptImporterFactory.h"
#include "package/PackageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

using kaptest::ReadFile;
using kaptest::SamplePath;
using kaptest::TempDir;
using kaptest::WriteFile;
using testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

const std::string kTranscript = "Deposition of Jane Roe.txt";

// Records the percentages set while the text store is filled.
class FillProgress : public RecordingProgress {
public:
    // The last status text is kept so that SetPercent can collect only the percentages set while
    // the viewer's text is being loaded.
    void SetStatusText(const char* text) override
    {
        RecordingProgress::SetStatusText(text);
        m_szStatus = text;
    }
    void SetPercent(int value) override
    {
        RecordingProgress::SetPercent(value);
        if (m_szStatus == "Loading transcript text into viewer")
            filling.push_back(value);
    }
    std::vector<int> filling;

private:
    std::string m_szStatus;
};

// Every rule of the exhibit window's buttons in one row, and what the create command answers.
struct SRules {
    // One flag per button: choose transcript, add exhibits, sort, edit, view and start new.
    bool bChoose, bAdd, bSort, bEdit, bView, bNew;
    int iCreateCode;
};

class WorkspaceTest : public testing::Test {
protected:
    // The selection is the first exhibit, or null when the list is empty. CreateKap is called last
    // because a started creation turns the workspace modal. The modal flag is then cleared so the
    // next state is checked unlocked.
    void ExpectRules(CWorkspace& workspace, const char* state, const SRules& expected)
    {
        SCOPED_TRACE(state);
        const CExhibit* selected =
            workspace.Exhibits().GetCount() > 0 ? &workspace.Exhibits().GetExhibits()[0] : nullptr;
        EXPECT_EQ(workspace.CanChooseTranscript(), expected.bChoose);
        EXPECT_EQ(workspace.CanAddExhibits(), expected.bAdd);
        EXPECT_EQ(workspace.CanSort(), expected.bSort);
        EXPECT_EQ(workspace.CanEditExhibit(selected), expected.bEdit);
        EXPECT_EQ(workspace.CanViewExhibit(selected), expected.bView);
        EXPECT_EQ(workspace.CanStartNew(), expected.bNew);
        EXPECT_EQ(workspace.CreateKap(false), expected.iCreateCode);
        if (expected.iCreateCode == CREATE_STARTED) {
            EXPECT_TRUE(workspace.IsModal()) << "a started creation disables everything until it finishes";
            workspace.SetModal(false);
        }
    }

    std::string LastShown() const
    {
        auto shown = services.presenter.Shown();
        // Answers the text of the most recent message shown, or "" when none was shown.
        return shown.empty() ? "" : shown.back().szText;
    }

    // The sample transcript written as PTF at `path`.
    void WriteSamplePtf(const std::string& path)
    {
        auto importer = MakeTranscriptImporter();
        // ASSERT in this void helper only returns from the helper, so the calling test continues
        // after a failure.
        ASSERT_EQ(importer->Import(SamplePath(kTranscript).c_str(), "", "", "", nullptr, nullptr), 0);
        std::FILE* stream = std::fopen(path.c_str(), "wb");
        ASSERT_NE(stream, nullptr);
        ASSERT_TRUE(CPtf(*importer).Write(stream));
        std::fclose(stream);
    }

    PackageServices services;
    TempDir work;
    RecordingProgress progress;
};

}  // namespace

TEST_F(WorkspaceTest, StatesDecideEveryButtonAndTheCreateCode)
{
    CWorkspace workspace(&services.app, &progress);
    ExpectRules(workspace, "empty", {true, false, false, false, false, false, CREATE_NO_TRANSCRIPT});

    // The importing flag alone disables even choosing a transcript.
    workspace.SetImportRunning(true);
    ExpectRules(workspace, "importing", {false, false, false, false, false, false, CREATE_NO_TRANSCRIPT});
    ASSERT_EQ(workspace.ImportTranscript(STranscriptImportRequest(SamplePath(kTranscript))),
              EImportOutcome::Imported);
    // FinishImport(true) clears the running flag set above, which re-enables the buttons.
    workspace.FinishImport(true);
    EXPECT_FALSE(workspace.IsImportRunning());
    ExpectRules(workspace, "loaded", {true, true, false, false, false, true, CREATE_STARTED});

    workspace.Exhibits().AddExhibitFile(SamplePath("Exhibits/Exhibit 1.pdf"), "Exhibit 1", false);
    ExpectRules(workspace, "loaded with an exhibit", {true, true, true, true, true, true, CREATE_STARTED});

    // Each of the four flags on its own disables every button and makes CreateKap answer
    // CREATE_BUSY; it is cleared again before the next one.
    for (auto open : {&CWorkspace::SetTranscriptDialogOpen, &CWorkspace::SetExhibitDialogOpen,
                      &CWorkspace::SetModal, &CWorkspace::SetImportRunning}) {
        (workspace.*open)(true);
        ExpectRules(workspace, "dialog open or importing again",
                    {false, false, false, false, false, false, CREATE_BUSY});
        (workspace.*open)(false);
    }

    workspace.Exhibits().AddExhibitFile(work / "gone.pdf", "Missing", false);
    workspace.Exhibits().AddExhibit("", "", {"Unfiled 1"}, "", false);
    workspace.Exhibits().AddExhibit("", "", {"Unfiled 2"}, "", false);
    // Index 1 is the exhibit whose file gone.pdf was never written: it stays editable but cannot
    // be viewed.
    const CExhibit* gone = &workspace.Exhibits().GetExhibits()[1];
    EXPECT_TRUE(workspace.CanEditExhibit(gone));
    EXPECT_FALSE(workspace.CanViewExhibit(gone)) << "its file cannot be read";
    // With exhibits lacking files, creation is refused with a count of 2 shown and the workspace
    // is not left modal.
    EXPECT_EQ(workspace.CreateKap(false), CREATE_EXHIBITS_NO_FILE);
    EXPECT_EQ(LastShown(), "2 exhibits still need to be associated with a file.");
    EXPECT_FALSE(workspace.IsModal());
}

TEST_F(WorkspaceTest, FinishedCreationEmptiesTheWorkspace)
{
    CWorkspace workspace(&services.app, &progress);
    ASSERT_EQ(workspace.ImportTranscript(STranscriptImportRequest(SamplePath(kTranscript))),
              EImportOutcome::Imported);
    workspace.Exhibits().AddExhibitFile(SamplePath("Exhibits/Exhibit 1.pdf"), "Exhibit 1", false);
    ASSERT_EQ(workspace.CreateKap(false), CREATE_STARTED);
    SCreateKapResult created = workspace.RunCreateKap(work / "case.kap");
    ASSERT_EQ(created.szErrorText, "");
    // After a successful run, finishing clears the transcript and the exhibits and shows a blank
    // text, while the written package stays on disk.
    workspace.FinishCreateKap(created);
    EXPECT_FALSE(workspace.IsModal());
    EXPECT_FALSE(workspace.IsTranscriptLoaded());
    EXPECT_EQ(workspace.Exhibits().GetCount(), 0);
    EXPECT_EQ(workspace.GetText()->GetText().GetLineCount(), 0) << "a blank transcript is shown";
    EXPECT_TRUE(fs::is_regular_file(work / "case.kap"));
}

TEST_F(WorkspaceTest, TestersDumpThePtfWithoutReplacingAFile)
{
    // The registry value turns on the testers' dump, which is taken only when CreateKap is given
    // true.
    services.app.GetRegistry()->WriteString("TestingOn", "yes");
    CWorkspace workspace(&services.app, &progress);
    ASSERT_EQ(workspace.ImportTranscript(STranscriptImportRequest(SamplePath(kTranscript))),
              EImportOutcome::Imported);
    WriteFile(services.Tmp() + "/transcript.ptf", "someone else's");
    EXPECT_EQ(workspace.CreateKap(false), CREATE_STARTED);
    EXPECT_FALSE(fs::exists(services.Tmp() + "/transcript-2.ptf")) << "only with Ctrl held";
    // The first creation left the workspace modal, so it is released before the second call.
    workspace.SetModal(false);
    EXPECT_EQ(workspace.CreateKap(true), CREATE_STARTED);
    // transcript.ptf already exists, so the dump goes to the next free name, and the original file
    // keeps its content.
    std::string dump = services.Tmp() + "/transcript-2.ptf";
    EXPECT_EQ(LastShown(), "Exported transcript as PTF to '" + dump + "'");
    EXPECT_EQ(ReadFile(dump).rfind("begin=Head\r\n", 0), 0u);
    EXPECT_EQ(ReadFile(services.Tmp() + "/transcript.ptf"), "someone else's");
}

TEST_F(WorkspaceTest, OnlyKapFilesAreOpened)
{
    CWorkspace workspace(&services.app, &progress);
    // The extension check ignores case; a refused path shows the message checked below.
    EXPECT_TRUE(workspace.CheckPackageExtension("/x/Case.KAP"));
    EXPECT_FALSE(workspace.CheckPackageExtension("/x/case.zip"));
    EXPECT_EQ(LastShown(), "Please choose a KAP file with the '.kap' extension");
}

TEST_F(WorkspaceTest, ImportConfiguresAsTheDesktopDoesAndFillsTheStoreWithProgress)
{
    // The stored settings ask for the options dialog and keep blank lines. The callback runs once
    // and switches stripping on, and the import uses the changed value.
    CImportSettings stored;
    stored.bShowThisDialogWhenImporting = true;
    stored.bStripBlankLines = false;
    ASSERT_TRUE(stored.Save(*services.app.GetRegistry()));
    FillProgress filling;
    CWorkspace workspace(&services.app, &filling);
    int asked = 0;
    STranscriptImportRequest request(SamplePath(kTranscript));
    request.confirmOptions = [&](CImportSettings& settings) {
        ++asked;
        settings.bStripBlankLines = true;  // as the user changes it in the dialog
        return true;
    };
    ASSERT_EQ(workspace.ImportTranscript(request), EImportOutcome::Imported);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(workspace.GetBlankLineMode(), 1);
    EXPECT_EQ(workspace.Importer()->GetLineBufferLength(), 131);
    EXPECT_GT(workspace.GetText()->GetWordIndex().GetCount(), 0);

    // Filling the store moves the bar every 100 body lines, towards 90 % at the importer's line count.
    std::vector<int> expected;
    int lines = static_cast<int>(workspace.GetLines().ImporterToPane().size());
    for (int line = 0; line < lines; line += 100)
        expected.push_back(90 * line / workspace.Importer()->GetLineCount());
    expected.push_back(90);
    EXPECT_EQ(filling.filling, expected);

    // Cancelling the options leaves the previously imported transcript in place.
    request.confirmOptions = [&](CImportSettings&) { return false; };
    EXPECT_EQ(workspace.ImportTranscript(request), EImportOutcome::OptionsCancelled);
    EXPECT_EQ(workspace.GetTranscriptPath(), SamplePath(kTranscript)) << "the shown transcript stays";

    // PTF skips the stored options and the dialog; the .vid beside it is found whatever its case.
    WriteSamplePtf(work / "DEPO.PTF");
    WriteFile(work / "DEPO.VID", "video sync bytes");
    asked = 0;
    request.szPath = work / "DEPO.PTF";
    ASSERT_EQ(workspace.ImportTranscript(request), EImportOutcome::Imported);
    // The callback was not called, because PTF import bypasses the options.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(workspace.GetVideoPath(), work / "DEPO.VID");
}

// A missing file and a directory both fail as Unreadable. The message shows the path and a reason
// after the colon, and no transcript is loaded.
TEST_F(WorkspaceTest, UnreadableTranscriptsFailWithTheirReason)
{
    CWorkspace workspace(&services.app, &progress);
    fs::create_directory(work.Path() / "folder");
    for (const std::string& path : {work / "missing.txt", work / "folder"}) {
        EXPECT_EQ(workspace.ImportTranscript(STranscriptImportRequest(path)), EImportOutcome::Unreadable);
        EXPECT_THAT(LastShown(), HasSubstr("Failed to import transcript: cannot read '" + path + "': "));
        EXPECT_FALSE(workspace.IsTranscriptLoaded());
    }
}
