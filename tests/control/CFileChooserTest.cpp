/*
 * Tests the file chooser, which builds a dialog request and hands it to the fixture's scripted
 * dialogs. The request holds the kind, owner, title, start folder, proposed name, filters and
 * filter index, and the chooser returns the paths the dialog chose. Each chooser keeps its last
 * folder and filter index in the registry under its own setting names and reads them back for its
 * next request. With nothing stored, it starts in a sample folder found from the program's
 * location. The scripted dialogs record every request and hand out queued outcomes (choice, cancel
 * or failure) in call order, and a cancel or failure writes no setting.
 */
#include "control/CFileChooser.h"

#include "ServicesFixture.h"
#include "control/CRegistry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class FileChooserTest : public kaptest::ServicesTest {
protected:
    // The program path is /opt/kap/bin/kapmaker, so when nothing is stored a chooser starts in
    // /opt/kap/bin/Sample.
    void SetUp() override { StartApp(true, "/opt/kap/bin/kapmaker"); }
    CFileChooser& Chooser() { return *m_app->GetFileChooser(); }
    CRegistry& Registry() { return *m_app->GetRegistry(); }
    // Returns a copy of the newest recorded request, so it may only be called after a chooser has
    // opened a dialog.
    SFileDialogRequest LastRequest() const { return m_dialogs.Requests().back(); }
};

TEST_F(FileChooserTest, FirstTranscriptChooserOpensInSampleWithTextFilter)
{
    // Queues one chosen file, with filter index 3, for the next dialog.
    m_dialogs.ScriptChoice({"/cases/smith/depo.txt"}, 3);
    std::string path = "stale";
    // owner is only an address to compare: the request must carry the same pointer.
    int owner = 0;
    ASSERT_TRUE(Chooser().ChooseTranscript(&owner, path));
    EXPECT_EQ(path, "/cases/smith/depo.txt");
    SFileDialogRequest request = LastRequest();
    EXPECT_EQ(request.eKind, EFileDialogKind::OPEN_ONE);
    EXPECT_EQ(request.pOwner, &owner);
    EXPECT_EQ(request.szTitle, "Select the transcript");
    EXPECT_EQ(request.szInitialFolder, "/opt/kap/bin/Sample");
    EXPECT_EQ(request.szFileName, "");
    // Filter indexes count from 1, so the first transcript dialog's index 2 selects filters[1],
    // the text filter.
    EXPECT_EQ(request.iFilterIndex, 2);
    EXPECT_EQ(request.filters, CFileChooser::TranscriptFilters());
    EXPECT_EQ(request.filters[1], (SFileFilter{"Text (*.txt)", "*.txt"}));
    EXPECT_TRUE(request.bHideReadOnly);

    // The chosen file's folder is stored with its trailing slash, and the dialog's filter index is
    // stored beside it.
    EXPECT_EQ(Registry().ReadString("TranscriptPath"), "/cases/smith/");
    int index = 0;
    Registry().ReadDword("TranscriptExtensionFilter", index, 0);
    EXPECT_EQ(index, 3);

    // The next dialog starts from those stored values, even though this one is cancelled.
    m_dialogs.ScriptCancel();
    EXPECT_FALSE(Chooser().ChooseTranscript(nullptr, path));
    EXPECT_EQ(LastRequest().szInitialFolder, "/cases/smith/");
    EXPECT_EQ(LastRequest().iFilterIndex, 3);
}

// Installed, and in the build tree, the sample folder is the shared one beside the program's folder.
TEST_F(FileChooserTest, FirstChoosersOpenInTheSharedSampleFolderWhenThereIsOne)
{
    // The program lives in usr/bin and this shared sample folder lies under usr/share/kapmaker. It
    // is created here because the chooser only uses it when it exists.
    std::string sample = m_dir / "usr/share/kapmaker/Sample";
    std::filesystem::create_directories(sample);
    std::filesystem::create_directories(m_dir / "usr/bin");
    StartApp(true, m_dir / "usr/bin/kapmaker-gui");
    std::string path;
    std::vector<std::string> paths;
    Chooser().ChooseTranscript(nullptr, path);
    EXPECT_EQ(LastRequest().szInitialFolder, sample);
    Chooser().ChooseExhibitFiles(nullptr, paths);
    EXPECT_EQ(LastRequest().szInitialFolder, sample);
}

TEST_F(FileChooserTest, EachChooserHasItsTitleFiltersAndSettings)
{
    struct {
        const char* title;
        const CFileFilterList* filters;
        const char* folderSetting;
        std::function<bool(CFileChooser&)> choose;
    } choosers[] = {
        {"Select exhibit file", &CFileChooser::ExhibitFilters(), "ExhibitPath",
         [](CFileChooser& c) {
             std::string p;
             return c.ChooseExhibitFile(nullptr, p);
         }},
        {"Select exhibit files", &CFileChooser::ExhibitFilters(), "ExhibitPath",
         [](CFileChooser& c) {
             std::vector<std::string> p;
             return c.ChooseExhibitFiles(nullptr, p);
         }},
        {"Select the KAP", &CFileChooser::PackageOpenFilters(), "OpenKapPath",
         [](CFileChooser& c) {
             std::string p;
             return c.ChoosePackageToOpen(nullptr, p);
         }},
    };
    for (const auto& chooser : choosers) {
        // Writing /remembered/ first shows that each chooser seeds its dialog from its own folder
        // setting and not from the sample folder.
        Registry().WriteString(chooser.folderSetting, "/remembered/");
        m_dialogs.ScriptChoice({"/picked/file.pdf"}, 1);
        ASSERT_TRUE(chooser.choose(Chooser())) << chooser.title;
        EXPECT_EQ(LastRequest().szTitle, chooser.title);
        EXPECT_EQ(LastRequest().filters, *chooser.filters);
        EXPECT_EQ(LastRequest().szInitialFolder, "/remembered/");
        // Picking /picked/file.pdf stores its folder, /picked/, under that same setting.
        EXPECT_EQ(Registry().ReadString(chooser.folderSetting), "/picked/") << chooser.title;
    }
}

TEST_F(FileChooserTest, CancellingLeavesEverySettingAlone)
{
    // Four outcomes are queued and consumed in call order, so the single-exhibit dialog is the one
    // that gets the failure.
    m_dialogs.ScriptCancel();
    m_dialogs.ScriptFailure();
    m_dialogs.ScriptCancel();
    m_dialogs.ScriptCancel();
    std::string path;
    std::vector<std::string> paths;
    EXPECT_FALSE(Chooser().ChooseTranscript(nullptr, path));
    EXPECT_FALSE(Chooser().ChooseExhibitFile(nullptr, path));
    EXPECT_FALSE(Chooser().ChooseExhibitFiles(nullptr, paths));
    EXPECT_FALSE(Chooser().ChoosePackageToOpen(nullptr, path));
    // No hive file appears, so not one setting was written.
    EXPECT_FALSE(std::filesystem::exists(HivePath("HKCU.reg")));
}

TEST_F(FileChooserTest, SeveralExhibitsGiveFullPathsAndTheirFolder)
{
    m_dialogs.ScriptChoice({"/cases/ex/b.pdf", "/cases/ex/a.tif", "/cases/ex/c.jpg"}, 4);
    std::vector<std::string> paths;
    ASSERT_TRUE(Chooser().ChooseExhibitFiles(nullptr, paths));
    // The paths keep the dialog's order and come back as full paths.
    EXPECT_THAT(paths, ElementsAre("/cases/ex/b.pdf", "/cases/ex/a.tif", "/cases/ex/c.jpg"));
    EXPECT_EQ(LastRequest().eKind, EFileDialogKind::OPEN_MANY);
    EXPECT_EQ(LastRequest().szInitialFolder, "/opt/kap/bin/Sample");
    EXPECT_EQ(Registry().ReadString("ExhibitPath"), "/cases/ex/");
    EXPECT_TRUE(Logged("driveDir is '/cases/ex/'"));
    EXPECT_TRUE(Logged("currentFilename = 'b.pdf'"));

    // No filter index is scripted here. The request's index 4 is the one stored by the previous
    // choice.
    m_dialogs.ScriptChoice({"/one/x.pdf"});
    ASSERT_TRUE(Chooser().ChooseExhibitFiles(nullptr, paths));
    EXPECT_THAT(paths, ElementsAre("/one/x.pdf"));
    EXPECT_EQ(LastRequest().iFilterIndex, 4);
}

TEST_F(FileChooserTest, StoredFilterIndexOutOfRangeFallsBackToTheFirst)
{
    // Index 99 matches no exhibit filter, so the dialog is given 1 instead.
    Registry().WriteDword("ExhibitExtensionFilter", 99);
    std::string path;
    Chooser().ChooseExhibitFile(nullptr, path);
    EXPECT_EQ(LastRequest().iFilterIndex, 1);
}

TEST_F(FileChooserTest, SaveDialogReplacesOrEmptiesThePath)
{
    std::string path = "proposed.kap";
    int index = 1;
    // The chosen name has no extension, so the default kap is appended and /out/package becomes
    // /out/package.kap. The dialog's filter index 2 is written back through index, and the call
    // returns 0 for a choice.
    m_dialogs.ScriptChoice({"/out/package"}, 2);
    EXPECT_EQ(Chooser().ChooseFileToSave(nullptr, path, CFileChooser::PackageSaveFilters(),
                                         "Save KAP file as...", "/out/", index, "kap"),
              0);
    EXPECT_EQ(path, "/out/package.kap");
    EXPECT_EQ(index, 2);
    EXPECT_EQ(LastRequest().eKind, EFileDialogKind::SAVE);
    EXPECT_EQ(LastRequest().szFileName, "proposed.kap");
    EXPECT_EQ(LastRequest().szDefaultExtension, "kap");

    // A dialog failure returns -1, empties the path and logs the dialog's error text.
    m_dialogs.ScriptFailure();
    EXPECT_EQ(
        Chooser().ChooseFileToSave(nullptr, path, CFileChooser::PackageSaveFilters(), "t", "", index, "kap"),
        -1);
    EXPECT_EQ(path, "");
    EXPECT_TRUE(
        Logged("The common dialog box function failed during initialization. This error often occurs when "
               "sufficient memory is not available."));
}

TEST(FileChooserWithoutDialogs, EveryChooserFails)
{
    // Built with two null arguments, this chooser has no dialogs to use. Every chooser therefore
    // fails, and the int-returning one gives -1.
    CFileChooser chooser(nullptr, nullptr);
    std::string path = "x";
    EXPECT_FALSE(chooser.ChooseTranscript(nullptr, path));
    int index = 1;
    EXPECT_EQ(chooser.ChooseFileToOpen(nullptr, path, CFileChooser::VideoFilters(), "Locate video file", "",
                                       index, true),
              -1);
}

}  // namespace
