/*
 * Checks that each new tree item takes an id one above the item made before it. A hit-built item
 * has type tiHit and a copy of the hit, while other items keep a default hit, no tree item and
 * empty data. Also checks the text Describe gives for each item type, with and without an exhibit.
 */
#include "exhibits/CExhibit.h"
#include "exhibits/CTreeItem.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(CTreeItem, TakesIncreasingIdsAndCopiesTheHit)
{
    CExhibitHit hit;
    hit.line = 17;
    CTreeItem node(tiExhibit, 3);
    CTreeItem hitNode(3, hit);
    // hitNode is made right after node, so its id is one higher.
    EXPECT_EQ(hitNode.GetId(), node.GetId() + 1);
    EXPECT_EQ(hitNode.GetType(), tiHit);
    EXPECT_EQ(hitNode.GetHit().line, 17);
    EXPECT_EQ(node.GetHit().line, 0);
    EXPECT_EQ(node.GetTreeItem(), nullptr);
    EXPECT_EQ(node.GetData(), "");
}

TEST(CTreeItem, Describe)
{
    CExhibit exhibit(nullptr, 1, "/d", "a.pdf");
    exhibit.AddName("Exhibit 1");
    CExhibitHit hit;
    std::strcpy(hit.pageName, "12");
    // The line name is copied together with its terminating zero, so Describe reads "5".
    std::memcpy(hit.lineName, "5\0", 2);

    CTreeItem alternate(tiAlternateName, 1);
    alternate.SetData("Ex 1");
    struct SCase {
        CTreeItem item;
        const CExhibit* exhibit;
        const char* expected;
    } cases[] = {
        {CTreeItem(tiTranscript, 0), nullptr, "Transcript"},
        {CTreeItem(tiTranscriptWithVideo, 0), nullptr, "Transcript (with video)"},
        {CTreeItem(tiExhibit, 1), &exhibit, "Exhibit 'a.pdf'"},
        {CTreeItem(tiExhibit, 1), nullptr, "(no exhibit)"},
        {CTreeItem(tiPrimaryName, 1), &exhibit, "Primary name 'Exhibit 1' of Exhibit 'a.pdf'"},
        {CTreeItem(tiAlternatesFolder, 1), &exhibit, "Alternates Folder for Exhibit 'a.pdf'"},
        {alternate, &exhibit, "Alternate name 'Ex 1' of Exhibit 'a.pdf'"},
        {CTreeItem(1, hit), &exhibit, "Hit [12:5] for Exhibit 'a.pdf'"},
        {CTreeItem(9, 1), nullptr, "??? of (no exhibit)"},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(c.item.Describe(c.exhibit), c.expected);
    }
}
