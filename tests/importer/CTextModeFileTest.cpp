/*
 * Tests CTextModeFile, which reads a file the way a Windows text-mode stream does: CR-LF becomes
 * LF, a Ctrl-Z byte (\x1a) ends the input, and GetLine stops after the terminator or after
 * maxChars characters.
 */
#include "importer/readers/CTextModeFile.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& bytes, size_t maxChars, char terminator = '\n')
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "f.txt", bytes);
    CTextModeFile file;
    EXPECT_TRUE(file.Open(dir / "f.txt"));
    std::vector<std::string> lines;
    for (std::string line; file.GetLine(line, maxChars, terminator);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(CTextModeFileTest, ReadsAsAWindowsTextStream)
{
    using V = std::vector<std::string>;
    // A lone CR is kept. In "\r\r\n" only the CR directly before the LF is dropped, giving "\r\n".
    EXPECT_EQ(Lines("a\r\nb\rc\n\r\r\nd", 100), (V{"a\n", "b\rc\n", "\r\n", "d"}));
    EXPECT_EQ(Lines("one\r\ntwo\x1athree\r\n", 100), (V{"one\n", "two"}));
    // With maxChars 4, "abcdef\n" is split into "abcd" and "ef\n", so a caller must join pieces
    // that lack the terminator.
    EXPECT_EQ(Lines("abcdef\n", 4), (V{"abcd", "ef\n"}));
    // With '\r' as terminator the converted "\r\n" reaches the caller as a plain LF inside the
    // line "b\nc".
    EXPECT_EQ(Lines("a\rb\r\nc", 100, '\r'), (V{"a\r", "b\nc"}));
    EXPECT_EQ(Lines("", 100), V{});
}

TEST(CTextModeFileTest, MissingFileDoesNotOpen)
{
    CTextModeFile file;
    EXPECT_FALSE(file.Open("/nonexistent/file.ptf"));
    // A file that failed to open reads as EOF.
    EXPECT_EQ(file.GetChar(), EOF);
}

}  // namespace
