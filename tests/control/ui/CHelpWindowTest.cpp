/*
 * Checks the user guide as installed and the help window that shows it. HelpFolder finds the guide
 * from the running executable's folder, just as the programs do, so every test here needs a help
 * folder that FindDataFolder can reach from there. One test checks the pages the program opens,
 * their titles and their relative links. One checks that shortcuts.html names each toolbar
 * shortcut, and one drives CHelpWindow through a failed page, a link, Back and Escape.
 */
#include "control/ui/CHelpWindow.h"

#include "control/CFileUtils.h"
#include "control/DataFolders.h"
#include "control/ui/CKapToolBar.h"
#include "support/QtScreenshot.h"

#include <gtest/gtest.h>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The user guide as the programs find it: beside the running program, as installed.
std::filesystem::path HelpFolder()
{
    return FindDataFolder(CFileUtils::GetDirectoryOf(RunningExecutablePath()), "help");
}

std::string Read(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty string, since nothing is copied from the failed
    // stream.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(UserGuide, HasThePagesTheProgramOpensAndNoBrokenLinks)
{
    std::filesystem::path folder = HelpFolder();
    // An empty path means FindDataFolder found no help folder, and every later check would be
    // meaningless.
    ASSERT_FALSE(folder.empty());
    for (const char* page : {"index.html", "context-100.html", "context-200.html", "context-300.html",
                             "shortcuts.html", "troubleshooting.html"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(folder / page)) << page;
    }
    // Captures each href or src value up to an optional fragment. For example,
    // href="shortcuts.html#keys" captures shortcuts.html. Values with a colon, such as absolute
    // URLs, and fragment-only links do not match.
    QRegularExpression link(R"re((?:href|src)="([^"#:]+)(#[^"]*)?")re");
    int pages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".html") {
            continue;
        }
        ++pages;
        QString text = QString::fromStdString(Read(entry.path()));
        EXPECT_TRUE(text.contains("<title>")) << entry.path();
        for (const QRegularExpressionMatch& match : link.globalMatch(text)) {
            std::string target = match.captured(1).toStdString();
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / target))
                << entry.path().filename() << " links to the missing " << target;
        }
    }
    // At least ten pages, so a folder that is nearly empty fails even when its few links resolve.
    EXPECT_GE(pages, 10);
}

// The guide's list of shortcuts is the one the user reads: it must name the keys the toolbar really has.
TEST(UserGuide, ShortcutsPageNamesEveryCommandsShortcut)
{
    QString page = QString::fromStdString(Read(HelpFolder() / "shortcuts.html"));
    QSet<QString> named;
    QRegularExpression key("<kbd>([^<]+)</kbd>");
    for (const QRegularExpressionMatch& match : key.globalMatch(page)) {
        // Both the page's keys and the table's shortcuts pass through QKeySequence and toString,
        // so they are compared in one text form.
        named.insert(QKeySequence(match.captured(1)).toString());
    }
    for (const SKapCommandInfo& info : CKapToolBar::Commands()) {
        QKeySequence shortcut(QString::fromUtf8(info.szShortcut));
        // Commands with an empty shortcut are not required on the page.
        if (!shortcut.isEmpty()) {
            EXPECT_TRUE(named.contains(shortcut.toString())) << info.szText << " " << info.szShortcut;
        }
    }
}

TEST(HelpWindowTest, ShowsPagesFollowsLinksAndGoesBack)
{
    std::filesystem::path folder = HelpFolder();
    CHelpWindow help;
    help.SetContentsPage(QString::fromStdString((folder / "index.html").string()));
    // context-999.html does not exist, so ShowPage reports false.
    EXPECT_FALSE(help.ShowPage(QString::fromStdString((folder / "context-999.html").string())));
    ASSERT_TRUE(help.ShowPage(QString::fromStdString((folder / "context-300.html").string())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_TRUE(help.Browser()->toPlainText().contains("Import options"));
    kaptest::SaveScreenshot(help, "help-import-options");

    // The relative link is resolved against the folder of the current page, which is why the full
    // path of index.html is expected.
    emit help.Browser()->anchorClicked(QUrl("index.html"));
    EXPECT_EQ(help.CurrentPage().toStdString(), (folder / "index.html").string());
    EXPECT_TRUE(help.Browser()->isBackwardAvailable());
    // Alt+Left goes back in the browser's history, to the page shown before the link.
    QTest::keyClick(help.Browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(help.CurrentPage().toStdString(), (folder / "context-300.html").string());
    QTest::keyClick(help.Browser(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

}  // namespace
