/*
 * Tests the application object's lifetime and its role as a hub. InitInstance reads the LoggingOn
 * setting and builds the logger, registry, file utilities and file chooser, and ExitInstance tears
 * them down again. While running, the app forwards calls to whichever main window and transcript
 * viewer are registered. Fakes stand in for the control and viewer and record each forwarded call
 * as text, so a test can compare the exact order with ElementsAre. A subclass records help page
 * paths in place of showing them. Log checks, the presenter, a scratch directory and the registry
 * hives stored under it come from the ServicesTest fixture.
 */
#include "control/CActiveKapMakerApp.h"

#include "ServicesFixture.h"
#include "control/CRegistry.h"
#include "control/IKapMakerControl.h"
#include "control/ITranscriptViewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::MatchesRegex;

namespace {

// Stands in for the main window and keeps each forwarded call as a short text line in calls.
// GetWindowHandle returns the object itself, so the handle is never null.
class FakeControl : public IKapMakerControl {
public:
    void ViewExhibit(int exhibitId) override { calls.push_back("view " + std::to_string(exhibitId)); }
    void updateToolbarButtonStates() override { calls.push_back("buttons"); }
    void OnCreateKapFinished(const std::string& path) override { calls.push_back("finished " + path); }
    void* GetWindowHandle() override { return this; }
    std::vector<std::string> calls;
};

// Viewer fake in which only SetFontSize and MarkLine leave a record. Every other method answers a
// fixed value, so these two are the only viewer effects the tests can check.
class FakeViewer : public ITranscriptViewer {
public:
    bool Clear() override { return true; }
    bool AppendLine(const char*, const char*) override { return true; }
    bool AppendPageBreak(const char*, int) override { return true; }
    bool AppendHeaderFooter(const char*, const char*) override { return true; }
    bool SetView(bool) override { return true; }
    bool ScrollToLine(int) override { return true; }
    bool SetFontSize(int size) override
    {
        calls.push_back("font " + std::to_string(size));
        return true;
    }
    bool UnmarkLine() override { return true; }
    bool MarkLine(int line, bool mark) override
    {
        calls.push_back("mark " + std::to_string(line) + (mark ? " on" : " off"));
        return true;
    }
    bool HighlightWord(int, int, int, bool) override { return true; }
    bool NoOperation(int) override { return false; }
    bool HighlightExhibit(CExhibit*) override { return true; }
    bool ResetExhibits() override { return true; }
    int MapLine(int) override { return 0; }
    int ReverseMapLine(int) override { return 0; }
    int CountNonSpace(int, int) override { return 0; }
    bool CreatePreview() override { return true; }
    bool SetText(LTrans*) override { return true; }
    std::vector<std::string> calls;
};

class AppTest : public kaptest::ServicesTest {
protected:
    // Writes the LoggingOn text under the current-user settings key, which the first test shows
    // InitInstance reads.
    void WriteLoggingOn(const char* value)
    {
        CRegistry registry(nullptr, HKEY_CURRENT_USER, "Software\\Verbatix\\ActiveKAPMaker\\Settings");
        registry.WriteString("LoggingOn", value);
    }
};

TEST_F(AppTest, AnyLoggingOnTextSwitchesTheRunLogOn)
{
    struct {
        const char* stored;
        bool on;
    } cases[] = {{nullptr, false}, {"", false}, {"  ", false}, {"0", true}, {"yes", true}};
    for (const auto& c : cases) {
        // Deleting the stored hives gives each case an empty registry, so the nullptr case has no
        // LoggingOn value left over from the case before it.
        std::filesystem::remove_all(m_dir / "hives");
        if (c.stored) {
            WriteLoggingOn(c.stored);
        }
        CActiveKapMakerApp app(SAppSetup{&m_presenter, nullptr, ""});
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.GetLogger()->IsLoggingOn(), c.on) << (c.stored ? c.stored : "(none)");
    }
    EXPECT_TRUE(Logged("CActiveKapMakerApp::InitInstance() has completed"));
}

TEST_F(AppTest, ServicesLiveFromInitToExitAndTheLoggerGoesLast)
{
    WriteLoggingOn("1");
    // The app directory is the folder of the given program path: /opt/kap/bin/kapmaker gives
    // /opt/kap/bin.
    CActiveKapMakerApp& app = StartApp(true, "/opt/kap/bin/kapmaker");
    EXPECT_NE(app.GetLogger(), nullptr);
    EXPECT_NE(app.GetRegistry(), nullptr);
    EXPECT_NE(app.GetFileUtils(), nullptr);
    EXPECT_NE(app.GetFileChooser(), nullptr);
    EXPECT_EQ(app.GetAppDirectory(), "/opt/kap/bin");
    // No viewer has registered yet, so the viewer is null and startup logs a warning about it.
    EXPECT_EQ(app.GetTranscriptViewer(), nullptr);
    EXPECT_TRUE(Logged("Warning: m_pTranscriptViewer is NULL"));
    app.ExitInstance();
    EXPECT_EQ(app.GetLogger(), nullptr);
    EXPECT_EQ(app.GetRegistry(), nullptr);
    auto messages = LogMessages();
    // Guards the size() - 2 index used on the next line.
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 2], "CActiveKapMakerApp::ExitInstance() is starting");
    // The file utilities are destroyed after ExitInstance starts and are the last thing logged,
    // and the log file ends with the logging-off banner. Together these show that the logger
    // outlives every other service.
    EXPECT_EQ(messages.back(), "CFileUtils::~CFileUtils()");
    EXPECT_THAT(kaptest::ReadFile(LogPath()), testing::EndsWith("*** Logging OFF ***\n"));
}

TEST_F(AppTest, RegisteringAControlStartsANewLogAndForwards)
{
    // Started with logging off, so the "before" line written here never appears in the log.
    CActiveKapMakerApp& app = StartApp(false);
    app.GetLogger()->LogF("CTest", "before");
    FakeControl control;
    FakeViewer viewer;
    // With no control or viewer registered, these calls reach nobody: neither fake records them
    // later.
    app.OnCreateKapFinished("/lost.kap");
    app.SetTranscriptFontSize(1);
    EXPECT_EQ(app.GetMainWindow(), nullptr);

    // Registering the main window switches logging on and starts a fresh log, which is why the
    // registration message is the only one listed.
    app.RegisterMainWindow(&control);
    EXPECT_TRUE(app.GetLogger()->IsLoggingOn());
    EXPECT_THAT(LogMessages(),
                ElementsAre("CActiveKapMakerCtrl is registering its main window with the App"));
    app.RegisterTranscriptViewer(&viewer);
    app.ShowTranscriptLine(42, true);
    // Size 5 reaches the viewer as 2 while 0 passes through as 0, so the app converts the size
    // before forwarding it.
    app.SetTranscriptFontSize(5);
    app.SetTranscriptFontSize(0);
    app.ViewExhibit(7);
    app.UpdateButtons();
    app.OnCreateKapFinished("/out/a.kap");
    EXPECT_EQ(app.GetMainWindow(), &control);
    EXPECT_THAT(viewer.calls, ElementsAre("mark 42 on", "font 2", "font 0"));
    EXPECT_THAT(control.calls, ElementsAre("view 7", "buttons", "finished /out/a.kap"));

    // Registering null un-registers the window. Later forwarding is dropped, so the control still
    // holds only its three calls.
    app.RegisterMainWindow(nullptr);
    app.ViewExhibit(8);
    EXPECT_EQ(control.calls.size(), 3u);
    EXPECT_THAT(LogMessages(),
                ElementsAre("CActiveKapMakerCtrl is registering its main window with the App",
                            "Registering non-null transcript viewer", "OnCreateKapFinished",
                            "CActiveKapMakerCtrl is un-registering its main window with the App"));
}

// Help pages are shown by the test instead of a browser.
class RecordingHelpApp : public CActiveKapMakerApp {
public:
    using CActiveKapMakerApp::CActiveKapMakerApp;
    std::vector<std::string> shown;
    bool showSucceeds = true;

protected:
    // Records every requested path, then reports success only when showing is allowed and the file
    // exists. For that reason context-200.html, which is never written, fails.
    bool ShowHelpPage(const std::string& path) override
    {
        shown.push_back(path);
        return showSucceeds && std::filesystem::exists(path);
    }
};

TEST_F(AppTest, HelpShowsPagesByContextNumberAndFallsBackToContents)
{
    std::string help = m_dir / "help";
    std::filesystem::create_directories(help);
    kaptest::WriteFile(help + "/index.html", "<html>");
    kaptest::WriteFile(help + "/context-100.html", "<html>");
    // Help pages are looked up in the folder named by this environment variable.
    m_env.Set("KAPMAKER_HELP_DIR", help);
    RecordingHelpApp app(SAppSetup{&m_presenter, nullptr, ""});
    app.InitInstance();
    // Logging is switched on by hand so that the help messages can be checked.
    app.GetLogger()->SetLoggingOn(true);

    app.WinHelp(100, HELP_CONTEXT);
    app.WinHelp(200, HELP_CONTEXT);
    app.WinHelp(0, 3);
    // Context 100 has its own page. Context 200 has none, so after its failure index.html is shown
    // in its place. The request with value 3 and no context goes straight to index.html.
    EXPECT_THAT(app.shown, ElementsAre(help + "/context-100.html", help + "/context-200.html",
                                       help + "/index.html", help + "/index.html"));
    // A page that is shown successfully logs nothing, including the fallback after context 200.
    EXPECT_THAT(LogMessages(), ElementsAre("Failed to display help context 200", "Displaying help contents"));

    // From here every show fails, so each request and its fallback add failure messages to the
    // log.
    app.showSucceeds = false;
    app.WinHelp(7, HELP_FINDER);
    app.WinHelp(0, 3);
    EXPECT_THAT(LogMessages(), ElementsAre("Failed to display help context 200", "Displaying help contents",
                                           "Failed to display help topic 7", "Displaying help contents",
                                           "Failed to display help TOC", "Failed to display help TOC",
                                           "Displaying help contents", "Failed to display help TOC"));
}

TEST_F(AppTest, StubOperationsLogThatTheyAreNotImplemented)
{
    CActiveKapMakerApp& app = StartApp();
    app.EnableWindow(true);
    app.NotifyViewIsVerbatix();
    app.NotifyViewIsImporter();
    // The boolean queries answer fixed values and log nothing, so only the three void stubs appear
    // in the log.
    EXPECT_FALSE(app.ShowExhibitAlias());
    EXPECT_FALSE(app.AllowsOldPackages());
    EXPECT_FALSE(app.ReservedQueryA());
    EXPECT_TRUE(app.ReservedQueryB());
    EXPECT_THAT(LogMessages(),
                ElementsAre("Warning ActiveKapMakerApp::EnableWindow() is not implemented (yet)",
                            "Warning ActiveKapMakerApp::NotifyViewIsVerbatix() is not implemented (yet)",
                            "Warning ActiveKapMakerApp::NotifyViewIsImporter() is not implemented (yet)"));
}

}  // namespace
