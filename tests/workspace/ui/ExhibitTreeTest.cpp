/*
 * Tests how CExhibitTree and tree_labels render an exhibit list: label text with match counts and
 * aliases, the nested shape of exhibits, alternate-name folders and hits, expansion state that is
 * written back into each CExhibit and restored by Redraw, and the drag-and-drop rules that reorder
 * the list. The fixture builds a CExhibitList of three PDF exhibits in a scratch folder, attaches
 * it to a shown tree with a line-text callback, and draws it under a transcript item. Helpers
 * flatten the tree to indented strings, read the list order, and find items by record type and
 * exhibit index, so each test compares plain text rather than widgets.
 */
#include "workspace/ui/CExhibitTree.h"

#include "DialogFixture.h"
#include "TreeDrag.h"
#include "exhibits/CExhibit.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"
#include "workspace/ui/ExhibitDrop.h"
#include "workspace/ui/TreeLabels.h"

#include <QDragEnterEvent>
#include <QMimeData>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// Builds a hit record by copying each string into the record's fixed-size char arrays with
// CopyFixed; the labels below show pageName and lineName as "[page:line]", so page "12" and line
// "25" give "[12:25]".
CExhibitHit Hit(int line, int off, const char* page, const char* lineName, const char* name)
{
    CExhibitHit hit;
    hit.line = line;
    hit.off = off;
    exhibit_text::CopyFixed(hit.pageName, sizeof hit.pageName, page);
    exhibit_text::CopyFixed(hit.lineName, sizeof hit.lineName, lineName);
    // The name is stored lower-cased; in SetUp the hit built from "A one" is then listed under
    // that alternate name, while those built from "A" sit directly under the exhibit.
    exhibit_text::CopyFixed(hit.pat, sizeof hit.pat, exhibit_text::ToLower(name));
    return hit;
}

// Match counts use the singular only for exactly one, an alias once set is bracketed between the
// name and the count, and HitLabel's flag picks three spaces or one after the page:line bracket.
TEST(TreeLabelsTest, ExhibitsFoldersAndHits)
{
    CExhibit plain(nullptr, 1, "/x", "a.pdf");
    plain.AddName("Exhibit 1");
    EXPECT_EQ(tree_labels::ExhibitLabel(plain), "Exhibit 1   [0 matches]");
    plain.AddHit(Hit(4, 0, "2", "5", "Exhibit 1"));
    EXPECT_EQ(tree_labels::ExhibitLabel(plain), "Exhibit 1   [1 match]");
    plain.SetAlias("Contract");
    plain.AddHit(Hit(9, 0, "3", "1", "Exhibit 1"));
    EXPECT_EQ(tree_labels::ExhibitLabel(plain), "Exhibit 1   [Contract]   [2 matches]");

    EXPECT_EQ(tree_labels::AlternatesFolderLabel(0), "Alternate Names [0 matches]");
    EXPECT_EQ(tree_labels::AlternatesFolderLabel(1), "Alternate Names [1 match]");
    EXPECT_EQ(tree_labels::AlternatesFolderLabel(7), "Alternate Names [7 matches]");

    CExhibitHit hit = Hit(4, 0, "12", "25", "x");
    EXPECT_EQ(tree_labels::HitLabel(hit, "Q. Exhibit 1?", true), "[12:25]   Q. Exhibit 1?");
    EXPECT_EQ(tree_labels::HitLabel(hit, "Q. Exhibit 1?", false), "[12:25] Q. Exhibit 1?");
    // Leading spaces and a tab are stripped from the line text, so this gives the same label as
    // the untrimmed call two lines up.
    EXPECT_EQ(tree_labels::HitLabel(hit, "   \tQ. Exhibit 1?", true), "[12:25]   Q. Exhibit 1?");
    // An all-blank line leaves only the bracket and its three-space separator.
    EXPECT_EQ(tree_labels::HitLabel(hit, "    ", true), "[12:25]   ");
}

// Three exhibits A, B, C under the transcript; A has the alternate names "A one" and "A two".
class ExhibitTreeTest : public kaptest::DialogTest {
protected:
    // Each exhibit needs an existing file, so a stub PDF is written first; ids keeps the list's
    // ids in A, B, C order for ItemOf and the tests.
    void SetUp() override
    {
        DialogTest::SetUp();
        for (const char* name : {"A", "B", "C"}) {
            kaptest::WriteFile(m_dir / (std::string(name) + ".pdf"), "%PDF");
            ids.push_back(list.AddExhibitFile(m_dir / (std::string(name) + ".pdf"), name, false)->GetId());
        }
        CExhibit& a = *list.FindById(ids[0]);
        a.AddName("A one");
        a.AddName("A two");
        a.AddHit(Hit(7, 3, "2", "8", "A one"));
        a.AddHit(Hit(2, 0, "1", "3", "A"));
        a.AddHit(Hit(7, 0, "2", "8", "A"));
        list.FindById(ids[1])->AddHit(Hit(5, 0, "1", "6", "B"));
        tree.SetExhibits(&list);
        tree.SetLineText([](int line) { return "line " + std::to_string(line); });
        tree.resize(400, 600);
        tree.show();
        // After a redraw with true, the redraw test finds a tiTranscriptWithVideo item, so this
        // second argument picks the transcript item's type.
        tree.Redraw("Deposition", false);
    }

    // The tree as indented text: two spaces a level, "+" before an expanded item with children.
    std::vector<std::string> Shape() const
    {
        // Walks depth first with a recursive std::function, so children follow their parent in
        // display order; children of a collapsed parent are still listed, the parent just gets no
        // "+".
        std::vector<std::string> lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            std::string mark = item->childCount() > 0 && item->isExpanded() ? "+" : "";
            lines.push_back(std::string(depth * 2, ' ') + mark + item->text(0).toStdString());
            for (int i = 0; i < item->childCount(); ++i) {
                walk(item->child(i), depth + 1);
            }
        };
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            walk(tree.topLevelItem(i), 0);
        }
        return lines;
    }

    std::vector<std::string> Order() const
    {
        std::vector<std::string> names;
        for (const CExhibit& exhibit : list.GetExhibits()) {
            names.push_back(exhibit.GetPrimaryName());
        }
        return names;
    }

    // Returns the first item in display order whose record has the given type; exhibit -1 matches
    // any exhibit, any other value indexes ids, and items for which RecordOf gives null are
    // skipped.
    QTreeWidgetItem* ItemOf(int type, int exhibit) const
    {
        // The iterator wants a non-const tree, hence the const_cast in this const helper; the loop
        // only reads items.
        QTreeWidgetItemIterator it(const_cast<CExhibitTree*>(&tree));
        for (; *it; ++it) {
            const CTreeItem* record = tree.RecordOf(*it);
            if (record && record->GetType() == type &&
                (exhibit < 0 || record->GetExhibit() == ids[exhibit])) {
                return *it;
            }
        }
        return nullptr;
    }

    void DragOnto(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
    {
        kaptest::DragOnto(tree, dragged, target);
    }

    // list is declared before tree, so it is constructed first and destroyed after the tree that
    // was given a pointer to it.
    CExhibitList list{nullptr};
    std::vector<std::int32_t> ids;
    CExhibitTree tree{nullptr};
};

// All three hits of A, including the "A one" hit, are also listed directly under A, sorted by line
// then offset: (2,0), (7,0), (7,3); that is why the two "[2:8]" rows match, while the folder
// counts only the alternate-name hit.
TEST_F(ExhibitTreeTest, ShowsExhibitsNamesAndHitsInListOrder)
{
    EXPECT_THAT(Shape(), ElementsAre("+Deposition",                    //
                                     "  A   [3 matches]",              //
                                     "    Alternate Names [1 match]",  //
                                     "      A one",                    //
                                     "        [2:8] line 7",           //
                                     "      A two",                    //
                                     "    [1:3]   line 2",             // by line, then offset
                                     "    [2:8]   line 7",             //
                                     "    [2:8]   line 7",             //
                                     "  B   [1 match]",                //
                                     "    [1:6]   line 5",             //
                                     "  C   [0 matches]"));
    EXPECT_EQ(tree.topLevelItemCount(), 1);
}

// Expanding or collapsing an item writes the state into its CExhibit, by name for the exhibit and
// alternate names and by a flag for the folder; Redraw rebuilds the items from those states.
TEST_F(ExhibitTreeTest, KeepsExpansionStatesInTheExhibitsAcrossRedraws)
{
    ItemOf(tiExhibit, 0)->setExpanded(true);
    ItemOf(tiAlternatesFolder, 0)->setExpanded(true);
    ItemOf(tiAlternateName, 0)->setExpanded(true);
    ItemOf(tiExhibit, 1)->setExpanded(true);
    // Expanding and then collapsing B checks that a collapse is recorded too, so B stays closed
    // after the redraw.
    ItemOf(tiExhibit, 1)->setExpanded(false);
    CExhibit& a = *list.FindById(ids[0]);
    EXPECT_TRUE(a.IsNameExpanded("A"));
    EXPECT_TRUE(a.IsAlternatesExpanded());
    EXPECT_TRUE(a.IsNameExpanded("A one"));
    EXPECT_TRUE(Logged("A tree item has been expanded"));
    EXPECT_TRUE(Logged("A tree item has been collapsed"));

    // A hit of A is current before the redraw, and afterwards SelectedExhibit still reports A.
    tree.setCurrentItem(ItemOf(tiHit, 0));
    tree.Redraw("Deposition", true);
    EXPECT_TRUE(ItemOf(tiExhibit, 0)->isExpanded());
    EXPECT_TRUE(ItemOf(tiAlternatesFolder, 0)->isExpanded());
    EXPECT_TRUE(ItemOf(tiAlternateName, 0)->isExpanded());
    EXPECT_FALSE(ItemOf(tiExhibit, 1)->isExpanded());
    EXPECT_EQ(tree.SelectedExhibit(), ids[0]);  // the selected exhibit stays selected
    EXPECT_NE(ItemOf(tiTranscriptWithVideo, -1), nullptr);
    EXPECT_TRUE(Logged("Redrawing the tree based on the current exhibit list"));
}

// One drag case: which item to drag, what to drop it on, the list order expected afterwards and a
// log line to look for, where null means no log check.
struct SDropCase {
    const char* szName;
    int iDragged;  // exhibit index; -1: the first alternate name
    int iTargetType;
    int iTarget;  // exhibit index of the target; -2: empty space
    std::vector<std::string> order;
    const char* szLog;
};

// From the cases, an exhibit dropped on a later exhibit lands after it and on an earlier one lands
// before it, yet the log says "above" in both directions.
TEST_F(ExhibitTreeTest, DropsFollowTheirRules)
{
    const std::vector<SDropCase> cases = {
        {"first on third goes after it", 0, tiExhibit, 2, {"B", "C", "A"}, "Moving 'A' above 'C'"},
        {"third on first goes before it", 2, tiExhibit, 0, {"C", "A", "B"}, "Moving 'C' above 'A'"},
        {"on the transcript goes first", 2, tiTranscript, -1, {"C", "A", "B"}, nullptr},
        {"on empty space goes last", 0, 0, -2, {"B", "C", "A"}, "User dropped on empty space"},
        {"on itself stays", 1, tiExhibit, 1, {"A", "B", "C"}, "User let go of dragged item on itself"},
        {"a name on a name stays", -1, tiAlternateName, -1, {"A", "B", "C"}, "Moving 'A one' above 'A two'"},
        {"on a hit stays", 2, tiHit, 1, {"A", "B", "C"}, nullptr},
    };
    for (const SDropCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // Clear removes names and hits along with the exhibits, so each case starts again from A,
        // B, C with A's two alternate names and one hit on B; the PDF files from SetUp are reused.
        list.Clear();
        ids.clear();
        for (const char* name : {"A", "B", "C"}) {
            ids.push_back(list.AddExhibitFile(m_dir / (std::string(name) + ".pdf"), name, false)->GetId());
        }
        list.FindById(ids[0])->AddName("A one");
        list.FindById(ids[0])->AddName("A two");
        list.FindById(ids[1])->AddHit(Hit(5, 0, "1", "6", "B"));
        tree.Redraw("Deposition", false);
        // expandAll makes the alternate names and hits visible, so they have item rects to aim a
        // drop at.
        tree.expandAll();
        QTreeWidgetItem* dragged =
            c.iDragged >= 0 ? ItemOf(tiExhibit, c.iDragged) : ItemOf(tiAlternateName, 0);
        QTreeWidgetItem* target = nullptr;
        // The name-on-name case drags the first alternate name and aims at the folder's second
        // child, "A two".
        if (c.iTarget == -1 && c.iTargetType == tiAlternateName) {
            target = ItemOf(tiAlternatesFolder, 0)->child(1);
        } else if (c.iTarget != -2) {
            target = ItemOf(c.iTargetType, c.iTarget);
        }
        int redraws = 0;
        auto connection = QObject::connect(&tree, &CExhibitTree::OrderChanged, [&] { ++redraws; });
        DragOnto(dragged, target);
        // Disconnecting before the iteration ends keeps the lambda from referring to a redraws
        // counter that goes out of scope.
        QObject::disconnect(connection);
        EXPECT_EQ(Order(), c.order);
        if (c.szLog) {
            EXPECT_TRUE(Logged(c.szLog)) << c.szLog;
        }
    }
    // The hit case checks no log inside the loop; its message, naming the hit by page and line and
    // its exhibit by file, is checked once after all cases.
    EXPECT_TRUE(Logged("Dropping 'C' on 'Hit [1:6] for Exhibit 'B.pdf'' does nothing"));
}

// CanDrag refuses hits, allows exhibits and alternate names, and refuses exhibits once the lock
// query returns true.
TEST_F(ExhibitTreeTest, HitsAndALockedTreeCannotBeDragged)
{
    EXPECT_FALSE(tree.CanDrag(ItemOf(tiHit, 0)));
    EXPECT_TRUE(tree.CanDrag(ItemOf(tiExhibit, 0)));
    EXPECT_TRUE(tree.CanDrag(ItemOf(tiAlternateName, 0)));
    bool locked = true;
    // The lambda captures locked by reference, so the query reads its current value at each call.
    tree.SetLockQuery([&] { return locked; });
    EXPECT_FALSE(tree.CanDrag(ItemOf(tiExhibit, 0)));
    // Files dragged in from outside, and any drag while locked, are left to the window around the tree.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(m_dir / "A.pdf"))});
    // An enter event that carries file URLs rather than the tree's own drag format is left
    // unaccepted by the tree.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

}  // namespace
