#include "exhibits/CExhibitList.h"
#include "exhibits/CExhibitMatcher.h"
#include "formats/CImporterTextReader.h"
#include "formats/CImporterTextReaderFake.h"
#include "formats/CTextStoreReader.h"
#include "importer/CImporter.h"
#include "support/TestSupport.h"
#include "transcript/LTransAppender.h"
#include "transcript/LTransText.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

// An import reads the transcript out of the import result once, into the text store, and the matcher reads
// the store: it must make exactly what it made reading the import result itself.

namespace {

const std::vector<std::vector<std::string>> kExhibitNames = {
    {"Exhibit 1", "Ex. 1"}, {"Exhibit 7-A"}, {"Exhibit 2"}, {"witness"}, {"the"}, {"q."}};

// Body lines and page breaks as "kind|text|name"; header and footer lines are the store's to show only.
std::string Items(ITranscriptReader& reader, int mode)
{
    std::ostringstream out;
    EXPECT_TRUE(reader.Restart(mode));
    int kind = 0, absolute = 0;
    std::string text, name;
    while (reader.ReadNextItem(kind, text, name, absolute)) {
        if (kind == ITEM_LINE || kind == ITEM_PAGE_BREAK) {
            out << kind << "|" << text << "|" << name << "\n";
        }
    }
    return out.str();
}

// The matcher's text, lines and page labels, and every hit of every exhibit with every field.
std::string Matched(ITranscriptReader& reader, int mode)
{
    CExhibitList list(nullptr);
    int n = 0;
    for (const std::vector<std::string>& names : kExhibitNames) {
        list.AddExhibit("/d", "e" + std::to_string(n++) + ".pdf", names, "", false);
    }
    CExhibitMatcher matcher(nullptr);
    EXPECT_TRUE(matcher.LoadTranscriptText(reader, mode));
    matcher.MatchExhibits(list);
    std::ostringstream out;
    out << matcher.GetText() << "\n";
    for (const SLineInfo& line : matcher.GetLines()) {
        out << line.start << " " << line.page << " " << line.name << "\n";
    }
    for (const std::string& label : matcher.GetPageLabels()) {
        out << "label " << label << "\n";
    }
    for (const CExhibit& exhibit : list.GetExhibits()) {
        for (const CExhibitHit& hit : exhibit.GetHits()) {
            out << exhibit.GetPrimaryName() << " " << hit.line << ":" << hit.off << "+" << hit.len << " "
                << hit.page << " " << hit.start << "-" << hit.end << " " << hit.pageName << ":"
                << hit.lineName << " " << hit.pat << "\n";
        }
    }
    return out.str();
}

// Fills a store as the import does and compares both readers and both matchers, in every blank-line mode.
void ExpectTheStoreReadsAsTheImportResult(ITranscriptImporter& importer)
{
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("blank-line mode " + std::to_string(mode));
        CImporterTextReader fromResult(&importer, nullptr);
        LTransText text;
        LTransAppender lines(text);
        ASSERT_TRUE(fromResult.Restart(mode));
        lines.AppendTranscript(fromResult);
        CTextStoreReader fromStore(lines, mode);

        EXPECT_EQ(fromStore.GetTranscriptLineCount(), static_cast<int>(lines.ImporterToPane().size()));
        EXPECT_EQ(Items(fromStore, mode), Items(fromResult, mode));
        EXPECT_EQ(Matched(fromStore, mode), Matched(fromResult, mode));
        EXPECT_FALSE(fromStore.Restart(mode == 0 ? 1 : 0)) << "the store holds one mode's lines only";
        std::string line;
        EXPECT_FALSE(fromStore.ReadNextLine(line));
    }
}

// Names and labels the store cannot hold as read (long line names, labels that name no page, long labels),
// header-only and empty pages, blank lines and breaks at the end.
TEST(TextStoreMatch, AwkwardNamesLabelsAndPagesComeOutAsRead)
{
    kaptest::TimedTranscriptImporter importer;
    importer.PageBreak("");
    importer.Header("CAPTION PAGE");
    importer.Line("1", "Q.  Did you see Exhibit 1?");
    importer.Line("LINE-000000002", "A.  The witness saw Ex.");
    importer.Line("3", "1 and Exhibit 7-A.");
    importer.Line("4", "", 0, true);
    importer.Line("", "Unnumbered line about Exhibit 2");
    importer.Footer("Court Reporting Inc.");
    importer.PageBreak("0");
    importer.Header("ONLY A HEADER");
    importer.PageBreak("-3");
    importer.PageBreak("");
    importer.Line("12345678901", "Exhibit", 0);
    importer.Line("1", "   ", 0, true);
    importer.Line("2", "2 was   MARKED   for the witness.");
    importer.PageBreak("PAGE-0000012");
    importer.Line("1", "q. the end");
    importer.PageBreak("ii");
    importer.PageBreak("");
    ExpectTheStoreReadsAsTheImportResult(importer);
}

// The bundled samples imported for real, with their own page numbers and with pages numbered from below one.
TEST(TextStoreMatch, SamplesMatchAsFromTheImportResult)
{
    const char* samples[] = {"Deposition of Jane Roe.txt", "Deposition of Mary Major (blank-line pages).txt",
                             "NSW hearing.txt"};
    for (const char* sample : samples) {
        for (std::optional<int> firstPage : {std::optional<int>(), std::optional<int>(-2)}) {
            SCOPED_TRACE(std::string(sample) + (firstPage ? ", pages from -2" : ""));
            CImporter importer;
            if (firstPage) {
                importer.SetFirstPageNumber(*firstPage);
            }
            ASSERT_EQ(importer.Import(kaptest::SamplePath(sample).c_str(), "", "", "", nullptr, nullptr), 0)
                << importer.GetErrorText();
            ExpectTheStoreReadsAsTheImportResult(importer);
        }
    }
}

}  // namespace
