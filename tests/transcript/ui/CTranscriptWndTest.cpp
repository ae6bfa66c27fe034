/*
 * Checks the transcript pane inside the PaneTest fixture. Items are loaded into the pane's store,
 * and the test maps between importer ordinals, which count body lines only, and pane lines, which
 * include headers and footers. It covers the Importer and Verbatix views, refusals from worker
 * threads, and exhibit hyperlinks opened by click or Enter. It also covers line marking, font size
 * from the setting and the context menu, clipboard copy, caret keys, and scrolling on the
 * ten-thousand scale. Checks that inspect drawing grab the viewport and read pixel colours.
 */
#include "transcript/ui/CTranscriptWnd.h"

#include "control/CRegistry.h"
#include "exhibits/CExhibit.h"
#include "support/QtScreenshot.h"
#include "transcript/LTransText.h"
#include "transcript/ui/CLTextWndImpl.h"
#include "transcript/ui/PaneFixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

using kaptest::PaneTest;

// The pane lines become 0 header, 1 and 2 body, 3 footer, 4 header, 5 and 6 body. The "=" items
// add no line but name the page they close, so the pages are named 7 and 8.
const std::vector<std::string> kTwoPages = {"#    PAGE 7",
                                            "1 Q. Did you see Exhibit 12 before?",
                                            "2 A. Yes, I did.",
                                            "#Acme Reporting",
                                            "=7",
                                            "#    PAGE 8",
                                            "1 Q. When?",
                                            "2 A. Last week.",
                                            "=8"};

// Reads a pane line's stored text through a 512-byte buffer.
std::string LineText(CTranscriptWnd& pane, int paneLine)
{
    char text[512];
    pane.GetTextStore()->GetLineText(paneLine, text, sizeof text);
    return text;
}

TEST_F(PaneTest, LoadsPagesAndMapsLinesInBothViews)
{
    CTranscriptWnd& pane = MakePane();
    Load(kTwoPages, false);
    LTransText& store = *pane.GetTextStore();

    ASSERT_EQ(store.GetLineCount(), 7);
    char name[8];
    store.GetPageName(0, name, sizeof name);
    EXPECT_STREQ(name, "7");
    store.GetPageName(1, name, sizeof name);
    EXPECT_STREQ(name, "8");
    // In the Importer view the header's ten characters are padded with 70 spaces to 80.
    EXPECT_EQ(LineText(pane, 0), "    PAGE 7" + std::string(70, ' '));
    EXPECT_EQ(store.GetLineFlags(0), lfHeaderFooter);
    const std::vector<int> importerToPane = {1, 2, 5, 6};
    for (int ordinal = 0; ordinal < 4; ++ordinal) {
        EXPECT_EQ(pane.MapLine(ordinal), importerToPane[ordinal]);
    }
    const std::vector<int> paneToImporter = {0, 0, 1, 2, 2, 2, 3};
    for (int line = 0; line < 7; ++line) {
        EXPECT_EQ(pane.ReverseMapLine(line), paneToImporter[line]) << line;
    }
    // Out-of-range numbers give 0 and log a message rather than failing.
    EXPECT_EQ(pane.MapLine(4), 0);
    EXPECT_EQ(pane.ReverseMapLine(7), 0);
    EXPECT_TRUE(Logged("Can't map line number 4"));
    EXPECT_TRUE(Logged("Can't reverse map line number 7"));

    std::string text;
    EXPECT_TRUE(pane.GetMappedLineText(2, text));
    EXPECT_EQ(text, "Q. When?");
    EXPECT_EQ(pane.CountNonSpace(1, 6), 5);

    // Importer view: every line takes its place; Verbatix view: headers and footers take none.
    EXPECT_TRUE(pane.IsImporterView());
    EXPECT_TRUE(Logged("In Importer view - longest line is 80"));
    EXPECT_GT(Text().GetLineHeight(0), 0);
    EXPECT_FALSE(Text().ColumnPoint(0, 0).isNull());
    pane.SetView(true);
    EXPECT_FALSE(pane.IsImporterView());
    // The longest line is now 33, the length of "Q. Did you see Exhibit 12 before?", because the
    // 80-character headers no longer count.
    EXPECT_TRUE(Logged("In Verbatix view - longest line is 33"));
    EXPECT_EQ(Text().GetLineHeight(0), 0);
    EXPECT_TRUE(Text().ColumnPoint(0, 0).isNull());
    EXPECT_EQ(Text().PositionAt(QPoint(5, 1)).iLine, 1);
    EXPECT_EQ(Text().PositionAt(Text().ColumnPoint(5, 2)).iLine, 5);
    EXPECT_TRUE(Text().IsFirstLineOfPage(1));
    EXPECT_FALSE(Text().IsFirstLineOfPage(2));
    EXPECT_TRUE(Text().IsFirstLineOfPage(5));
    EXPECT_FALSE(Text().IsFirstLineOfPage(6));
    EXPECT_FALSE(Text().IsFirstLineOfPage(0));
}

TEST_F(PaneTest, AWorkerFilledStoreIsAttachedWithItsMaps)
{
    CTranscriptWnd& pane = MakePane();
    auto trans = std::make_unique<LTrans>();
    // The appender fills the store away from the pane, which later takes it over with its line
    // maps through AttachFilledText.
    LTransAppender filled(trans->GetText());
    filled.AppendPageBreak("");
    filled.AppendHeaderFooter("HEADER");
    filled.AppendLine("1", "first");
    filled.AppendLine("2", "second");

    LTrans other;
    // The appender belongs to trans's text, so attaching it to another transcript is refused.
    EXPECT_FALSE(pane.AttachFilledText(&other, filled));
    ASSERT_TRUE(pane.AttachFilledText(trans.get(), std::move(filled)));
    pane.SetView(true);
    EXPECT_EQ(pane.MapLine(1), 2);
    EXPECT_EQ(pane.ReverseMapLine(0), 0);
    EXPECT_TRUE(pane.AppendLine("3", "third"));
    EXPECT_EQ(pane.MapLine(2), 3);

    // A worker may not append to the pane: what the window shows is changed on its own thread only.
    bool appended = true;
    // AppendLine returns false, so SetView(false) is also called. The two together must give
    // false, but only AppendLine logs a refusal.
    std::thread worker([&] { appended = pane.AppendLine("4", "from a worker") || pane.SetView(false); });
    worker.join();
    EXPECT_FALSE(appended);
    EXPECT_EQ(trans->GetText().GetLineCount(), 4);
    EXPECT_TRUE(Logged("Refusing AppendLine from outside the user-interface thread"));
    EXPECT_FALSE(Logged("Refusing SetView from outside the user-interface thread"));
    // Detaches trans, which is destroyed at the end of this body, before TearDown destroys the
    // pane.
    pane.SetText(nullptr);
}

// "Q. Did you see " is 15 characters, so the mention "Exhibit 12" covers columns 15 to 24.
TEST_F(PaneTest, AClickOnAHyperlinksFirstOrLastCharacterOpensTheExhibitAndOnePastItDoesNot)
{
    CTranscriptWnd& pane = MakePane();
    Load(kTwoPages);
    CExhibit exhibit(nullptr, 7, "/d", "Exhibit 12.pdf");
    CExhibitHit hit;
    hit.off = 11;  // "Q.Didyousee"
    hit.len = 9;   // "Exhibit12"
    exhibit.AddHit(hit);
    ASSERT_TRUE(pane.HighlightExhibit(&exhibit));
    CTranscriptLineToSegmentMap::Segments segments;
    ASSERT_TRUE(pane.GetSegmentMap().FindSegments(1, segments, true));
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].GetStart(), 15);
    // GetEnd is one past the last column, 24.
    EXPECT_EQ(segments[0].GetEnd(), 25);

    struct SCase {
        const char* name;
        int column;
        double into;  // how far into the character
        bool opens;
    };
    const SCase cases[] = {
        {"first character", 15, 0.25, true},
        {"last character", 24, 0.5, true},
        {"just after (end inclusive)", 25, 0.25, true},
        {"one past", 25, 0.8, false},
        {"before", 14, 0.25, false},
        {"far after", 28, 0.5, false},
    };
    for (const SCase& c : cases) {
        m_control.m_viewed.clear();
        // A quarter into column 25 still opens the exhibit, but 0.8 into it does not.
        QPoint point = InCharacter(1, c.column, c.into);
        Mouse(QEvent::MouseMove, point, Qt::NoButton);
        // Hovering sets the cursor, a pointing hand over the link and an I-beam elsewhere.
        EXPECT_EQ(Viewport().cursor().shape(), c.opens ? Qt::PointingHandCursor : Qt::IBeamCursor) << c.name;
        Click(point);
        EXPECT_EQ(m_control.m_viewed, c.opens ? std::vector<int>{7} : std::vector<int>{}) << c.name;
    }

    // A selection dragged onto the hyperlink does not open it.
    m_control.m_viewed.clear();
    Mouse(QEvent::MouseButtonPress, InCharacter(1, 3, 0.5));
    Mouse(QEvent::MouseMove, InCharacter(1, 20, 0.5));
    Mouse(QEvent::MouseButtonRelease, InCharacter(1, 20, 0.5));
    EXPECT_TRUE(m_control.m_viewed.empty());
    // The drag covers columns 3 to 19, ending at the "b" of "Exhibit", and the release opens
    // nothing.
    EXPECT_EQ(Text().SelectedText(), "Did you see Exhib");

    // Enter with the caret in the hyperlink opens it too.
    Text().MoveCaret({1, 18}, false);
    QTest::keyClick(&Text(), Qt::Key_Return);
    EXPECT_EQ(m_control.m_viewed, std::vector<int>{7});

    // Blue underline under the mention, black text around it.
    QImage picture = Picture();
    // Treats the column point's y as the line's middle: step back (height - 1) / 2 to the top,
    // then down height - 1 to the last pixel row. With height 17 that is y - 8 + 16.
    int underline =
        InCharacter(1, 0, 0).y() - (Text().GetLineHeight(1) - 1) / 2 + Text().GetLineHeight(1) - 1;
    EXPECT_EQ(picture.pixelColor(InCharacter(1, 20, 0.5).x(), underline), QColor(0, 0, 255));
    // Column 10 is outside the link, so the underline row there is background white.
    EXPECT_EQ(picture.pixelColor(InCharacter(1, 10, 0.5).x(), underline), QColor(Qt::white));

    pane.ResetExhibits();
    EXPECT_FALSE(pane.GetSegmentMap().FindSegments(1, segments, true));
}

TEST_F(PaneTest, MarkingALineTakesTheMarkFromTheLineMarkedBefore)
{
    CTranscriptWnd& pane = MakePane();
    Load(kTwoPages);
    LTransText& store = *pane.GetTextStore();
    pane.MarkLine(0, true);
    pane.MarkLine(3, true);
    EXPECT_EQ(store.GetLineFlags(1) & lfMarked, 0);
    EXPECT_EQ(store.GetLineFlags(6) & lfMarked, lfMarked);
    EXPECT_EQ(pane.GetMarkedLine(), 6);
    QImage picture = Picture();
    // The marked line is painted grey 221 behind its text, while other lines stay white.
    EXPECT_EQ(picture.pixelColor(InCharacter(6, 40, 0.5)), QColor(221, 221, 221));
    EXPECT_EQ(picture.pixelColor(InCharacter(1, 40, 0.5)), QColor(Qt::white));

    pane.UnmarkLine();
    EXPECT_EQ(store.GetLineFlags(6) & lfMarked, 0);
    EXPECT_EQ(pane.GetMarkedLine(), -1);
}

// Answers the next popup menu: triggers the entry with this text, or closes the menu when it is empty.
void AnswerPopup(const QString& entry)
{
    // A zero timer runs once an event loop turns, which is the popup's own loop started by the
    // context menu event. It must therefore be queued before that event is sent.
    QTimer::singleShot(0, [entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            // An empty entry matches no action, so the menu is closed without a choice.
            if (!entry.isEmpty() && action->text() == entry) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
}

TEST_F(PaneTest, FontSizeComesFromTheSettingAndTheMenuAndShowsTheVerbatixView)
{
    m_app->GetRegistry()->WriteDword("FontSize", 2);
    CTranscriptWnd& pane = MakePane();
    // Setting 2 gives 140 tenths of a point.
    EXPECT_EQ(Text().GetFontTenths(), 140);
    Load(kTwoPages, false);

    // Size 0 gives 80 tenths, switches to the Verbatix view and writes 0 back to the setting.
    pane.SetFontSize(0);
    EXPECT_EQ(Text().GetFontTenths(), 80);
    EXPECT_FALSE(pane.IsImporterView());
    int stored = -1;
    m_app->GetRegistry()->ReadDword("FontSize", stored, -1);
    EXPECT_EQ(stored, 0);
    EXPECT_TRUE(Logged("Set the font to 0 points"));

    QPoint point = InCharacter(1, 2, 0.5);
    QContextMenuEvent dismissed(QContextMenuEvent::Mouse, point, Viewport().mapToGlobal(point));
    AnswerPopup("");
    QApplication::sendEvent(&Viewport(), &dismissed);
    // Closing the menu without a choice leaves the font as it was.
    EXPECT_EQ(Text().GetFontTenths(), 80);

    QContextMenuEvent chosen(QContextMenuEvent::Mouse, point, Viewport().mapToGlobal(point));
    AnswerPopup("&Large font");
    QApplication::sendEvent(&Viewport(), &chosen);
    EXPECT_EQ(Text().GetFontTenths(), 140);
    m_app->GetRegistry()->ReadDword("FontSize", stored, -1);
    EXPECT_EQ(stored, 2);

    // Ctrl+Minus steps down one size, from large to medium.
    QTest::keyClick(&Text(), Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(Text().GetFontSizeChoice(), CLTextWndImpl::kMediumFont);
}

TEST_F(PaneTest, CopiesTheSelectionAsShownWithWindows1252Decoded)
{
    MakePane();
    // The first line holds bytes above 127 that the copy must turn into Unicode. The footer, page
    // break and header are there to be left out of the copy.
    Load({"1 \x93Quoted\x94 caf\xe9 \x80", "2 second line", "#FOOTER", "=1", "#HEADER", "1 third\tline"});
    // Pressing and releasing a tenth into column 3 puts the caret before the "o" of "Quoted".
    // Shift+End then selects to the end of the line.
    Mouse(QEvent::MouseButtonPress, InCharacter(0, 3, 0.1));
    Mouse(QEvent::MouseButtonRelease, InCharacter(0, 3, 0.1));
    QTest::keyClick(&Text(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&Text(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8("oted\xe2\x80\x9d caf\xc3\xa9 \xe2\x82\xac"));

    QTest::keyClick(&Text(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Text(), Qt::Key_C, Qt::ControlModifier);
    // Select-all copies only the body texts, without line numbers, joined by newlines, and the tab
    // in "third\tline" comes out as a space.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QString::fromUtf8(
                  "\xe2\x80\x9cQuoted\xe2\x80\x9d caf\xc3\xa9 \xe2\x82\xac\nsecond line\nthird line"));
}

// In the Verbatix view the caret passes over the hidden header and footer lines.
TEST_F(PaneTest, TheCaretMovesByKeyAndShiftExtendsTheSelection)
{
    MakePane();
    Load(kTwoPages);
    Text().setFocus();
    struct SCase {
        const char* name;
        LTextWnd::SPosition from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        LTextWnd::SPosition to;
        const char* selected;
    };
    const SCase cases[] = {
        {"left wraps over the hidden lines", {5, 0}, Qt::Key_Left, Qt::NoModifier, {2, 14}, ""},
        {"right wraps over them", {2, 14}, Qt::Key_Right, Qt::NoModifier, {5, 0}, ""},
        {"home", {1, 7}, Qt::Key_Home, Qt::NoModifier, {1, 0}, ""},
        {"end of the text", {1, 7}, Qt::Key_End, Qt::ControlModifier, {6, 13}, ""},
        {"start of the text", {5, 3}, Qt::Key_Home, Qt::ControlModifier, {1, 0}, ""},
        {"shift+end selects", {2, 3}, Qt::Key_End, Qt::ShiftModifier, {2, 14}, "Yes, I did."},
        {"shift+down selects a line on", {2, 12}, Qt::Key_Down, Qt::ShiftModifier, {5, 8}, "d.\nQ. When?"},
    };
    for (const SCase& c : cases) {
        Text().MoveCaret(c.from, false);
        QTest::keyClick(&Text(), c.key, c.modifiers);
        EXPECT_EQ(Text().GetCaret(), c.to) << c.name;
        EXPECT_EQ(Text().SelectedText(), c.selected) << c.name;
    }
}

TEST_F(PaneTest, ScrollsOnTheTenThousandScaleAndStopsAtTheLastPage)
{
    CTranscriptWnd& pane = MakePane(720, 300);
    std::vector<std::string> items;
    // Builds 400 body lines. After every 25th comes a footer and a page break labelled with the
    // page count so far, which makes 16 pages.
    for (int line = 1; line <= 400; ++line) {
        items.push_back(std::to_string(line % 25 + 1) + " line " + std::to_string(line));
        if (line % 25 == 0) {
            items.push_back("#PAGE FOOTER");
            items.push_back("=" + std::to_string(line / 25));
        }
    }
    Load(items);
    QScrollBar* bar = Text().verticalScrollBar();
    // The bar's range plus its page step always equals kScrollScale, however many lines there are.
    EXPECT_EQ(bar->maximum() + bar->pageStep(), LTextWnd::kScrollScale);
    EXPECT_EQ(bar->value(), 0);

    // A top line past the end is limited, so the bar sits at its maximum and the last body line is
    // still fully in view.
    Text().SetTopLine(100000);
    int last = pane.GetTextStore()->GetLineCount() - 2;  // the last line shown: a footer ends the text
    EXPECT_EQ(bar->value(), bar->maximum());
    QPoint lastLine = Text().ColumnPoint(last, 0);
    ASSERT_FALSE(lastLine.isNull());
    EXPECT_LE(lastLine.y() + Text().GetLineHeight(last) / 2, Text().viewport()->height());
    // The line above the top line is not shown.
    EXPECT_TRUE(Text().ColumnPoint(Text().GetTopLine() - 1, 0).isNull());

    bar->setValue(bar->maximum() / 2);
    int middle = Text().GetTopLine();
    // Half the bar's range puts the top line within 20 lines of half the text.
    EXPECT_NEAR(middle, last / 2, 20);
    // A wheel delta of -120, one notch, must move the top line further down.
    QWheelEvent wheel(QPointF(10, 10), Text().viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Text().viewport(), &wheel);
    EXPECT_GT(Text().GetTopLine(), middle);

    // Scrolling to a line puts it in the middle of the window.
    pane.ScrollToLine(200);
    // ScrollToLine takes an ordinal, so it is mapped to find the pane line that should sit about
    // half a page below the top.
    int shown = pane.MapLine(200);
    EXPECT_NEAR(shown - Text().GetTopLine(), pane.GetLinesPerPage() / 2, 2);
    kaptest::SaveScreenshot(pane, "pane_scrolled");
}

}  // namespace
