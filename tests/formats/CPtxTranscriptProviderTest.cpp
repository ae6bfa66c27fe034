/*
 * Tests CPtxTranscriptProvider and its CPtxPage and CPtxLine objects against a fakeptx provider
 * holding two pages. The provider hands out page objects, a page hands out line objects numbered
 * from 1, and a line gives its text. Each step returns false and fills the error string when the
 * fake fails or answers with the wrong kind of value. The fake records the calls made on the
 * transcript object, so their order can be checked.
 */
#include "formats/CPtxTranscriptProvider.h"
#include "formats/FakePtxProvider.h"

#include <gtest/gtest.h>

namespace {

using fakeptx::CProvider;
using fakeptx::SLine;
using fakeptx::SPage;

CProvider TwoPages()
{
    // Page 12 holds two lines, the second with a line feed inside; page 13 holds none.
    return CProvider(
        u"T", 2004, 7, 9,
        {SPage{12, {SLine{u"1 Q. Good morning."}, SLine{u"2 A. Morning.\n3 Q. Ready?"}}}, SPage{13, {}}});
}

TEST(CPtxTranscriptProvider, HandsOutPagesAndLines)
{
    CProvider provider = TwoPages();
    CPtxTranscriptProvider transcript;
    std::string error;
    ASSERT_TRUE(transcript.Create(provider, error));
    ASSERT_TRUE(transcript.OpenFile("/t/dep.ptx", error));
    int pages = 0;
    ASSERT_TRUE(transcript.GetNumPages(pages, error));
    EXPECT_EQ(pages, 2);
    CPtxPage page;
    ASSERT_TRUE(transcript.GetPage(0, page, error));
    int number = 0, lines = 0;
    EXPECT_TRUE(page.GetPageNum(number, error) && page.GetNumLines(lines, error));
    EXPECT_EQ(number, 12);
    EXPECT_EQ(lines, 2);
    CPtxLine line;
    bool present = false;
    ASSERT_TRUE(page.GetLine(2, line, present, error));
    EXPECT_TRUE(present);
    std::string text;
    EXPECT_TRUE(line.GetText(text, error));
    EXPECT_EQ(text, "2 A. Morning.\n3 Q. Ready?");
    EXPECT_TRUE(transcript.Close(error));
    // Only calls on the transcript object are recorded; page and line calls go to their own
    // objects.
    EXPECT_EQ(provider.transcript->calls,
              (std::vector<std::string>{"OpenFile", "NumPages", "Page", "Close"}));
}

TEST(CPtxTranscriptProvider, MissingObjectsAndFailures)
{
    CProvider provider = TwoPages();
    // bPresent false makes GetLine succeed with present set to false, while a failing Line call
    // makes GetLine itself fail.
    provider.pages[0].lines[0].bPresent = false;
    provider.pages[0].lines[1].lineCall = EPtxStatus::Exception;
    CPtxTranscriptProvider transcript;
    std::string error;
    ASSERT_TRUE(transcript.Create(provider, error));
    CPtxPage page;
    ASSERT_TRUE(transcript.GetPage(0, page, error));
    CPtxLine line;
    bool present = true;
    EXPECT_TRUE(page.GetLine(1, line, present, error));
    EXPECT_FALSE(present);
    EXPECT_FALSE(page.GetLine(2, line, present, error));
    EXPECT_EQ(error, "Invoke failed: Exception");

    // A Page answer that is an integer or a null object fails with the same message.
    provider.transcript->Answer("Page", std::int32_t{4});
    EXPECT_FALSE(transcript.GetPage(0, page, error));
    EXPECT_EQ(error, "Failed to get Page interface");
    provider.transcript->Answer("Page", PtxObjectPtr());
    EXPECT_FALSE(transcript.GetPage(0, page, error));
    EXPECT_EQ(error, "Failed to get Page interface");
    provider.transcript->Fail("OpenFile", EPtxStatus::Exception);
    EXPECT_FALSE(transcript.OpenFile("/t/dep.ptx", error));
    EXPECT_EQ(error, "Exception");

    // A page object that answers Line with a string is rejected.
    auto pageObject = std::make_shared<fakeptx::CObject>();
    pageObject->Answer("Line", std::u16string(u"not a line"));
    EXPECT_FALSE(CPtxPage(pageObject).GetLine(1, line, present, error));
    EXPECT_EQ(error, "Failed to get Line inteface");
}

// After a failed Create, OpenFile, GetNumPages and Close all fail. OpenFile reports "Invoke
// failed: Unexpected error" whatever the cause.
TEST(CPtxTranscriptProvider, CreationFailuresLeaveEveryCallFailing)
{
    const struct {
        EPtxCreate result;
        const char* forget;
        const char* text;
    } cases[] = {{EPtxCreate::NoDispatch, nullptr, "No Interface"},
                 {EPtxCreate::NotRegistered, nullptr, "Unexpected error"},
                 {EPtxCreate::Ok, "NumPages", "Failed to get DISPID"}};
    for (const auto& each : cases) {
        CProvider provider = TwoPages();
        provider.transcriptCreate = each.result;
        if (each.forget) {
            provider.transcript->Forget(each.forget);
        }
        CPtxTranscriptProvider transcript;
        std::string error;
        EXPECT_FALSE(transcript.Create(provider, error));
        EXPECT_EQ(error, each.text);
        EXPECT_FALSE(transcript.OpenFile("/t/dep.ptx", error));
        EXPECT_EQ(error, "Invoke failed: Unexpected error");
        int pages = 0;
        EXPECT_FALSE(transcript.GetNumPages(pages, error));
        EXPECT_FALSE(transcript.Close(error));
    }
}

}  // namespace
