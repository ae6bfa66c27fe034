/*
 * Tests CMinSplitterWnd. Its static LayOut fits pane sizes into the pixels available while keeping
 * each pane's minimum. A shown two-pane horizontal splitter checks bar drags and window resizes
 * against those rules.
 */
#include "control/ui/CMinSplitterWnd.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QSplitterHandle>
#include <QTest>

#include <vector>

namespace {

TEST(MinSplitterLayout, PanesKeepTheirMinimumsTakingPixelsFromTheLastPanesFirst)
{
    const struct {
        const char* name;
        std::vector<int> sizes;
        std::vector<int> minimums;
        int available;
        std::vector<int> expected;
    } cases[] = {
        {"the last pane takes what remains", {300, 50}, {200, 100}, 700, {300, 400}},
        {"a pane below its minimum is raised", {50, 500}, {200, 100}, 700, {200, 500}},
        {"the last pane gives up pixels down to its minimum", {650, 50}, {200, 100}, 700, {600, 100}},
        {"then the panes before it", {100, 500, 50}, {100, 60, 100}, 500, {100, 300, 100}},
        {"each pane gives up only what it has above its minimum",
         {300, 300, 10},
         {100, 250, 200},
         600,
         {150, 250, 200}},
        {"too little room leaves every pane at its minimum", {300, 10}, {200, 100}, 250, {200, 100}},
        {"one pane takes everything", {10}, {50}, 400, {400}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CMinSplitterWnd::LayOut(c.sizes, c.minimums, c.available), c.expected) << c.name;
    }
}

class MinSplitterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_splitter.addWidget(new QLabel("left"));
        m_splitter.addWidget(new QLabel("right"));
        // Pane 0 starts at 500 with a minimum of 200, and pane 1 at 100 with a minimum of 100, as
        // the checks below show.
        m_splitter.SetPaneInfo(0, 500, 200);
        m_splitter.SetPaneInfo(1, 100, 100);
        m_splitter.resize(800, 300);
        m_splitter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_splitter));
    }

    void DragBarTo(int x)
    {
        QSplitterHandle* bar = m_splitter.handle(1);
        QPoint start(bar->width() / 2, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, start);
        // Moves by x minus the bar's left edge, so the bar's left edge is aimed at x in the
        // splitter's coordinates.
        QTest::mouseMove(bar, start + QPoint(x - bar->x(), 0));
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, start + QPoint(x - bar->x(), 0));
    }

    CMinSplitterWnd m_splitter{Qt::Horizontal, nullptr};
};

TEST_F(MinSplitterWindowTest, StartsAtTheIdealSizesAndDraggingStopsAtTheMinimums)
{
    EXPECT_EQ(m_splitter.PaneSize(0), 500);
    // A drag to 20 stops pane 0 at its minimum of 200, and a drag to 790 stops pane 1 at its
    // minimum of 100.
    DragBarTo(20);
    EXPECT_EQ(m_splitter.PaneSize(0), 200);
    DragBarTo(790);
    EXPECT_EQ(m_splitter.PaneSize(1), 100);
}

TEST_F(MinSplitterWindowTest, ShrinkingTakesFromTheLastPaneAndNeverGoesBelowTheMinimums)
{
    m_splitter.resize(700, 300);
    EXPECT_EQ(m_splitter.PaneSize(0), 500);
    // At 700 wide only the last pane shrinks. At 550 the last pane is at its minimum, and pane 0
    // gets the rest less the handle.
    m_splitter.resize(550, 300);
    EXPECT_EQ(m_splitter.PaneSize(1), 100);
    EXPECT_EQ(m_splitter.PaneSize(0), 550 - 100 - m_splitter.handleWidth());
    QSize least = m_splitter.minimumSizeHint();
    // The least width is the sum of the minimums plus one handle.
    EXPECT_EQ(least.width(), 200 + 100 + m_splitter.handleWidth());
}

}  // namespace
