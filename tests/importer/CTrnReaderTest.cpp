/*
 * Tests the TRN reader, which repairs a loosely written TRN export into XML in a working file,
 * parses it and copies the transcript text, header fields and notes into the fixture's DOM. Each
 * fixture test points TMP at a folder of its own, so the working file's location and its removal
 * can be checked after every read. The reader's log is the second channel checked: the working
 * file's path is taken from it, and so are the notes about each note's Range or Page/PLine. Two
 * tests at the end go through CImporter instead, to show what a note looks like, and what an
 * out-of-order note does, once the whole import runs.
 */
#include "importer/readers/CTrnReader.h"

#include "ReaderFixture.h"
#include "importer/CException.h"
#include "importer/CImporter.h"
#include "importer/CrLfLines.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace xercesc;

namespace {

// A TRN export as the other product writes it: bare ampersands, mismatched tags, a form feed in the text.
const std::string kExport = CrLf({
    "<?xml version=\"1.0\"?>",
    "<TRN>",
    "<Source_Loc>C:\\Summation\\Roe.trn</Source_loc>",
    "<Transcript_Name>  Roe & Doe deposition  </Transcript_Name>",
    "<Transcript_Description>Volume 1</Transcript_Description>",
    "<Transcript Info>Taken in 2003</Transcript Info>",
    "<Notes>",
    "<Note TLine=\"2\" Range=\"1:1,1:2\">",
    "<Issues>",
    "<Issue>Damages</Issue>",
    "<Issue>Liability & costs</Issue>",
    "</Issues>",
    "<Text>",
    "Key admission",
    "about the <contract>",
    "</Text>",
    "</Note>",
    "<Note TLine=\"4\" Page=\"2\" PLine=\"0\">",
    "<Issues><Issue>Liability & costs</Issue></Issues>",
    "<Text>Second note</Text>",
    "</Note>",
    "<Note TLine=\"5\" Range=\"two\">",
    "<Text>Unplaced</Text>",
    "</Note>",
    "</Notes>",
    "<Transcript>",
    "Q.  Where were you?",
    "A.  At home.",
    "",
    "Q.  Alone?\fA.  Yes.",
    "</Transcript>",
    "</TRN>",
});

// Reads a TRN file through CTrnReader directly, with the DOM, state and log that ReaderFixture
// provides.
class CTrnReaderTest : public ReaderFixture {
protected:
    // Working folders are made in a temporary folder of the test's own.
    CTrnReaderTest() : m_saved(std::getenv("TMP") ? std::getenv("TMP") : "")
    {
        // The folder must exist before TMP names it, because the reader makes its working folder
        // inside TMP.
        std::filesystem::create_directory(m_dir / "tmp");
        setenv("TMP", (m_dir / "tmp").c_str(), 1);
    }
    // Restores TMP as it was. A TMP that was unset before the test is unset again, not left set to
    // an empty value.
    ~CTrnReaderTest() override { m_saved.empty() ? unsetenv("TMP") : setenv("TMP", m_saved.c_str(), 1); }

    // The working file the log names, and its bare name.
    std::string TemporaryFile()
    {
        // The reader logs this sentence with the working file's full path between single quotes.
        const std::string marker = "<p>Temporary file to hold corrected XML is '";
        std::string log = Log();
        // rfind takes the last mention, so after several reads in one test the path is the one
        // from the latest read.
        std::size_t at = log.rfind(marker);
        if (at == std::string::npos) {
            return "";
        }
        at += marker.size();
        // Example: with "...is '/t/tmp/w/in.trn-tmp.xml'</p>" in the log, the text between the
        // quotes is returned.
        return log.substr(at, log.find("'", at) - at);
    }
    std::string TemporaryFileNamed() { return std::filesystem::path(TemporaryFile()).filename().string(); }

    // TMP's value before the test, or "" when it was unset.
    std::string m_saved;

    // Writes the bytes as in.trn in the fixture folder and reads them into the DOM's Speech
    // element. Returns the reader's result code, and lets a thrown CException pass to the caller.
    int Read(const std::string& bytes)
    {
        kaptest::WriteFile(m_dir / "in.trn", bytes);
        m_state.szInputPath = m_dir / "in.trn";
        return CTrnReader(m_dom, m_state, m_log).Read(m_dom.Speech());
    }

    // Text of the first child of the Information element with this tag name.
    std::string InformationText(const XMLCh* name)
    {
        return m_dom.GetText(CTranscriptDom::FirstChildElement(m_dom.Shortcuts().pInformation, name));
    }

    // One string per direct child of parent tagged name, holding the listed attributes in order
    // joined by "|". Example: Position "1 1 1 2" and IssuesAttr "0 1 " give "1 1 1 2|0 1 ". A null
    // parent gives an empty list.
    std::vector<std::string> Elements(DOMElement* parent, const XMLCh* name,
                                      std::vector<const XMLCh*> attributes)
    {
        std::vector<std::string> items;
        for (DOMElement* e = parent ? parent->getFirstElementChild() : nullptr; e;
             e = e->getNextElementSibling()) {
            if (std::u16string_view(e->getTagName()) != name) {
                continue;
            }
            std::string item;
            for (const XMLCh* attribute : attributes) {
                item += "|" + Attribute(e, attribute);
            }
            // substr(1) drops the "|" put in front of the first attribute.
            items.push_back(item.substr(1));
        }
        return items;
    }
};

TEST_F(CTrnReaderTest, RepairsParsesAndCopiesTheExport)
{
    ASSERT_EQ(Read(kExport), 0) << m_state.szErrorText;
    // The form feed in "Q.  Alone?\fA.  Yes." splits that line in two, with a second "P-" entry
    // between the halves.
    EXPECT_EQ(Body(), (std::vector<std::string>{"P-", "Q.  Where were you?", "A.  At home.", "", "Q.  Alone?",
                                                "P-", "A.  Yes."}));
    // Five transcript lines, counting the blank one. The single form feed gives a page count of 1.
    EXPECT_EQ(m_state.iLineCount, 5);
    EXPECT_EQ(m_state.iPageCount, 1);
    // The end tag misspelt Source_loc was mended, so the element parsed with its text intact.
    EXPECT_EQ(InformationText(u"Source_Loc"), "C:\\Summation\\Roe.trn");
    // The information element keeps the name's surrounding spaces and its ampersand. The root Name
    // attribute gets the trimmed text.
    EXPECT_EQ(InformationText(u"Transcript_Name"), "  Roe & Doe deposition  ");
    EXPECT_EQ(InformationText(u"Transcript_Description"), "Volume 1");
    // The tag written with a space, "Transcript Info", is stored as Transcript_Info.
    EXPECT_EQ(InformationText(u"Transcript_Info"), "Taken in 2003");
    EXPECT_EQ(RootAttribute(DOMNAME::Name), "Roe & Doe deposition");
    // The working file is not written beside the input. Its parent's parent is the TMP folder,
    // which is empty once the read is done.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "in.trn-tmp.xml"));
    EXPECT_EQ(TemporaryFileNamed(), "in.trn-tmp.xml");
    EXPECT_EQ(std::filesystem::path(TemporaryFile()).parent_path().parent_path(), m_dir / "tmp");
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "tmp"));

    DOMElement* annotations = m_dom.Shortcuts().pAnnotations;
    // Range "1:1,1:2" becomes Position "1 1 1 2", and Page 2 with PLine 0 becomes "2 0 2 0". Each
    // issue id is followed by a space. The note whose Range "two" cannot be parsed gets neither
    // attribute, hence "|".
    EXPECT_EQ(Elements(annotations, DOMNAME::Anno, {DOMNAME::Position, DOMNAME::IssuesAttr}),
              (std::vector<std::string>{"1 1 1 2|0 1 ", "2 0 2 0|1 ", "|"}));
    DOMElement* first = annotations->getFirstElementChild();
    // In the DOM the note's two text lines are run together with nothing between them, and the
    // escaped angle brackets come back as text.
    EXPECT_EQ(std::u16string(CTranscriptDom::FirstChildElement(first, DOMNAME::Comment)->getTextContent()),
              u"Key admissionabout the <contract>");
    // Issues are numbered in order of first appearance. The second note's "Liability & costs"
    // reuses id 1 rather than adding a third issue.
    EXPECT_EQ(Elements(CTranscriptDom::FirstChildElement(first, DOMNAME::Issues), DOMNAME::Issue,
                       {DOMNAME::ID, DOMNAME::Text, DOMNAME::Active}),
              (std::vector<std::string>{"0|Damages|yes", "1|Liability & costs|yes"}));
    EXPECT_EQ(Elements(m_dom.Shortcuts().pIssues, DOMNAME::Issue, {DOMNAME::ID, DOMNAME::Text}),
              (std::vector<std::string>{"0|Damages", "1|Liability & costs"}));

    std::string log = Log();
    for (std::string line :
         {std::string("TRN note 0 has Range attribute '1:1,1:2'"),
          std::string("Note 1 has Page attribute '2' and PLine attribute '0'"),
          std::string("Warning: Can't parse start page/line, end page/line from Range string 'two'")}) {
        EXPECT_NE(log.find("<p>" + line + "</p>"), std::string::npos) << line;
    }
}

// With no Transcript_Name, the trimmed Transcript_Description names the root.
TEST_F(CTrnReaderTest, DescriptionNamesTheTranscriptWithoutAName)
{
    ASSERT_EQ(Read(CrLf({"<?xml version=\"1.0\"?>", "<TRN>",
                         "<Transcript_Description> Vol 2 </Transcript_Description>", "<Transcript>", "x",
                         "</Transcript>", "</TRN>"})),
              0);
    EXPECT_EQ(RootAttribute(DOMNAME::Name), "Vol 2");
}

TEST_F(CTrnReaderTest, FailuresKeepTheirCodes)
{
    // Transcript_Name is never closed, so parsing the repaired XML fails with 13.
    EXPECT_EQ(Read(CrLf({"<?xml version=\"1.0\"?>", "<TRN>", "<Transcript_Name>x", "</TRN>"})), 13);
    // The working folder is removed even when the parse fails.
    EXPECT_TRUE(std::filesystem::is_empty(m_dir / "tmp")) << "the working folder goes, parsed or not";

    // A root other than TRN parses but fails with 42.
    EXPECT_EQ(Read(CrLf({"<?xml version=\"1.0\"?>", "<Other>", "</Other>"})), 42);
    EXPECT_EQ(m_state.szErrorText, "Failed to get TRN element");

    // Notes at TLine 9 then 3 make the reader throw IMPORTER::CException; the reader does not turn
    // it into a return code.
    EXPECT_THROW(Read(CrLf({"<?xml version=\"1.0\"?>", "<TRN>", "<Notes>", "<Note TLine=\"9\">", "</Note>",
                            "<Note TLine=\"3\">", "</Note>", "</Notes>", "</TRN>"})),
                 IMPORTER::CException);

    std::string log = Log();
    EXPECT_NE(log.find("<p>Failed to load patched-up XML into a DOM</p>"), std::string::npos);
    EXPECT_NE(log.find("<p>The Summation TRN file is malformed - we cannot find the TRN element</p>"),
              std::string::npos);
}

// A symlink and then a plain file named like the working file are put beside the input. Neither
// read may change them, because the working file is made under TMP.
TEST_F(CTrnReaderTest, FilesBesideTheTranscriptAreNeverTouched)
{
    kaptest::WriteFile(m_dir / "victim.xml", "keep");
    std::filesystem::create_symlink(m_dir / "victim.xml", m_dir / "in.trn-tmp.xml");
    ASSERT_EQ(Read(kExport), 0);
    EXPECT_EQ(kaptest::ReadFile(m_dir / "victim.xml"), "keep");
    std::filesystem::remove(m_dir / "in.trn-tmp.xml");
    kaptest::WriteFile(m_dir / "in.trn-tmp.xml", "the user's own file");
    ASSERT_EQ(Read(kExport), 0);
    EXPECT_EQ(kaptest::ReadFile(m_dir / "in.trn-tmp.xml"), "the user's own file");
}

TEST(CTrnImportTest, NotesPointAtTranscriptLinesAfterImport)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "in.trn", kExport);
    CImporter importer;
    // Import takes the path as a C string; the empty strings and null pointers leave its other
    // inputs unset.
    ASSERT_EQ(importer.Import((dir / "in.trn").c_str(), "", "", "", nullptr, nullptr), 0)
        << importer.GetErrorText();
    EXPECT_EQ(importer.AssessType(nullptr), 6);
    importer.BeginAnnotations();
    STranscriptAnnotation annotation;
    ASSERT_EQ(importer.GetNextAnnotation(annotation), FETCH_ANNOTATION);
    // Once imported, the first note's text lines are joined by a newline, unlike the DOM text seen
    // by the reader test.
    EXPECT_EQ(annotation.szComment, "Key admission\nabout the <contract>");
    EXPECT_EQ(annotation.szIssues, "0 1 ");
}

// The Note tags are never closed, yet the result is 22 rather than a parse error 13: the order
// check fails while the text is being repaired, before any parse.
TEST(CTrnImportTest, NotesOutOfOrderEndTheImport)
{
    kaptest::TempDir dir;
    kaptest::WriteFile(dir / "in.trn",
                       CrLf({"<?xml version=\"1.0\"?>", "<TRN>", "<Notes>", "<Note TLine=\"9\">",
                             "<Note TLine=\"3\">", "</Notes>", "</TRN>"}));
    CImporter importer;
    EXPECT_EQ(importer.Import((dir / "in.trn").c_str(), "", "", "", nullptr, nullptr), 22);
    // CImporter turns the exception into code 22 and puts "Exception: " before its message.
    EXPECT_STREQ(importer.GetErrorText(), "Exception: Notes out of transcript line number order in TRN");
}

}  // namespace
