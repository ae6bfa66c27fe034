/*
 * Tests the toolbar inside a shown control, and the static tables it is built from. Layout gives
 * the commands in button order, and Commands gives each command's text and shortcut. The tests
 * check the built buttons, icons and menus, the shortcut table against CKeyFilter, and the
 * button-update pass with its enabled event. They also check the drop-down menus and the dialogs
 * their commands open, and ToolbarImages' background replacement and strip loading. A menu or
 * modal dialog blocks in its own loop, so each is inspected and closed by a zero-delay timer armed
 * before it opens.
 */
#include "ControlFixture.h"
#include "Version.h"
#include "control/CFileUtils.h"
#include "control/ui/CKapToolBar.h"
#include "control/ui/CKeyFilter.h"
#include "control/ui/ToolbarImages.h"
#include "support/QtScreenshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <set>

using testing::ElementsAre;

namespace {

using ToolbarTest = kaptest::ControlTest;

TEST_F(ToolbarTest, HasTheTwelveItemsWithTheirTextsSizesAndImages)
{
    CActiveKapMakerCtrl& control = ShowControl(1000, 600);
    CKapToolBar& toolbar = *control.GetToolBar();
    QStringList texts;
    for (QAction* action : toolbar.actions()) {
        texts << (action->isSeparator() ? "|" : action->text());
    }
    EXPECT_EQ(texts, QStringList({"Add Transcript", "Add Exhibits", "Sort Exhibits", "Edit Exhibit",
                                  "Remove Exhibit", "View Exhibit", "|", "New KAP", "Edit KAP", "|",
                                  "Options", "Help"}));
    for (int command : CKapToolBar::Layout()) {
        // Entries of 0 in the layout have no button and are skipped.
        if (command == 0) {
            continue;
        }
        QToolButton* button = toolbar.Button(command);
        ASSERT_NE(button, nullptr) << command;
        EXPECT_GE(button->width(), CKapToolBar::kButtonWidth) << command;
        EXPECT_GE(button->height(), CKapToolBar::kButtonHeight) << command;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << command;
        QIcon icon = toolbar.Action(command)->icon();
        // Every icon offers exactly one size, 30 by 19 pixels.
        EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(30, 19)})) << command;
    }
    // The Options menu holds only Import Options, and the Help menu holds About, then Help
    // Contents.
    EXPECT_EQ(toolbar.Menu(ID_OPTIONS_MENU)->actions(), QList<QAction*>({toolbar.Action(ID_IMPORT_OPTIONS)}));
    EXPECT_EQ(toolbar.Menu(ID_HELP_MENU)->actions(),
              QList<QAction*>({toolbar.Action(ID_ABOUT), toolbar.Action(ID_HELP_CONTENTS)}));
}

// Every command has a shortcut of its own (the About box through its menu's mnemonic), and none of
// them is a key that the control keeps from its container.
TEST(ToolbarShortcuts, AreDistinctAndNotKeptByTheKeyFilter)
{
    std::set<QString> seen;
    for (const SKapCommandInfo& info : CKapToolBar::Commands()) {
        QString text = QString::fromUtf8(info.szText);
        // About has no shortcut of its own, so its text must carry an '&' mnemonic instead.
        if (info.iCommand == ID_ABOUT) {
            EXPECT_TRUE(text.contains('&'));
            continue;
        }
        QKeySequence shortcut(QString::fromUtf8(info.szShortcut));
        // Exactly one key combination, so shortcut[0] is the whole shortcut.
        ASSERT_EQ(shortcut.count(), 1) << info.szText;
        // insert returns false in .second for a shortcut already seen.
        EXPECT_TRUE(seen.insert(shortcut.toString()).second) << info.szShortcut;
        QKeyCombination key = shortcut[0];
        EXPECT_EQ(CKeyFilter::Classify(key.key(), key.keyboardModifiers()), CKeyFilter::EHandling::Pass)
            << info.szShortcut;
    }
}

TEST_F(ToolbarTest, ButtonUpdateRunsInItsOrderAndFiresTheEnabledEvent)
{
    CActiveKapMakerCtrl& control = ShowControl();
    QSignalSpy enabled(&control, &CActiveKapMakerCtrl::OnCreateKapEnabled);
    // Turning the log off and on again leaves only what follows in it. The exact match below shows
    // that the construction messages written by ShowControl are gone.
    m_app->GetLogger()->SetLoggingOn(false);
    m_app->GetLogger()->SetLoggingOn(true);
    m_app->UpdateButtons();
    ASSERT_EQ(enabled.count(), 1);
    // With an empty workspace only Add Transcript and Edit KAP are enabled, so the event carries
    // 0.
    EXPECT_EQ(enabled[0][0].value<short>(), 0);
    EXPECT_THAT(LogMessages("CActiveKapMakerCtrl"),
                ElementsAre("updateToolbarButtonStates - ADD TRANSCRIPT is enabled",
                            "updateToolbarButtonStates - EDIT KAP is enabled"));
    CKapToolBar& toolbar = *control.GetToolBar();
    EXPECT_TRUE(toolbar.IsCommandEnabled(ID_HELP_MENU));
    EXPECT_TRUE(toolbar.IsCommandEnabled(ID_ADD_TRANSCRIPT));
    EXPECT_FALSE(toolbar.IsCommandEnabled(ID_ADD_EXHIBITS));
}

TEST_F(ToolbarTest, DropDownMenusLogAndRunTheirCommands)
{
    // m_env restores this variable when the test ends.
    m_env.Set("KAPMAKER_HELP_DIR", m_dir.Path());
    CActiveKapMakerCtrl& control = ShowControl();
    CKapToolBar& toolbar = *control.GetToolBar();
    for (int command : {ID_OPTIONS_MENU, ID_HELP_MENU}) {
        // showMenu blocks until the menu closes, so the timer armed before it closes the menu from
        // inside that loop. Without the timer the test would not return.
        QTimer::singleShot(0, [&toolbar, command] { toolbar.Menu(command)->close(); });
        toolbar.Button(command)->showMenu();
    }
    EXPECT_TRUE(Logged("User clicked drop-down menu for Options"));
    EXPECT_TRUE(Logged("User clicked drop-down menu for Help"));

    QTimer::singleShot(0, [] {
        QWidget* about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->windowTitle(), "About Verbatix KAPMaker");
        auto* version = about->findChild<QLabel*>("versionLine");
        ASSERT_NE(version, nullptr);
        // KAP_VERSION_TEXT is joined to the literal at compile time, so it must expand to a string
        // literal.
        EXPECT_EQ(version->text(), "Verbatix KAPMaker version " KAP_VERSION_TEXT);
        kaptest::SaveScreenshot(*about, "about-dialog");
        about->close();
    });
    // trigger returns only after the timer has closed the modal About box.
    toolbar.Action(ID_ABOUT)->trigger();
}

// The drop-down buttons' own actions (Alt+O, Alt+H) open their menus; Import Options opens the options
// dialog in settings mode, whose Help opens the options page of the guide; Help Contents the guide.
TEST_F(ToolbarTest, MenuActionsOpenTheMenusTheOptionsAndTheHelp)
{
    // Opening the guide runs this command. /bin/true exits without showing anything, so the help
    // commands finish without a window.
    m_app->GetFileUtils()->SetOpenCommand("/bin/true");
    CActiveKapMakerCtrl& control = ShowControl();
    CKapToolBar& toolbar = *control.GetToolBar();
    for (int menu : {ID_OPTIONS_MENU, ID_HELP_MENU}) {
        bool shown = false;
        QTimer::singleShot(0, [&toolbar, menu, &shown] {
            // Read inside the menu's loop, because the menu is already closed when trigger
            // returns.
            shown = toolbar.Menu(menu)->isVisible();
            toolbar.Menu(menu)->close();
        });
        toolbar.Action(menu)->trigger();
        EXPECT_TRUE(shown) << menu;
    }

    QTimer::singleShot(0, [] {
        QWidget* options = QApplication::activeModalWidget();
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->windowTitle(), "Import Options");
        QPushButton* save = options->findChild<QPushButton*>("accept");
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->text(), "&Save");
        kaptest::SaveScreenshot(*options, "import-options-from-menu");
        QPushButton* help = options->findChild<QPushButton*>("help");
        ASSERT_NE(help, nullptr);
        help->click();
        options->close();
    });
    toolbar.Action(ID_IMPORT_OPTIONS)->trigger();
    EXPECT_TRUE(Logged("User wants to edit the import options"));
    toolbar.Action(ID_HELP_CONTENTS)->trigger();
    EXPECT_FALSE(Logged("Failed to display help context 300"));
    EXPECT_FALSE(Logged("Failed to display help TOC"));
}

TEST(ToolbarImagesTest, GreyBecomesTheButtonColourBlackTheMask)
{
    // A 60-pixel strip holds two 30 by 19 images. Grey 192 is the background to replace.
    QImage strip(60, 19, QImage::Format_RGB32);
    strip.fill(qRgb(192, 192, 192));
    strip.setPixel(3, 3, qRgb(0, 0, 0));
    strip.setPixel(4, 4, qRgb(10, 20, 30));
    std::vector<std::string> log;
    ASSERT_TRUE(ToolbarImages::ReplaceBackgroundColor(strip, QColor(1, 2, 3),
                                                      [&](const std::string& line) { log.push_back(line); }));
    // The grey becomes the given colour, and the pixel of another colour is left as it was. An
    // empty log means nothing failed.
    EXPECT_EQ(strip.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(strip.pixel(4, 4), qRgb(10, 20, 30));
    EXPECT_TRUE(log.empty());

    kaptest::TempDir dir;
    std::string path = dir / "strip.png";
    strip.save(QString::fromStdString(path));
    QList<QPixmap> images =
        ToolbarImages::Load(QString::fromStdString(path), Qt::white, [](const std::string&) {});
    ASSERT_EQ(images.size(), 2);
    QImage first = images[0].toImage();
    // After loading, black is the mask, so pixel (3,3) is fully transparent while (4,4) stays
    // opaque.
    EXPECT_EQ(qAlpha(first.pixel(3, 3)), 0);
    EXPECT_EQ(qAlpha(first.pixel(4, 4)), 255);
}

TEST(ToolbarImagesTest, AnEightBitStripKeepsItsGreyWithTheReasonLogged)
{
    // An 8-bit indexed strip filled with index 0, the grey, is one 30-pixel image wide.
    QImage strip(30, 19, QImage::Format_Indexed8);
    strip.setColorTable({qRgb(192, 192, 192), qRgb(10, 20, 30)});
    strip.fill(0);
    kaptest::TempDir dir;
    std::string path = dir / "strip8.png";
    ASSERT_TRUE(strip.save(QString::fromStdString(path)));
    std::vector<std::string> log;
    QList<QPixmap> images = ToolbarImages::Load(QString::fromStdString(path), Qt::white,
                                                [&](const std::string& line) { log.push_back(line); });
    // Loading still yields the image. Only the background replacement is skipped, and the two
    // messages say why.
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].toImage().pixel(0, 0), qRgb(192, 192, 192));
    EXPECT_THAT(
        log,
        ElementsAre(
            "Unexpected bit depth: 8 instead of 24",
            "ReplaceBackgroundColor failed, but we'll keep going.  Your images may have a grey background of slightly the wrong shade."));
}

}  // namespace
