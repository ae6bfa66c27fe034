/*
 * Tests the control's life and its entry points through the ControlTest fixture. ShowControl
 * returns a control that m_control holds, and resetting m_control destroys it. Each test drives
 * the control through its properties, OnCreateKapClick and the application's OnCreateKapFinished
 * callback, then reads back what it left in the registry and the run log. Pane sizes are written
 * when one control is destroyed and read when the next is shown, so the destroy-then-show order in
 * the first test carries the check. A last test, which needs no fixture, runs SortFilesToOpen over
 * a table of path lists.
 */
#include "ControlFixture.h"
#include "control/CRegistry.h"
#include "control/ui/CKapToolBar.h"
#include "control/ui/CLeftFrame.h"
#include "control/ui/CMinSplitterWnd.h"
#include "support/QtScreenshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QToolButton>

using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

using ControlLifeTest = kaptest::ControlTest;

TEST_F(ControlLifeTest, RegistersBuildsItsPanesAndSavesTheirSizes)
{
    {
        // With a fresh registry in the test's folder, the outer splitter's first pane starts at
        // 500 pixels of the 900.
        CActiveKapMakerCtrl& control = ShowControl(900, 600);
        EXPECT_EQ(m_app->GetMainWindow(), static_cast<void*>(static_cast<QWidget*>(&control)));
        EXPECT_EQ(control.GetToolBar()->height(), CKapToolBar::kHeight);
        EXPECT_EQ(control.GetSplitter()->PaneSize(0), 500);
        // As a drag of the bars leaves them.
        auto setFirst = [](CMinSplitterWnd* splitter, int size) {
            // Keeps the two panes' total and gives the first `size`. For example, panes of 500 and
            // T-500 with size 420 become {420, T-420}.
            splitter->setSizes({size, splitter->PaneSize(0) + splitter->PaneSize(1) - size});
        };
        setFirst(control.GetSplitter(), 420);
        setFirst(control.GetLeftFrame()->GetSplitter(), 300);
        kaptest::SaveScreenshot(control, "control-empty");
        // Destroying the control inside this block is what stores the sizes read below. The
        // reference `control` would dangle afterwards, so the block ends here.
        m_control.reset();
    }
    EXPECT_EQ(m_app->GetMainWindow(), nullptr);
    int width = 0;
    int height = 0;
    // Column0Width holds the outer splitter's first pane and Row0Height holds the left frame's.
    // The last argument is the default when the value is missing.
    m_app->GetRegistry()->ReadDword("Column0Width", width, 0);
    m_app->GetRegistry()->ReadDword("Row0Height", height, 0);
    EXPECT_EQ(width, 420);
    EXPECT_EQ(height, 300);
    // IsSupersetOf lets other messages lie between these. The CLeftFrame check below uses
    // ElementsAre, so it needs exactly those three, in that order.
    EXPECT_THAT(
        LogMessages("CActiveKapMakerCtrl"),
        IsSupersetOf({"construct ActiveKapMakerCtrl finished", "CActiveKapMakerCtrl::OnCreate is starting",
                      "CActiveKapMakerCtrl::CreateSplitter starts", "Creating the left-hand frame",
                      "The minimum width of the LH pane is 200", "CActiveKapMakerCtrl::OnCreate is finishing",
                      "CActiveKapMakerCtrl::OnDestroy", "destruct CActiveKapMakerCtrl starts"}));
    EXPECT_THAT(LogMessages("CLeftFrame"),
                ElementsAre("Creating the top, left-hand frame", "Creating the bottom, left-hand frame",
                            "destruct CLeftFrame starting"));

    // The next control starts with the stored sizes; a stored width below the minimum is raised to it.
    CActiveKapMakerCtrl& again = ShowControl(900, 600);
    EXPECT_EQ(again.GetSplitter()->PaneSize(0), 420);
    EXPECT_EQ(again.GetLeftFrame()->GetSplitter()->PaneSize(0), 300);
    m_control.reset();
    // Written while no control exists, so the next ShowControl reads 50 and raises it to 200, the
    // minimum logged above.
    m_app->GetRegistry()->WriteDword("Column0Width", 50);
    EXPECT_EQ(ShowControl(900, 600).GetSplitter()->PaneSize(0), 200);
}

TEST_F(ControlLifeTest, PropertiesAreStoredAndMarkTheControlModified)
{
    CActiveKapMakerCtrl& control = ShowControl();
    EXPECT_FALSE(control.IsModified());
    for (const char* name : {"KapFilename", "baseUrl", "contact", "client"}) {
        // QObject::setProperty returns true only for a property the class declares, so a misspelt
        // name would fail here rather than become a dynamic property.
        ASSERT_TRUE(control.setProperty(name, QString("value of ") + name)) << name;
        EXPECT_EQ(control.property(name).toString(), QString("value of ") + name);
    }
    EXPECT_TRUE(control.IsModified());
}

TEST_F(ControlLifeTest, CreateKapClickTrimsClientAndContactAndReportsNoTranscript)
{
    CActiveKapMakerCtrl& control = ShowControl();
    // The 40 'c' characters padded with spaces come back trimmed and cut to 30. The contact loses
    // its spaces and its tab.
    control.setProperty("client", QString("   ") + QString(40, 'c') + "  ");
    control.setProperty("contact", "  Jo Bloggs \t");
    QSignalSpy complete(&control, &CActiveKapMakerCtrl::OnCreateKapComplete);
    // With no transcript loaded the click returns 1, and no completion event is sent.
    EXPECT_EQ(control.OnCreateKapClick(), 1);
    EXPECT_EQ(control.property("client").toString(), QString(30, 'c'));
    EXPECT_EQ(control.property("contact").toString(), "Jo Bloggs");
    EXPECT_EQ(complete.count(), 0);
    EXPECT_TRUE(Logged("Our container has called OnCreateKapClick() - we are returning error code 1"));
}

TEST_F(ControlLifeTest, CreationFinishedSetsTheFileNameAndFiresTheCompletionEvent)
{
    CActiveKapMakerCtrl& control = ShowControl();
    QSignalSpy complete(&control, &CActiveKapMakerCtrl::OnCreateKapComplete);
    // A path gives the event an argument of 0 and an empty string gives 1. The file name follows
    // the latest call, so it is empty after the second call and set again after the third.
    m_app->OnCreateKapFinished("/cases/smith/Smith depo.kap");
    m_app->OnCreateKapFinished("");
    ASSERT_EQ(complete.count(), 2);
    EXPECT_EQ(complete[0][0].value<short>(), 0);
    EXPECT_EQ(complete[1][0].value<short>(), 1);
    EXPECT_EQ(control.GetKapFilename(), "");
    // The log line for the empty call ends in a space, because the passed name is appended to the
    // text.
    EXPECT_THAT(LogMessages("CActiveKapMakerCtrl"),
                IsSupersetOf({"OnCreateKapFinished has been passed /cases/smith/Smith depo.kap",
                              "We are about to send an OnCreateKapComplete event to our container",
                              "We have sent an OnCreateKapComplete event to our container",
                              "OnCreateKapFinished has been passed "}));
    m_app->OnCreateKapFinished("/cases/smith/Smith depo.kap");
    EXPECT_EQ(control.GetKapFilename(), "/cases/smith/Smith depo.kap");
}

// Files given on the command line or dropped on the window: a PDF may be the transcript itself or an
// exhibit, which only the workspace's state tells apart; a picture is never a transcript.
TEST(ControlFilesToOpen, FirstFileIsThePackageOrTheMissingTranscript)
{
    // Expected cases: a .txt or a first PDF becomes the document when no transcript is loaded.
    // Once one is loaded, PDFs are all exhibits. A picture first leaves no document and every file
    // becomes an exhibit. A .KAP is the document even with a transcript loaded. Upper-case
    // extensions sort like lower-case ones.
    const struct {
        QStringList paths;
        bool transcriptLoaded;
        QString document;
        QStringList exhibits;
    } cases[] = {
        {{"/c/depo.txt", "/c/Ex 1.pdf", "/c/Ex 2.TIF"}, false, "/c/depo.txt", {"/c/Ex 1.pdf", "/c/Ex 2.TIF"}},
        {{"/c/Depo.PDF", "/c/Ex 1.pdf"}, false, "/c/Depo.PDF", {"/c/Ex 1.pdf"}},
        {{"/c/depo.docx"}, false, "/c/depo.docx", {}},
        {{"/c/Ex 1.pdf", "/c/Ex 2.pdf"}, true, "", {"/c/Ex 1.pdf", "/c/Ex 2.pdf"}},
        {{"/c/scan.JPG", "/c/Ex 1.pdf"}, false, "", {"/c/scan.JPG", "/c/Ex 1.pdf"}},
        {{"/c/old.KAP"}, true, "/c/old.KAP", {}},
        {{}, false, "", {}},
    };
    for (const auto& c : cases) {
        CActiveKapMakerCtrl::SFilesToOpen files =
            CActiveKapMakerCtrl::SortFilesToOpen(c.paths, c.transcriptLoaded);
        // Joining the paths into the failure message tells which case failed.
        EXPECT_EQ(files.szDocument, c.document) << c.paths.join(", ").toStdString();
        EXPECT_EQ(files.exhibits, c.exhibits) << c.paths.join(", ").toStdString();
    }
}

}  // namespace
