/*
 * Checks the word wheel list held in an LIndexTabWnd beside a pane loaded through the fixture.
 * Typing in the list or the find box selects a word. A click on a reference, or Enter, sends a
 * show-word event that the attached CWordShower turns into a highlight in the pane. Rebuilds are
 * accepted only on the user-interface thread. Ctrl+Shift with a right-click or the D key writes
 * the index dump to a file chosen through the scripted dialog.
 */
#include "transcript/ui/LWordIndexWnd.h"

#include "support/QtScreenshot.h"
#include "transcript/ui/LIndexTabWnd.h"
#include "transcript/ui/LWordWheelDelegate.h"
#include "transcript/ui/LWordWheelModel.h"
#include "transcript/ui/PaneFixture.h"

#include <QLineEdit>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

using kaptest::PaneTest;

// 300 body lines on pages of 25; "zanzibar" on lines 40 and 250 (ordinals), at columns 7 to 14.
std::vector<std::string> LongTranscript()
{
    std::vector<std::string> items;
    for (int ordinal = 0; ordinal < 300; ++ordinal) {
        std::string word = ordinal == 40 || ordinal == 250 ? "zanzibar" : "sentence";
        // "Q. The " is 7 characters, so the word takes columns 7 to 14. Page labels are ordinal /
        // 25 + 1 and line names ordinal % 25 + 1, so ordinal 40 is 2:16 and ordinal 250 is 11:1.
        items.push_back(std::to_string(ordinal % 25 + 1) + " Q. The " + word + " of record " +
                        std::to_string(ordinal));
        if (ordinal % 25 == 24) {
            items.push_back("#Footer of the page");
            items.push_back("=" + std::to_string(ordinal / 25 + 1));
        }
    }
    return items;
}

class WordWheelTest : public PaneTest {
protected:
    // Must follow Load, because the rebuild reads m_trans2, the transcript the pane was left on.
    // The CWordShower is added first so that show-word events from the list reach the pane.
    LIndexTabWnd& MakeWheel()
    {
        m_wheel = std::make_unique<LIndexTabWnd>(m_app.get());
        m_wheel->resize(300, 420);
        m_wheel->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(m_wheel.get()));
        m_shower = std::make_unique<kaptest::CWordShower>(*m_pane);
        List().AddEventHandler(m_shower.get());
        EXPECT_TRUE(m_wheel->HandleEvent(LIndexEvent::RebuildList(m_trans2.get())));
        return *m_wheel;
    }
    void TearDown() override
    {
        // The wheel goes first because its list was given m_shower, which refers to the pane that
        // PaneTest::TearDown destroys.
        m_wheel.reset();
        PaneTest::TearDown();
    }
    LWordIndexWnd& List() { return m_wheel->GetWordIndexWnd(); }
    QString CurrentWord() { return List().currentIndex().data(LWordWheelModel::kWordRole).toString(); }

    // Where a word row's reference of the given occurrence is, found by asking the delegate.
    QPoint ReferencePoint(int occurrence)
    {
        QModelIndex index = List().currentIndex();
        QRect row = List().visualRect(index);
        auto* delegate = static_cast<LWordWheelDelegate*>(List().itemDelegate());
        QStyleOptionViewItem option;
        option.initFrom(&List());
        option.rect = row;
        for (int x = row.left(); x < row.right(); ++x) {
            if (delegate->OccurrenceAt(option, index, x) == occurrence) {
                return QPoint(x + 2, row.center().y());
            }
        }
        return QPoint();
    }

    bool WordHighlightedOnScreen(int ordinal)
    {
        int paneLine = m_pane->MapLine(ordinal);
        int top = Text().GetTopLine();
        // The line must lie between the top line and two lines past a page below it.
        bool inView = paneLine >= top && paneLine < top + m_pane->GetLinesPerPage() + 2;
        QPoint word = InCharacter(paneLine, 10, 0.1);
        // Reads the pixel one row below the line's top, a tenth into column 10, which lies inside
        // the word's columns 7 to 14.
        QColor inside = Picture().pixelColor(word.x(), word.y() - Text().GetLineHeight(paneLine) / 2 + 1);
        return inView && Text().GetHighlightedLine() == paneLine && inside == QColor(Qt::black);
    }

    std::unique_ptr<LIndexTabWnd> m_wheel;
    std::unique_ptr<kaptest::CWordShower> m_shower;
};

TEST_F(WordWheelTest, ATypedWordIsSelectedAndAClickOnAReferenceHighlightsThatOccurrence)
{
    MakePane(720, 300);
    Load(LongTranscript());
    MakeWheel();
    // Row 0 is the heading of the digits, which come from the record numbers at the end of each
    // line.
    EXPECT_EQ(List().model()->index(0, 0).data().toString(), "0");  // the heading of the digits

    List().setFocus();
    QTest::keyClicks(&List(), "zan");
    EXPECT_EQ(CurrentWord(), "zanzibar");
    EXPECT_EQ(List().currentIndex().data(LWordWheelModel::kReferencesRole).toString(), "2:16 11:1");

    // Occurrence 1 is reference 11:1, ordinal 250.
    QPoint second = ReferencePoint(1);
    ASSERT_FALSE(second.isNull());
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(List().ShownOccurrence(), 1);
    EXPECT_TRUE(WordHighlightedOnScreen(250));
    EXPECT_TRUE(Logged("Apply highlight to line " + std::to_string(m_pane->MapLine(250))));
    kaptest::SaveScreenshot(*m_wheel, "word_wheel");
    kaptest::SaveScreenshot(*m_pane, "pane_highlighted_word");

    // Enter goes on to the next occurrence, round to the first.
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(List().ShownOccurrence(), 0);
    EXPECT_TRUE(WordHighlightedOnScreen(40));

    // The find box selects as the list does; Enter there shows the occurrence.
    m_wheel->GetFindBox().setFocus();
    // The find box picks the first word at or after "sent". Enter there shows its first
    // occurrence, at ordinal 0.
    QTest::keyClicks(&m_wheel->GetFindBox(), "sent");
    EXPECT_EQ(CurrentWord(), "sentence");
    QTest::keyClick(&m_wheel->GetFindBox(), Qt::Key_Return);
    EXPECT_EQ(List().ShownOccurrence(), 0);
    EXPECT_TRUE(WordHighlightedOnScreen(0));
}

TEST_F(WordWheelTest, RebuildsOnlyOnTheUserInterfaceThreadAndIgnoresOtherEvents)
{
    MakePane();
    Load(LongTranscript());
    MakeWheel();
    int rows = List().model()->rowCount();
    EXPECT_GT(rows, 0);
    // The list does not handle show-word events itself.
    EXPECT_FALSE(List().HandleEvent(LIndexEvent::ShowWord(1, 2, 3)));

    bool handled = true;
    // A rebuild sent from another thread is refused and leaves the rows as they were.
    std::thread worker([&] { handled = List().HandleEvent(LIndexEvent::RebuildList(nullptr)); });
    worker.join();
    EXPECT_FALSE(handled);
    EXPECT_EQ(List().model()->rowCount(), rows);

    // Through the tab window on this thread, a rebuild with no transcript empties the list.
    EXPECT_TRUE(m_wheel->HandleEvent(LIndexEvent::RebuildList(nullptr)));
    EXPECT_EQ(List().model()->rowCount(), 0);
}

TEST_F(WordWheelTest, CtrlShiftRightClickSavesTheIndexAndSaysWhenItCannot)
{
    MakePane();
    Load({"1 alpha beta", "2 beta gamma"});
    MakeWheel();
    std::string path = m_dir / "words.txt";
    m_dialogs.ScriptChoice({path});
    QTest::mouseClick(List().viewport(), Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier,
                      QPoint(20, 20));
    ASSERT_EQ(m_dialogs.Requests().size(), 1u);
    EXPECT_EQ(m_dialogs.Requests()[0].szTitle, "Save Word Index");
    // The file has the dump format: "beta" on ordinal 0 is at column 6, after "alpha " with its
    // space.
    EXPECT_EQ(kaptest::ReadFile(path), "alpha\t0\t0\nbeta\t0\t6\nbeta\t1\t0\ngamma\t1\t5\n");

    // The folder does not exist, so the dump file cannot be opened and the presenter shows the
    // message instead.
    m_dialogs.ScriptChoice({m_dir / "no such folder/words.txt"});
    List().setFocus();
    // Ctrl+Shift+D with the list focused starts the same save as the right-click.
    QTest::keyClick(&List(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(m_presenter.Shown().size(), 1u);
    EXPECT_EQ(m_presenter.Shown()[0].szText, "Unable to open dump file");
}

}  // namespace
