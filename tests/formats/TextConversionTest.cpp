/*
 * Checks the conversions between UTF-8, UTF-16 and code page 1252. A character the code page lacks
 * becomes one '?'. Malformed UTF-8 gives one '?' per offending byte. A byte the code page does not
 * define becomes the replacement character on the way back. The UTF-16 conversions report a lone
 * surrogate by returning false and leaving their output unchanged.
 */
#include "formats/TextConversion.h"

#include <gtest/gtest.h>

namespace {

TEST(TextConversion, Utf8ToCp1252)
{
    const struct {
        const char* utf8;
        const char* cp1252;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", "caf\xe9"},
        {"\xe2\x82\xac \xe2\x80\x94 \xc5\xb8", "\x80 \x97 \x9f"},
        {"\xe4\xb8\xad", "?"},      // not in the code page
        {"\xff\xc3", "??"},         // not UTF-8
        {"\xc0\xaf", "??"},         // over-long form of '/'
        {"\xed\xa0\x80", "???"},    // encoded surrogate
        {"\xf0\x9f\x98\x80", "?"},  // outside the basic plane
    };
    for (const auto& each : cases) {
        EXPECT_EQ(Utf8ToCp1252(each.utf8), each.cp1252) << each.utf8;
    }
}

TEST(TextConversion, Cp1252ForDisplay)
{
    EXPECT_EQ(Cp1252ToUtf8("caf\xe9 \x80 \x97 \x9f"), "caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x94 \xc5\xb8");
    // The explicit length keeps the embedded zero byte, and it passes through unchanged.
    EXPECT_EQ(Cp1252ToUtf8(std::string_view("a\0\x81", 3)), std::string("a\0\xef\xbf\xbd", 5));
    EXPECT_EQ(Cp1252ToUtf16("\x80\xff\x8d"), u"\u20ac\u00ff\ufffd");
}

TEST(TextConversion, Utf16AndBack)
{
    std::string narrow = "kept";
    // Characters the code page lacks do not make the call fail; they become '?'.
    EXPECT_TRUE(Utf16ToCp1252(u"\u20ac\u00ff\U0001F600", narrow));
    EXPECT_EQ(narrow, "\x80\xff?");
    narrow = "kept";
    // An unpaired high or low surrogate fails, and narrow keeps its earlier contents.
    EXPECT_FALSE(Utf16ToCp1252(std::u16string(1, u'\xd800'), narrow));
    EXPECT_FALSE(Utf16ToCp1252(u"a" + std::u16string(1, u'\xdc00'), narrow));
    EXPECT_EQ(narrow, "kept");

    std::u16string wide;
    EXPECT_TRUE(Utf8ToUtf16("/t/d\xc3\xa9p \xf0\x9f\x98\x80", wide));
    EXPECT_EQ(wide, u"/t/d\u00e9p \U0001F600");
    // Malformed UTF-8 makes the call fail.
    EXPECT_FALSE(Utf8ToUtf16("/t/\xe9.ptx", wide));
}

}  // namespace
