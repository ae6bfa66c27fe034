/*
 * Tests the Windows-1252 helpers and the code page decoders: mapping Unicode characters to their
 * nearest byte, counting the characters that lack an exact byte, restoring characters that the
 * narrow text lost, decoding 8-bit, UTF-8 and UTF-16 bytes in blocks, and looking up single-byte
 * code page tables.
 */
#include "importer/CSingleByteCodePage.h"
#include "importer/CTextDecoder.h"
#include "importer/Windows1252Text.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252Text, NearestCharacter)
{
    // Characters in the code page keep their own byte, and accented letters outside it drop to
    // their base letter. Dashes, primes, full-width letters and space variants map to ASCII
    // lookalikes, and everything else becomes '?'. 0x81, undefined in the page, still maps to
    // itself.
    const std::pair<char32_t, char> cases[] = {
        {U'a', 'a'},         {U'\u00e9', '\xe9'}, {U'\u20ac', '\x80'}, {U'\u201c', '\x93'},
        {U'\u2013', '\x96'}, {U'\u0107', 'c'},    {U'\u017a', 'z'},    {U'\u0141', 'L'},
        {U'\u2010', '-'},    {U'\u2212', '-'},    {U'\u2032', '\''},   {U'\uff21', 'A'},
        {U'\u2002', ' '},    {U'\u2192', '?'},    {U'\u4e2d', '?'},    {U'\U0001F600', '?'},
        {U'\u0081', '\x81'},
    };
    for (const auto& [character, byte] : cases) {
        EXPECT_EQ(NearestWindows1252(character), byte) << std::hex << static_cast<unsigned>(character);
    }
    // One byte for each character, a surrogate pair included.
    EXPECT_EQ(ToWindows1252(u"a\u2192b\U0001F600c"), "a?b?c");
    // Only the L with stroke and the character outside the BMP lack a byte of their own, giving 2.
    EXPECT_EQ(CountWithoutWindows1252Form(u"caf\u00e9 \u201cq\u201d \u0141 \U0001F600"), 2);
}

TEST(Windows1252Text, NewTextKeepsTheCharactersItStillHoldsInTheirPlaces)
{
    const std::u16string before = u"  12  \u0141\u00f3d\u017a \u2192 x";
    // The narrow text approximates the three characters it cannot hold. Each case changes that
    // text, and the lost characters must come back wherever the remaining bytes still line up with
    // the original, while unrelated text is returned as given.
    const std::string narrow = ToWindows1252(before);
    struct SCase {
        const char* name;
        std::string after;
        std::u16string expected;
    } cases[] = {
        {"StartCut", narrow.substr(6), u"\u0141\u00f3d\u017a \u2192 x"},
        {"EndCut", narrow.substr(0, 9), u"  12  \u0141\u00f3d"},
        {"ColumnsBlanked", "      " + narrow.substr(6), u"      \u0141\u00f3d\u017a \u2192 x"},
        {"Unrelated", "other", u"other"},
    };
    for (const SCase& c : cases) {
        std::u16string afterWide(c.after.begin(), c.after.end());
        EXPECT_EQ(KeepCharactersOutsideWindows1252(before, narrow, c.after, afterWide), c.expected) << c.name;
    }
}

// Feeds the bytes in two blocks split at the given offset and then calls Finish. A character cut
// across the blocks, or left unfinished at the end, must still decode the same way.
std::u32string Decode(ETextEncoding encoding, const std::string& bytes, std::size_t split)
{
    std::u32string out;
    CTextDecoder decoder(encoding, CSingleByteCodePage::Windows1252());
    auto put = [&out](char32_t c) { out.push_back(c); };
    decoder.Decode(std::string_view(bytes).substr(0, split), put);
    decoder.Decode(std::string_view(bytes).substr(split), put);
    decoder.Finish(put);
    return out;
}

TEST(CTextDecoder, DecodesAcrossBlocksAndReplacesWhatIsMalformed)
{
    // Malformed UTF-8 yields U+FFFD, with the six bad bytes after b giving three replacements. A
    // sequence cut off at the end gives one replacement after Finish, a lone UTF-16 surrogate
    // gives one, and byte-order marks are dropped.
    struct SCase {
        const char* name;
        ETextEncoding encoding;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"Windows1252", ENCODING_8BIT, "caf\xe9 \x80\x93", U"caf\u00e9 \u20ac\u201c"},
        {"Utf8", ENCODING_UTF8,
         "\xEF\xBB\xBF"
         "caf\xC3\xA9 \xE2\x80\x9C\xF0\x9F\x98\x80",
         U"caf\u00e9 \u201c\U0001F600"},
        {"Utf8Malformed", ENCODING_UTF8,
         "a\xC3"
         "b\xFF\xC0\xAF\xED\xA0\x80",
         U"a\uFFFDb\uFFFD\uFFFD\uFFFD"},
        {"Utf8CutAtTheEnd", ENCODING_UTF8, "a\xE2\x80", U"a\uFFFD"},
        {"Utf16Le", ENCODING_UTF16LE,
         std::string("\xFF\xFE"
                     "a\0\x3D\xD8\x00\xDE",
                     8),
         U"a\U0001F600"},
        {"Utf16Be", ENCODING_UTF16BE, std::string("\xFE\xFF\0a\x20\x13", 6), U"a\u2013"},
        {"Utf16LoneSurrogate", ENCODING_UTF16LE,
         std::string("\x00\xDC"
                     "b\0",
                     4),
         U"\uFFFDb"},
    };
    for (const SCase& c : cases) {
        // Tries every split position from 0 to the full length, including empty first and last
        // blocks.
        for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
            EXPECT_EQ(Decode(c.encoding, c.bytes, split), c.expected) << c.name << " split at " << split;
        }
    }
}

TEST(CSingleByteCodePage, OtherCodePagesAndUndefinedBytes)
{
    // ForCodePage builds tables for other single-byte pages and returns null for multi-byte or
    // unknown page numbers.
    std::unique_ptr<CSingleByteCodePage> cyrillic = CSingleByteCodePage::ForCodePage(1251);
    ASSERT_NE(cyrillic, nullptr);
    EXPECT_EQ(cyrillic->Decode(0xC0), U'\u0410');
    EXPECT_EQ(cyrillic->Encode(U'\u0410'), 0xC0);
    EXPECT_EQ(CSingleByteCodePage::ForCodePage(932), nullptr);  // a multi-byte code page
    EXPECT_EQ(CSingleByteCodePage::ForCodePage(99999), nullptr);
    const CSingleByteCodePage& windows = CSingleByteCodePage::Windows1252();
    EXPECT_EQ(windows.Decode(0x81), U'\u0081');  // undefined: survives the round trip
    EXPECT_EQ(windows.Encode(U'\u0081'), 0x81);
    // Encode returns -1 for a character the page lacks.
    EXPECT_EQ(windows.Encode(U'\u0141'), -1);
}

}  // namespace
