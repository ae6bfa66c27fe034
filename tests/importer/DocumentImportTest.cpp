/*
 * Imports whole transcripts through CImporter and checks the results. A PDF and a Word document of
 * one sample must give the same pages, line numbers and counts as the sample's text file.
 * Unreadable PDFs and files that are not transcripts must fail with a fixed result code and
 * message. Unicode text in UTF-8 or UTF-16 must keep its characters in the DOM, and over-long
 * lines must be reported in the log. The Import helper sends each log into a throwaway folder and
 * returns its text, while PagesAndLineNumbers flattens a DOM into strings that can be compared.
 */
#include "importer/CDomCursor.h"
#include "importer/CTextDecoder.h"
#include "importer/DomNames.h"
#include "importer/ImporterTestSupport.h"
#include "importer/ResultCodes.h"
#include "importer/Windows1252Text.h"

#include <gtest/gtest.h>

// Transcripts as they arrive today: PDF files with a text layer, Word 2007 documents and Unicode text,
// through the whole pipeline.

namespace {

// Every page break's number and, page by page, the printed numbers of the lines: "P1: 1 2 3 ...".
std::vector<std::string> PagesAndLineNumbers(CImporter& importer)
{
    std::vector<std::string> pages(1);
    CDomCursor cursor(importer.Dom().Root(), EDomFilter::LinesAndBreaks);
    while (xercesc::DOMElement* element = cursor.NextElement()) {
        const std::string number = importer.Dom().GetAttribute(element, DOMNAME::Number);
        if (std::u16string_view(element->getTagName()) == DOMNAME::PageBreak) {
            pages.back() = "P" + number + ":" + pages.back();
            pages.emplace_back();
        } else if (!number.empty()) {
            pages.back() += " " + number;
        }
    }
    return pages;
}

std::string Import(CImporter& importer, const std::string& path)
{
    kaptest::TempDir dir;
    // Only the log path is set here, and the import's return value is dropped, so callers read
    // GetResultCode and GetErrorText instead.
    importer.Import(path.c_str(), "", (dir / "log.html").c_str(), "", nullptr, nullptr);
    return kaptest::ReadFile(dir / "log.html");
}

TEST(DocumentImport, PdfAndWordDocumentOfASampleGiveThePagesAndLinesOfItsText)
{
    // The sample's text file is the reference that the other two formats are held to.
    CImporter text;
    Import(text, kaptest::SamplePath("Deposition of Jane Roe.txt"));
    ASSERT_EQ(text.GetResultCode(), 0) << text.GetErrorText();
    const std::vector<std::string> expected = PagesAndLineNumbers(text);
    // Pins the reference itself: if the text import stops giving 41 pages, the comparisons below
    // would prove nothing, so the test stops here.
    ASSERT_EQ(text.GetPageCount(), 41);

    for (const char* document : {"jane-roe.pdf", "jane-roe.docx"}) {
        CImporter importer;
        Import(importer, kaptest::DataPath("importer/documents/") + document);
        ASSERT_EQ(importer.GetResultCode(), 0) << document << ": " << importer.GetErrorText();
        EXPECT_EQ(importer.GetPageCount(), text.GetPageCount()) << document;
        EXPECT_EQ(importer.GetLineCount(), text.GetLineCount()) << document;
        // Compares page by page, so a line that moves to a neighbouring page fails even when both
        // counts above agree.
        EXPECT_EQ(PagesAndLineNumbers(importer), expected) << document;
    }
}

TEST(DocumentImport, PdfsThatCannotBeImportedSayWhy)
{
    struct SCase {
        const char* file;
        int result;
        const char* message;
    } cases[] = {
        {"scanned.pdf", RESULT_PDF_WITHOUT_TEXT,
         "'scanned.pdf' has no text layer: it looks like a scanned document. Run it through text recognition (OCR) first, or import the transcript's text file"},
        {"encrypted.pdf", RESULT_PDF_ENCRYPTED,
         "'encrypted.pdf' is encrypted: it cannot be read without its password. Import a copy saved without a password"},
        {"damaged.pdf", RESULT_PDF_DAMAGED, "'damaged.pdf' is a damaged PDF document: "},
    };
    for (const SCase& c : cases) {
        CImporter importer;
        const std::string log = Import(importer, kaptest::DataPath("importer/documents/") + c.file);
        EXPECT_EQ(importer.GetResultCode(), c.result) << c.file;
        // rfind with position 0 succeeds only at the start, so each message must be a prefix of
        // the error text; the damaged case's message ends in ": " and leaves whatever follows
        // unchecked.
        EXPECT_EQ(std::string(importer.GetErrorText()).rfind(c.message, 0), 0u) << importer.GetErrorText();
        // The same message must also reach the log.
        EXPECT_NE(log.find(c.message), std::string::npos) << c.file;
    }
}

TEST(DocumentImport, CopyProtectionWithoutAPasswordDoesNotStopTheImport)
{
    CImporter importer;
    Import(importer, kaptest::DataPath("importer/documents/copy-protected.pdf"));
    EXPECT_EQ(importer.GetResultCode(), 0) << importer.GetErrorText();
    EXPECT_STREQ(importer.GetTypeName(), "PDF (text layer)");
    EXPECT_GE(importer.GetPageCount(), 2);
}

TEST(DocumentImport, FilesThatAreNoTranscriptsAreRefusedByName)
{
    kaptest::TempDir dir;
    // The content of each case pairs with the message of the same index below.
    const std::pair<std::string, std::string> cases[] = {
        {"x.zip", "PK\x05\x06" + std::string(18, '\0')},
        {"empty.txt", ""},
        {"random.dat", std::string("\x13\x87\0\xfe\x11\x02\x9c", 7)},
    };
    const char* const messages[] = {
        "'x.zip' is not a transcript: it looks like a ZIP archive",
        "'empty.txt' is not a transcript: it is empty",
        "'random.dat' is not a transcript: it looks like binary data, not text",
    };
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        kaptest::WriteFile(dir / cases[k].first, cases[k].second);
        CImporter importer;
        // A DOM path is given so the check below can show that a refused file leaves no DOM file
        // behind.
        EXPECT_EQ(importer.Import((dir / cases[k].first).c_str(), (dir / "dom.xml").c_str(), "", "", nullptr,
                                  nullptr),
                  RESULT_NOT_A_TRANSCRIPT);
        EXPECT_STREQ(importer.GetErrorText(), messages[k]);
        EXPECT_FALSE(std::filesystem::exists(dir / "dom.xml"));
    }
}

// Line numbers, a left margin and page breaks are taken out of lines that hold characters without a
// Windows-1252 form; the DOM keeps those characters, the 8-bit text has their nearest form.
TEST(DocumentImport, UnicodeTextKeepsEveryCharacterThroughTheStages)
{
    std::string utf8Page =
        "      1   Q.  Caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x93 dash, \xC5\x81\xC3\xB3"
        "d\xC5\xBA "
        "\xE2\x86\x92 \xF0\x9F\x98\x80\n";
    // Single-digit numbers get one more space of padding, so every number ends in the same column
    // as the "1" of the first line.
    for (int line = 2; line <= 25; ++line) {
        utf8Page += (line < 10 ? "      " : "     ") + std::to_string(line) + "   A.  Yes.\n";
    }
    utf8Page += "\f";
    const std::u16string expectedLine =
        u"Q.  Caf\u00e9 \u201cquoted\u201d \u2013 dash, \u0141\u00f3d\u017a \u2192 \U0001F600";
    std::u16string utf16Page = u"\xFEFF";  // the same page as UTF-16 (little-endian, with its mark)
    CTextDecoder utf8(ENCODING_UTF8, CSingleByteCodePage::Windows1252());
    // The UTF-16 copy is made by decoding the UTF-8 page, so both inputs hold the same characters.
    utf8.Decode(utf8Page, [&utf16Page](char32_t c) { AppendCodePoint(utf16Page, c); });
    std::string utf16Bytes;
    for (char16_t unit : utf16Page) {
        utf16Bytes += static_cast<char>(unit & 0xFF);
        utf16Bytes += static_cast<char>(unit >> 8);
    }
    // Each input holds the page twice, giving two pages. The UTF-16 input drops the first two
    // bytes of its second half, so the byte order mark appears only at the very start.
    for (const std::string& content : {utf8Page + utf8Page, utf16Bytes + utf16Bytes.substr(2)}) {
        kaptest::TempDir dir;
        kaptest::WriteFile(dir / "t.txt", content);
        CImporter importer;
        ASSERT_EQ(importer.Import((dir / "t.txt").c_str(), "", "", "", nullptr, nullptr), 0)
            << importer.GetErrorText();
        EXPECT_EQ(importer.GetPageCount(), 2);
        CDomCursor lines(importer.Dom().Root(), EDomFilter::Lines);
        xercesc::DOMElement* first = lines.NextElement();
        ASSERT_NE(first, nullptr);
        // The DOM's text child keeps every source character as UTF-16, with the line number and
        // margin removed.
        EXPECT_EQ(std::u16string_view(CTranscriptDom::TextChild(first)->getData()), expectedLine);
        EXPECT_EQ(importer.Dom().GetAttribute(first, DOMNAME::Number), "1");
        // GetText gives the 8-bit form of the same line, where characters without a near
        // Windows-1252 form become "?".
        EXPECT_EQ(importer.Dom().GetText(first),
                  "Q.  Caf\xE9 \x93quoted\x94 \x96 dash, L\xF3"
                  "dz ? ?");
        // The count covers the whole file, so each of the two copies of the first line contributes
        // half of it.
        EXPECT_EQ(importer.State().iCharactersOutside1252, 8);
        // The imported 8-bit text still has the margin and line number that the DOM line lost: 10
        // bytes of margin and number, then 19 bytes of text up to the dash, making 29.
        EXPECT_EQ(importer.State().szImportedText.substr(0, 29), "      1   Q.  Caf\xE9 \x93quoted\x94 \x96");
    }
}

TEST(DocumentImport, CutLinesAreCountedAndNamedInTheLog)
{
    kaptest::TempDir dir;
    std::string text;
    for (int line = 1; line <= 12; ++line) {
        // Every third line (3, 6, 9 and 12) is padded past 127 characters, so four of the twelve
        // lines are too long and the rest stay short.
        text += line % 3 == 0 ? "Q. " + std::string(200, 'x') + " Exhibit 12\n" : "Q. Short.\n";
    }
    kaptest::WriteFile(dir / "t.txt", text);
    CImporter importer;
    const std::string log = Import(importer, dir / "t.txt");
    EXPECT_NE(
        log.find(
            "<p>Warning: 4 source lines were longer than 127 characters and were cut (source lines 3, 6, 9, 12): their ends are not in the transcript. Wrap long lines (or allow longer lines) to keep them</p>"),
        std::string::npos);
    // The same importer is reused with wrapping on, so importing the unchanged file again reports
    // the same four lines as wrapped instead of cut.
    importer.SetWrapLongLines(true);
    EXPECT_NE(
        Import(importer, dir / "t.txt")
            .find(
                "<p>4 source lines were longer than 127 characters and were wrapped (source lines 3, 6, 9, 12)</p>"),
        std::string::npos);
}

}  // namespace
