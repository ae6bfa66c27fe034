/*
 * Runs the .ptx reader against a fake provider, set up for each read through a scoped CInstalled
 * object, and checks what the reader puts into the skeleton: title, date, page breaks and lines
 * split at newlines. Each provider call can be made to fail, and a table test checks the code-63
 * message for each point of failure and whether the transcript object was closed. A last test
 * shows that both halves of a split line count toward the 200000 cap, and that 200001 empty pages
 * also reach it.
 */
#include "formats/FakePtxProvider.h"
#include "importer/CException.h"
#include "importer/ReaderFixture.h"
#include "importer/readers/Readers.h"

#include <functional>

namespace {

using fakeptx::CProvider;
using fakeptx::SLine;
using fakeptx::SPage;

class PtxReaderTest : public ReaderFixture {
protected:
    // The input path contains non-ASCII UTF-8 bytes, so the log check can see that the path is
    // copied through unchanged.
    int Read(IPtxProvider& provider)
    {
        fakeptx::CInstalled installed(provider);
        m_state.szInputPath = "/cases/d\xc3\xa9p.ptx";
        return ReadPtx(m_dom, m_state, m_log);
    }

    // Turns a thrown CException into "code message" so that tests compare one string; Read's
    // return value is ignored, and a read that does not throw gives "none".
    std::string Failure(IPtxProvider& provider)
    {
        try {
            Read(provider);
        } catch (const IMPORTER::CException& error) {
            return std::to_string(error.Code()) + " " + error.Message();
        }
        return "none";
    }
};

// Page 12 has five line slots: plain text, an inner newline, a leading newline, a trailing
// newline, and one marked not present. Splitting at newlines gives A, B, C, "", D, E, "" (seven
// lines), the missing slot adds nothing, and page 13 is empty.
std::vector<SPage> SampleDocument()
{
    SLine missing;
    missing.bPresent = false;
    return {SPage{12, {SLine{u"A"}, SLine{u"B\nC"}, SLine{u"\nD"}, SLine{u"E\n"}, missing}}, SPage{13, {}}};
}

// A document of pages of 1000 lines each; the last line's text is given.
std::vector<SPage> LongDocument(int pages, const std::u16string& lastLine)
{
    // 1000 lines per page, so 200 pages give exactly 200000 lines.
    std::vector<SPage> document(pages, SPage{1, std::vector<SLine>(1000, SLine{u"x"})});
    document.back().lines.back().text = lastLine;
    return document;
}

TEST_F(PtxReaderTest, WithoutRealLegalTheClassIsNotRegistered)
{
    // The provider from GetPtxProvider has no class registered, so creating the first object fails
    // with 63.
    EXPECT_EQ(Failure(GetPtxProvider()), "63 Class 'EtxAuxDataProvider' not found in Registry.");
}

TEST_F(PtxReaderTest, BuildsTitleDatePagesAndSplitLines)
{
    // Padding around the title, tab included, is trimmed, and the date fields become "yyyy/mm/dd
    // 00:00:00". The numbered breaks P12 and P13 come after their pages' lines.
    CProvider provider(u"  Deposition of Jane Smith \t", 2004, 7, 9, SampleDocument());
    ASSERT_EQ(Read(provider), 0);
    EXPECT_EQ(Body(), (std::vector<std::string>{"P-", "A", "B", "C", "", "D", "E", "", "P12", "P13"}));
    EXPECT_EQ(RootAttribute(DOMNAME::Name), "Deposition of Jane Smith");
    EXPECT_EQ(RootAttribute(DOMNAME::Date), "2004/07/09 00:00:00");
    EXPECT_EQ(m_state.iLineCount, 7);
    EXPECT_EQ(m_state.iPageCount, 2);
    // A successful read sets the page length to 25 and marks the transcript as having line
    // numbers.
    EXPECT_EQ(m_state.options.iPageLength, 25);
    EXPECT_TRUE(m_state.bHasLineNumbers);
    // The aux-data object is opened, asked for its data and closed. The transcript object opens
    // first and closes last, and its final call takes no arguments.
    EXPECT_EQ(provider.auxProvider->calls, (std::vector<std::string>{"OpenFile", "AuxData", "Close"}));
    EXPECT_EQ(provider.transcript->calls.front(), "OpenFile");
    EXPECT_EQ(provider.transcript->calls.back(), "Close");
    EXPECT_EQ(provider.transcript->lastArguments, std::vector<PtxValue>{});
    EXPECT_NE(
        Log().find("<p>Building the transcript from a RealLegal .ptx document (/cases/d\xc3\xa9p.ptx)</p>"),
        std::string::npos);
}

TEST_F(PtxReaderTest, UnreadableTitleOrDateIsNoFailure)
{
    const struct {
        const char* member;
        bool nameSet, dateSet;
    } cases[] = {{"Title", false, true}, {"Year", true, false}, {"Month", true, false}, {"Day", true, false}};
    for (const auto& each : cases) {
        // Each case starts from a fresh skeleton, so the date comparison is against the skeleton's
        // own date.
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        std::string today = RootAttribute(DOMNAME::Date);
        CProvider provider(u"Title", 2004, 7, 9, {});
        provider.auxData->Fail(each.member, EPtxStatus::Exception);
        // A failed Title read leaves Name unset and a failed Year, Month or Day read leaves the
        // skeleton date, yet the read still returns 0.
        ASSERT_EQ(Read(provider), 0) << each.member;
        EXPECT_EQ(CTranscriptDom::HasAttribute(m_dom.Root(), DOMNAME::Name), each.nameSet) << each.member;
        EXPECT_EQ(RootAttribute(DOMNAME::Date) != today, each.dateSet) << each.member;
        EXPECT_EQ(Body(), std::vector<std::string>{"P-"}) << each.member;
    }
    m_dom.NewDocument();
    m_dom.BuildSkeleton(0);
    std::string today = RootAttribute(DOMNAME::Date);
    // A negative year keeps the skeleton date, while a five-digit year is written out as it is.
    CProvider negativeYear(u"T", -1, 7, 9, {});
    ASSERT_EQ(Read(negativeYear), 0);
    EXPECT_EQ(RootAttribute(DOMNAME::Date), today);
    CProvider oddYear(u"T", 12345, 7, 9, {});
    ASSERT_EQ(Read(oddYear), 0);
    EXPECT_EQ(RootAttribute(DOMNAME::Date), "12345/07/09 00:00:00");
}

TEST_F(PtxReaderTest, EveryFailureEndsWithItsCodeAndText)
{
    using Setup = std::function<void(CProvider&)>;
    const struct {
        const char* name;
        Setup setup;
        const char* failure;
        bool transcriptClosed;
    } cases[] = {
        {"class without IDispatch", [](CProvider& p) { p.auxCreate = EPtxCreate::NoDispatch; },
         "63 Class 'EtxAuxDataProvider' does not have interface 'IDispatch'.", false},
        {"no Close", [](CProvider& p) { p.auxProvider->Forget("Close"); },
         "63 Class 'EtxAuxDataProvider' won't give us an integer ID for function 'Close'", false},
        {"aux OpenFile", [](CProvider& p) { p.auxProvider->Fail("OpenFile", EPtxStatus::BadParamCount); },
         "63 Cannot open the .ptx file.\n\nBad parameter count", false},
        {"AuxData", [](CProvider& p) { p.auxProvider->Fail("AuxData", EPtxStatus::Exception); },
         "63 Cannot find the auxiliary data in the .ptx file (Exception)", false},
        {"transcript class", [](CProvider& p) { p.transcriptCreate = EPtxCreate::NotRegistered; },
         "63 Cannot open the .ptx file (Invoke failed: Unexpected error)", false},
        {"transcript OpenFile", [](CProvider& p) { p.transcript->Fail("OpenFile", EPtxStatus::Exception); },
         "63 Cannot open the .ptx file (Exception)", true},
        {"NumPages", [](CProvider& p) { p.transcript->Fail("NumPages", EPtxStatus::Overflow); },
         "63 Cannot read number of pages from the .ptx file (Invoke failed: Overflow)", true},
        {"Page", [](CProvider& p) { p.transcript->Answer("Page", PtxObjectPtr()); },
         "63 Failed to read page 0 from .ptx file (Failed to get Page interface)", true},
        {"Line", [](CProvider& p) { p.pages[0].lines[1].lineCall = EPtxStatus::Exception; },
         "63 Failed to read line 2 on page 0 from .ptx file (Invoke failed: Exception)", true},
        {"Text", [](CProvider& p) { p.pages[0].lines[3].textGet = EPtxStatus::BadVarType; },
         "63 Failed to read line 4 on page 0 from .ptx file (Invoke failed: Bad var type)", true},
    };
    // Each case starts from the sample document. The last-call check shows the transcript is
    // closed for failures at or after its OpenFile, but not for aux-data failures or a failure to
    // create the transcript class.
    for (const auto& each : cases) {
        CProvider provider(u"T", 2004, 7, 9, SampleDocument());
        each.setup(provider);
        EXPECT_EQ(Failure(provider), each.failure) << each.name;
        const std::vector<std::string>& calls = provider.transcript->calls;
        EXPECT_EQ(!calls.empty() && calls.back() == "Close", each.transcriptClosed) << each.name;
    }
}

TEST_F(PtxReaderTest, LineLimitCountsBothHalvesOfASplitLine)
{
    // 200 pages of 1000 single-line slots reach exactly 200000 lines and succeed.
    CProvider atLimit(u"T", 2004, 7, 9, LongDocument(200, u"x"));
    ASSERT_EQ(Read(atLimit), 0);
    EXPECT_EQ(m_state.iLineCount, 200000);

    const std::string tooLong =
        "35 The importfer is configured to reject transcripts longer than 200000 lines";
    CProvider splitLast(u"T", 2004, 7, 9, LongDocument(200, u"x\ny"));
    EXPECT_EQ(Failure(splitLast), tooLong);
    EXPECT_EQ(splitLast.transcript->calls.back(), "Close");
    // 200001 pages with no lines fail with the same message.
    CProvider emptyPages(u"T", 2004, 7, 9, std::vector<SPage>(200001, SPage{1, {}}));
    EXPECT_EQ(Failure(emptyPages), tooLong);
}

}  // namespace
