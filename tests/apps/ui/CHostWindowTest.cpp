/*
 * Checks the desktop window that hosts the control through Qt, with the services fixture providing
 * the application, its registry, scripted dialogs and the log. The Create KAP button and Ctrl+S
 * follow the control's OnCreateKapEnabled signal, and requests are counted from the control's log
 * messages. The application's OnCreateKapFinished sets the package line and status bar. Another
 * test checks title updates with a fallback, and the last closes the window while an import waits
 * in its options dialog.
 */
#include "CHostWindow.h"
#include "CKapMakerGuiApp.h"

#include "control/CRegistry.h"
#include "control/ServicesFixture.h"
#include "control/ui/CActiveKapMakerCtrl.h"
#include "control/ui/CLeftFrame.h"
#include "support/QtScreenshot.h"
#include "workspace/CWorkspace.h"
#include "workspace/ui/CExhibitWnd.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

namespace {

// The desktop program's window as a container of the control: its Create KAP button and the package line.
class HostWindowTest : public kaptest::ServicesTest {
protected:
    void SetUp() override { StartApp(); }

    // Each log message that starts with the container-call text adds one, since starts_with gives
    // a bool.
    int CreateRequests() const
    {
        int count = 0;
        for (const std::string& message : LogMessages("CActiveKapMakerCtrl")) {
            count += message.starts_with("Our container has called OnCreateKapClick()");
        }
        return count;
    }
};

TEST_F(HostWindowTest, CreateKapFollowsTheControlsEventsAndShowsThePackage)
{
    CHostWindow window;
    window.show();
    QApplication::setActiveWindow(&window);
    // The window must be active for the key clicks below to reach its shortcut.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QPushButton& create = *window.GetCreateButton();
    CActiveKapMakerCtrl& control = *window.GetControl();
    EXPECT_EQ(window.windowTitle(), "KAPMaker");
    EXPECT_FALSE(create.isEnabled());
    kaptest::SaveScreenshot(window, "host-window-empty");

    // Ctrl+S does nothing while creation is not possible.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(CreateRequests(), 0);

    // Enabled by the control's event; pressing it calls OnCreateKapClick, whose answer (no transcript) the
    // window shows, and the button update that follows disables it again.
    emit control.OnCreateKapEnabled(1);
    ASSERT_TRUE(create.isEnabled());
    QTest::mouseClick(&create, Qt::LeftButton);
    EXPECT_EQ(CreateRequests(), 1);
    EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("Add a transcript first"));
    EXPECT_FALSE(create.isEnabled());
    // Enabled again, Ctrl+S makes a second request.
    emit control.OnCreateKapEnabled(1);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(CreateRequests(), 2);

    m_app->OnCreateKapFinished("/cases/smith/Smith depo.kap");
    EXPECT_EQ(window.GetPackageText(), "Package: /cases/smith/Smith depo.kap");
    EXPECT_EQ(window.statusBar()->currentMessage(), "Package created.");
    kaptest::SaveScreenshot(window, "host-window-package-created");
    // An empty path means creation did not finish, and the status bar says so.
    m_app->OnCreateKapFinished("");
    EXPECT_EQ(window.statusBar()->currentMessage(), "No package was created.");
}

TEST_F(HostWindowTest, MainWindowTitleNamesTheTranscriptAndFallsBackToTheProgram)
{
    CHostWindow window;
    CKapMakerGuiApp gui;
    gui.SetTitleWindow(&window);
    gui.SetMainWindowTitle("KAPMaker - Deposition of Jane Roe");
    EXPECT_EQ(window.windowTitle(), "KAPMaker - Deposition of Jane Roe");
    // A title of only spaces falls back to the program's name.
    gui.SetMainWindowTitle("  ");
    EXPECT_EQ(window.windowTitle(), "KAPMaker");
    gui.SetMainWindowTitle("KAPMaker - D\xe9position");  // the program's text is Windows-1252
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("KAPMaker - D\u00e9position"));
}

TEST_F(HostWindowTest, ClosingWhileAnImportRunsCancelsItAndClosesOnceItHasStopped)
{
    CHostWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    CExhibitWnd& exhibits = *window.GetControl()->GetLeftFrame()->GetExhibitWnd();
    // The import waits in its options dialog while the user closes the program.
    m_app->GetRegistry()->WriteDword("ShowThisDialogWhenImporting", 1);
    bool closedWhileBusy = false;
    // Retries every 10 ms until a modal dialog is active, accepts it, and then tries to close the
    // window while the import still runs.
    std::function<void()> whenOptionsShow = [&] {
        auto* options = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!options) {
            QTimer::singleShot(10, whenOptionsShow);
            return;
        }
        options->findChild<QAbstractButton*>("accept")->click();
        // close must refuse while the import is busy; the window then closes by itself once the
        // cancelled import has stopped.
        closedWhileBusy = !window.close() && exhibits.IsBusy();
    };
    // Runs from the event loop that the import's dialogs enter during OnChooseTranscript below.
    QTimer::singleShot(0, whenOptionsShow);
    // Answers the file chooser with the sample transcript.
    m_dialogs.ScriptChoice({std::string(KAP_SAMPLE_DIR) + "/Deposition of Jane Roe.txt"});
    exhibits.OnChooseTranscript();
    // Waits up to 30 seconds for the delayed close to hide the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, 30000));
    EXPECT_TRUE(closedWhileBusy);
    EXPECT_FALSE(exhibits.IsBusy());
    // The cancelled import leaves no transcript loaded.
    EXPECT_FALSE(exhibits.Workspace().IsTranscriptLoaded());
    EXPECT_TRUE(Logged("User cancelled import"));
}

}  // namespace
