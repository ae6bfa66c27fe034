#include "transcript/LTrace.h"
#include "transcript/LTrans.h"
#include "transcript/LTransText.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Every line's text ends in a zero at offset + length, texts lie in line order and the used length is the
// sum of the texts with their terminators.
void ExpectBufferInvariants(const LTransText& store)
{
    // Each line with text adds its length plus one terminator, which should sum to GetTextLength.
    long long used = 0;
    const char* previous = nullptr;
    for (int line = 0; line < store.GetLineCount(); ++line) {
        const char* text = store.LineTextPointer(line);
        // A line with no text has a null pointer and takes no buffer space.
        if (text == nullptr) {
            continue;
        }
        int length = store.GetLineLength(line);
        EXPECT_EQ(std::string(text).size(), static_cast<size_t>(length)) << "line " << line;
        EXPECT_EQ(text[length], '\0') << "line " << line;
        if (previous != nullptr) {
            // Strictly rising addresses show that texts lie in line order.
            EXPECT_LT(previous, text) << "line " << line;
        }
        previous = text;
        used += length + 1;
    }
    EXPECT_EQ(used, store.GetTextLength());
}

std::string LineText(const LTransText& store, int line)
{
    char buffer[512];
    store.GetLineText(line, buffer, sizeof buffer);
    return buffer;
}

TEST(LTransText, PagesTakeTheLinesAppendedAfterThem)
{
    LTransText store;
    // A line appended before any page belongs to no page, so GetLinePage and GetLineInPage give -1
    // for it.
    EXPECT_EQ(store.AppendLine("", "before any page"), 0);
    EXPECT_EQ(store.AppendPage("", 0), 0);
    store.AppendLine("1", "first");
    store.AppendLine("2", "second");
    // AppendPage returns the index of the new page.
    EXPECT_EQ(store.AppendPage("", 0), 1);
    store.AppendLine("1", "third");
    store.AppendPage("", 0);

    EXPECT_EQ(store.GetLinePage(0), -1);
    EXPECT_EQ(store.GetLineInPage(0), -1);
    int first = 0, last = 0;
    ASSERT_TRUE(store.GetPageLines(0, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    ASSERT_TRUE(store.GetPageLines(1, first, last));
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 3);
    ASSERT_TRUE(store.GetPageLines(2, first, last));
    // A page with no lines reports -1 for both ends.
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(store.GetLinePage(2), 0);
    EXPECT_EQ(store.GetLineInPage(2), 1);
    EXPECT_EQ(store.GetLineInPage(3), 0);

    EXPECT_TRUE(store.SetPageName(0, "12"));
    char name[8];
    // GetLinePageName returns 0 on success.
    EXPECT_EQ(store.GetLinePageName(2, name, sizeof name), 0);
    EXPECT_STREQ(name, "12");
    EXPECT_EQ(LineText(store, 3), "third");
}

TEST(LTransText, PageThatClaimsLinesGivesThemItsIndexWhenNamed)
{
    LTransText store;
    store.AppendPage("1", 0);
    store.AppendPage("2", 3);  // claims lines 0..2 ahead of their arrival
    store.SetLineName(1, "7");
    EXPECT_EQ(store.GetLinePage(1), 1);
    EXPECT_EQ(store.GetLineCount(), 2);
    EXPECT_EQ(store.GetLineCode(0), ecNull);
    EXPECT_FALSE(store.AllLinesReceived());
}

TEST(LTransText, NamesAreCutToSevenCharacters)
{
    LTransText store;
    store.AppendPage("ABCDEFGHI", 0);
    store.AppendLine("ABCDEFGHI", "text");
    char name[16];
    ASSERT_TRUE(store.GetPageName(0, name, sizeof name));
    EXPECT_STREQ(name, "ABCDEFG");
    ASSERT_TRUE(store.GetLineName(0, name, sizeof name));
    EXPECT_STREQ(name, "ABCDEFG");

    // A buffer of the name's length cannot take it: false, and the buffer is left empty.
    char small[7] = "xxxxxx";
    // Seven bytes cannot hold seven characters and a terminator, so the read fails and the buffer
    // is set empty.
    EXPECT_FALSE(store.GetPageName(0, small, sizeof small));
    EXPECT_STREQ(small, "");
    EXPECT_FALSE(store.GetLineName(0, small, sizeof small));
    EXPECT_TRUE(store.GetLineName(0, nullptr, 0));
    EXPECT_FALSE(store.GetLineName(1, nullptr, 0));
}

TEST(LTransText, ReplacingTextsKeepsEveryLineReadable)
{
    LTransText store;
    store.AppendPage("", 0);
    store.AppendLine("1", "alpha");
    store.AppendLine("2", "beta");
    store.AppendLine("3", "gamma");
    store.AppendLine("4", "");

    // Growing a text moves it, so the packing rules are checked after every change.
    store.SetLineText(1, "a much longer beta");
    ExpectBufferInvariants(store);
    store.SetLineText(0, "a");
    ExpectBufferInvariants(store);
    // A null text leaves the line empty.
    store.SetLineText(2, nullptr);
    ExpectBufferInvariants(store);
    store.SetLineText(3, store.LineTextPointer(1));  // a text taken from the store itself

    EXPECT_EQ(LineText(store, 0), "a");
    EXPECT_EQ(LineText(store, 1), "a much longer beta");
    EXPECT_EQ(LineText(store, 2), "");
    EXPECT_EQ(LineText(store, 3), "a much longer beta");
    ExpectBufferInvariants(store);
}

TEST(LTransText, EmptyTextIsAReceivedLineWithItsTerminator)
{
    LTransText store;
    // A null name is accepted, and an empty text still takes one byte for its terminator and marks
    // the line ecReceived.
    store.AppendLine(nullptr, "");
    EXPECT_EQ(store.GetTextLength(), 1);
    EXPECT_NE(store.LineTextPointer(0), nullptr);
    EXPECT_EQ(store.GetLineCode(0), ecReceived);
    EXPECT_EQ(store.GetLineLength(0), 0);
}

TEST(LTransText, ReadsAreCutToTheBuffer)
{
    LTransText store;
    store.AppendLine("1", "0123456789");
    char buffer[5];
    // The result is the number of characters copied: 4, leaving room for the terminator in 5
    // bytes.
    EXPECT_EQ(store.GetLineText(0, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "0123");
    // A zero-size buffer takes nothing and returns 0.
    EXPECT_EQ(store.GetLineText(0, buffer, 0), 0);

    char pageName[2];
    store.AppendPage("LONG", 0);
    store.AppendLine("2", "x");
    // Unlike GetPageName, this call cuts the page name to fit and still reports success, so "LONG"
    // becomes "L".
    EXPECT_EQ(store.GetLinePageName(1, pageName, sizeof pageName), 0);
    EXPECT_STREQ(pageName, "L");
}

TEST(LTransText, TextLongerThanSixteenBitsIsCut)
{
    LTransText store;
    std::string huge(70000, 'x');
    store.AppendLine("1", huge.c_str());
    // 70000 characters exceed the 16-bit length, so the text is cut to kMaxLineLength.
    EXPECT_EQ(store.GetLineLength(0), LTransText::kMaxLineLength);
    ExpectBufferInvariants(store);
}

TEST(LTransText, OutOfRangeIndexesAnswerQuietly)
{
    LTransText store;
    store.AppendPage("1", 0);
    store.AppendLine("1", "only");
    char buffer[16] = "junk";
    // -1 and 1000 are out of range, and 1 is just past the only line and page.
    for (int bad : {-1, 1, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(store.GetLineText(bad, buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "");
        EXPECT_EQ(store.GetLineLength(bad), 0);
        EXPECT_FALSE(store.GetLineName(bad, buffer, sizeof buffer));
        EXPECT_EQ(store.GetLinePage(bad), -1);
        EXPECT_EQ(store.GetLinePageName(bad, buffer, sizeof buffer), -1);
        EXPECT_EQ(store.GetLineInPage(bad), -1);
        EXPECT_EQ(store.GetLineFlags(bad), 0);
        EXPECT_EQ(store.ChangeLineFlags(bad, lfMarked, 0), 0);
        EXPECT_FALSE(store.GetPageName(bad, buffer, sizeof buffer));
        EXPECT_FALSE(store.SetPageName(bad, "x"));
        int first = 7, last = 7;
        EXPECT_FALSE(store.GetPageLines(bad, first, last));
        // A failed GetPageLines sets both outputs to 0.
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 0);
    }
    EXPECT_FALSE(store.SetLineName(-1, "x"));
    EXPECT_FALSE(store.SetLineText(-1, "x"));
}

TEST(LTransText, FlagsAreSetBeforeTheyAreCleared)
{
    LTransText store;
    store.AppendLine("1", "text");
    store.ChangeLineFlags(0, lfHeaderFooter, 0);
    // ChangeLineFlags returns the resulting flags, keeping flags set earlier.
    EXPECT_EQ(store.ChangeLineFlags(0, lfMarked, 0), lfMarked | lfHeaderFooter);
    EXPECT_EQ(store.ChangeLineFlags(0, 0, lfMarked), lfHeaderFooter);
    // Setting is done before clearing, so a flag passed to both ends cleared.
    EXPECT_EQ(store.ChangeLineFlags(0, lfMarked, lfMarked), lfHeaderFooter);
}

TEST(LTransText, ArraysDoubleFromTheirInitialSizes)
{
    LTransText store;
    for (int page = 0; page < 32; ++page) {
        store.AppendPage("", 0);
    }
    // Page capacity starts at 32 and doubles once a 33rd page arrives.
    EXPECT_EQ(store.GetPageCapacity(), 32);
    store.AppendPage("", 0);
    EXPECT_EQ(store.GetPageCapacity(), 64);

    std::string text(40, 'w');
    for (int line = 0; line < 1000; ++line) {
        store.AppendLine("1", text.c_str());
    }
    // 1000 lines of 41 bytes fill the initial line capacity of 1000 and use 41000 of the 64000
    // text bytes.
    EXPECT_EQ(store.GetLineCapacity(), 1000);
    EXPECT_EQ(store.GetTextCapacity(), 64000);
    store.AppendLine("1", text.c_str());
    EXPECT_EQ(store.GetLineCapacity(), 2000);
    EXPECT_EQ(LineText(store, 0), text);
    ExpectBufferInvariants(store);

    // A complete transcript gives back what it does not use, and stays whole and appendable.
    store.ShrinkToFit();
    // ShrinkToFit cuts each capacity to what is used: 33 pages, 1001 lines and 1001 * 41 = 41041
    // text bytes.
    EXPECT_EQ(store.GetPageCapacity(), 33);
    EXPECT_EQ(store.GetLineCapacity(), 1001);
    EXPECT_EQ(store.GetTextCapacity(), 1001 * 41);
    EXPECT_EQ(LineText(store, 1000), text);
    ExpectBufferInvariants(store);
    store.AppendLine("2", "after");
    // The next append doubles the shrunken line capacity from 1001 to 2002.
    EXPECT_EQ(store.GetLineCapacity(), 2002);
    EXPECT_EQ(LineText(store, 1001), "after");
    ExpectBufferInvariants(store);
}

TEST(LTransText, AllLinesReceivedIsCachedUntilCleared)
{
    LTransText store;
    // An empty store counts as fully received.
    EXPECT_TRUE(store.AllLinesReceived());
    store.AppendLine("1", "text");
    EXPECT_TRUE(store.AllLinesReceived());
    // The earlier true answer stays cached, so the new lines without text do not change it.
    store.SetLineName(3, "4");  // lines 1..3 exist now, without text
    EXPECT_TRUE(store.AllLinesReceived());
    store.Clear();
    store.SetLineName(1, "2");
    // Clear drops the cached answer and releases the arrays, so the new textless line makes the
    // answer false.
    EXPECT_FALSE(store.AllLinesReceived());
    EXPECT_EQ(store.GetPageCapacity(), 0);
}

TEST(LTransText, DumpListsPagesAndLines)
{
    LTransText store;
    store.AppendPage("3", 0);
    store.AppendLine("1", "Q. Hello");
    store.SetLineName(1, "2");
    const std::string expected =
        "  m_iPageLen =1\n  m_iLineLen =2\n  m_iTextLen =9\n"
        "  Page[0]\n    m_szName =3\n    m_iLine1 =0\n    m_iLine2 =0\n"
        "  Line[0]\n    m_szName  =1\n    m_iOffset =0\n    m_wLen    =8\n    m_iPage   =0\n"
        "    pText     = 'Q. Hello'\n    m_wCode  =ecReceived\n"
        "  Line[1]\n    m_szName  =2\n    m_iOffset =-1\n    m_wLen    =0\n    m_iPage   =0\n"
        "    m_wCode  =ecNull\n";
    EXPECT_EQ(store.DumpText(), expected);

    std::ostringstream trace;
    // Dump writes only through LTrace once it has been switched on with a stream;
    // SwitchOn(nullptr) turns it off again.
    store.Dump();  // the trace is off: nothing to see
    LTrace::SwitchOn(&trace);
    store.Dump();
    LTrans trans;
    trans.Dump();
    LTrace::SwitchOn(nullptr);
    store.Dump();
    const std::string written = trace.str();
    // rfind from position 0 checks a prefix, proving the first dump wrote nothing and the traced
    // one comes first.
    EXPECT_EQ(written.rfind("Enter LTransText::Dump\n" + expected + "Exit LTransText::Dump\n", 0), 0u);
    // The object's address varies, so only its "0x" prefix is matched.
    EXPECT_NE(written.find("Enter LTrans::Dump\n  this =0x"), std::string::npos);
    EXPECT_NE(written.find("  m_Id =0\n  m_sName =\n  m_Flags=0\nExit LTrans::Dump\n"), std::string::npos);
}

}  // namespace
