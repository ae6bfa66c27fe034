/*
 * Tests BuildWordIndex, which fills a word index from the body lines of a transcript's pages. Each
 * word is kept lowercased, with its line, its byte column and its length. Stop words,
 * header/footer lines and lines before the first page are left out. The last cases check every
 * occurrence of a real imported sample against its own text, and test the default and custom
 * stop-word tables.
 */
#include "transcript/BuildWordIndex.h"

#include "formats/CImporterTextReader.h"
#include "importer/CImporter.h"
#include "support/TestSupport.h"
#include "transcript/LStopWordTable.h"
#include "transcript/LTrans.h"
#include "transcript/LTransAppender.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// One occurrence as line, column and length; the defaulted == lets whole lists be compared.
struct SFound {
    int line;
    int column;
    int length;
    bool operator==(const SFound&) const = default;
};

// Follows the entry's occurrences from m_pFirst through m_pNext; a word not in the index gives an
// empty list.
std::vector<SFound> Occurrences(const LWordIndex& index, const char* word)
{
    std::vector<SFound> found;
    if (const WordEntry* entry = index.Find(word)) {
        for (const WordOccurrence* o = entry->m_pFirst; o != nullptr; o = o->m_pNext) {
            found.push_back({o->m_iLine, o->m_iColumn, o->m_iLength});
        }
    }
    return found;
}

TEST(BuildWordIndex, IndexesBodyLinesWithColumnsAndSkipsStopWords)
{
    LTrans trans;
    LTransText& text = trans.GetText();
    text.AppendLine("", "Preamble before the first page");  // no page holds it
    text.AppendPage("", 0);
    text.AppendLine("1", "  Q.  (The) witness, Mr. Smith?");
    int header = text.AppendLine("", "PAGE 2 witness");
    text.ChangeLineFlags(header, lfHeaderFooter, 0);
    text.AppendLine("2", "");
    text.AppendLine("3", "\tA.\tSmith -- Smith's \xE9t\xE9");

    // A null index argument makes the results land in trans.GetWordIndex(), as read on the next
    // line.
    int total = BuildWordIndex(trans, nullptr, &LStopWordTable::Default());
    const LWordIndex& index = trans.GetWordIndex();
    EXPECT_EQ(Occurrences(index, "witness"), (std::vector<SFound>{{1, 12, 7}}));
    EXPECT_EQ(Occurrences(index, "smith"), (std::vector<SFound>{{1, 25, 5}, {4, 4, 5}}));
    EXPECT_EQ(Occurrences(index, "smith's"), (std::vector<SFound>{{4, 13, 7}}));
    EXPECT_EQ(Occurrences(index, "mr"), (std::vector<SFound>{{1, 21, 2}}));
    EXPECT_EQ(index.Find("the"), nullptr);
    EXPECT_EQ(index.Find("q"), nullptr);
    EXPECT_EQ(index.Find("preamble"), nullptr);
    EXPECT_EQ(index.Find("page"), nullptr);
    // The total of 5 is witness, mr, smith twice and smith's; stop words such as q, the and a add
    // nothing.
    EXPECT_EQ(total, 5);
    EXPECT_EQ(total, index.GetCount());
}

TEST(BuildWordIndex, ReadsAtMost255CharactersOfALine)
{
    LTrans trans;
    trans.GetText().AppendPage("", 0);
    // The 249 spaces put "earl" at columns 249 to 252 and the "t" of "tardy" at 254, the last of
    // the 255 columns read.
    std::string line = std::string(249, ' ') + "earl tardy";
    trans.GetText().AppendLine("1", line.c_str());
    LWordIndex index;
    // An explicit index is filled in place of the transcript's own, which stays empty; with no
    // stop table even a single letter is indexed.
    BuildWordIndex(trans, &index, nullptr);
    EXPECT_EQ(Occurrences(index, "earl"), (std::vector<SFound>{{0, 249, 4}}));
    EXPECT_EQ(Occurrences(index, "tardy"), (std::vector<SFound>{}));
    EXPECT_EQ(Occurrences(index, "t"), (std::vector<SFound>{{0, 254, 1}}));
    EXPECT_TRUE(trans.GetWordIndex().IsEmpty());
}

TEST(BuildWordIndex, TranscriptWithoutPagesIndexesNothing)
{
    LTrans trans;
    trans.GetText().AppendLine("1", "orphan words");
    // No line belongs to a page, so no word is counted.
    EXPECT_EQ(BuildWordIndex(trans), 0);
}

// A real import loaded as the pane loads it: every occurrence must point at its word in the store's text, on
// a body line, and no stop word may be indexed.
TEST(BuildWordIndex, OccurrencesOfAnImportedSamplePointAtTheirWords)
{
    CImporter importer;
    // Import answers 0 on success.
    ASSERT_EQ(importer.Import(kaptest::SamplePath("Deposition of Jane Roe.txt").c_str(), "", "", "", nullptr,
                              nullptr),
              0);
    CImporterTextReader reader(&importer, nullptr);
    reader.Restart(1);
    LTrans trans;
    LTransAppender(trans.GetText()).AppendTranscript(reader);
    const LTransText& text = trans.GetText();
    int total = BuildWordIndex(trans, nullptr, &LStopWordTable::Default());
    ASSERT_GT(total, 1000);

    int counted = 0;
    for (int first = 1; first < LWordIndex::kBuckets; ++first) {
        for (const WordEntry* entry = trans.GetWordIndex().Entries(first); entry; entry = entry->m_pNext) {
            ASSERT_FALSE(LStopWordTable::Default().Contains(entry->m_szText)) << entry->m_szText;
            for (const WordOccurrence* o = entry->m_pFirst; o != nullptr; o = o->m_pNext, ++counted) {
                ASSERT_EQ(text.GetLineFlags(o->m_iLine) & lfHeaderFooter, 0);
                // The occurrence's slice of the stored line is lowercased before comparison, since
                // index entries hold lowercase text.
                std::string found =
                    std::string(text.LineTextPointer(o->m_iLine)).substr(o->m_iColumn, o->m_iLength);
                for (char& c : found) {
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                }
                ASSERT_EQ(found, entry->m_szText) << "line " << o->m_iLine << " column " << o->m_iColumn;
            }
        }
    }
    // Each occurrence is visited once, so the count walked must equal the total returned.
    EXPECT_EQ(counted, total);
    EXPECT_NE(trans.GetWordIndex().Find("exhibit"), nullptr);
}

TEST(LStopWordTable, DefaultListHoldsTheLettersAndFunctionWords)
{
    const LStopWordTable& stops = LStopWordTable::Default();
    // The default table holds 149 words, single letters among them.
    EXPECT_EQ(stops.GetCount(), 149);
    for (const char* word : {"a", "z", "yours", "the", "because"}) {
        EXPECT_TRUE(stops.Contains(word)) << word;
    }
    // Lookups are case-sensitive and exact, so "The" and the empty string are not members.
    for (const char* word : {"", "court", "The", "\xE9"}) {
        EXPECT_FALSE(stops.Contains(word)) << word;
    }
    // A custom list is split on spaces and tabs; leading, trailing and repeated whitespace yield
    // no empty words.
    LStopWordTable custom("  alpha   beta\t ");
    EXPECT_TRUE(custom.Contains("alpha"));
    EXPECT_TRUE(custom.Contains("beta"));
    EXPECT_EQ(custom.GetCount(), 2);
}

}  // namespace
