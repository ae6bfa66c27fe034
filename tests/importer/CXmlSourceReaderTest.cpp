/*
 * Tests CImporter reading an XML transcript in its own DOM format: pages, lines, numbering,
 * required elements, annotations and the failure codes. Document builds a test file from the
 * root's attributes, an information block whose ANNOTATIONS placeholder is replaced, and a fixed
 * body. Walk fetches every line and page break in blank-line mode 0 as short strings, and calls
 * BeginLines itself, so each walk starts from the first line. The last test imports each .txt and
 * .pts sample, writes its DOM, reimports that file, and compares the walks, page counts and body
 * text.
 */
#include "importer/readers/CXmlSourceReader.h"

#include "control/CLocateVideoDlgIntf.h"
#include "importer/CImporter.h"
#include "importer/DomNames.h"
#include "importer/TypeAssessment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace xercesc;

namespace {

// NumberOfLines and HasLineNumbers are set here. The ANNOTATIONS placeholder lets Document put
// annotation elements inside Annotations.
const std::string kInformation =
    "<TranscriptInformation NumberOfLines=\"3\" HasLineNumbers=\"YES\"><Videos/><Exhibits/><CaseInfo/>"
    "<Comment/><Issues/><Annotations>ANNOTATIONS</Annotations></TranscriptInformation>";
// The body starts with a pbreak numbered 0 and has pbreaks 7 and 8 after lines. The first Line
// carries AbsNum 9.
const std::string kBody =
    "<TranscriptBody><FrontMatter/><Proceedings><Speech><pbreak Number=\"0\"/><Line AbsNum=\"9\">a</Line>"
    "<Line>b</Line><pbreak Number=\"7\"/><Line>c</Line><pbreak Number=\"8\"/></Speech></Proceedings>"
    "</TranscriptBody>";

std::string Document(const std::string& rootAttributes, const std::string& information = kInformation,
                     const std::string& annotations = "")
{
    std::string info = information;
    size_t at = info.find("ANNOTATIONS");
    if (at != std::string::npos) {
        // 11 is the length of "ANNOTATIONS".
        info.replace(at, 11, annotations);
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Transcript" + rootAttributes + ">" + info + kBody +
           "</Transcript>\r\n";
}

// Every item the importer's walk returns in blank-line mode 0: "L<number>:<text>", "P<number>", "H:", "F:".
std::vector<std::string> Walk(CImporter& importer)
{
    importer.SetShowBlankLines(0);
    importer.BeginLines();
    std::vector<std::string> items;
    // The buffer sizes are passed to GetNextLine with each call.
    char text[2048], number[64], stamp[64];
    for (;;) {
        int status = importer.GetNextLine(text, sizeof text, number, sizeof number, stamp, sizeof stamp);
        if (status == FETCH_LINE) {
            items.push_back(std::string("L") + number + ":" + text);
        } else if (status == FETCH_PAGE_BREAK) {
            items.push_back(std::string("P") + number);
        } else if (status == FETCH_HEADER || status == FETCH_FOOTER) {
            items.push_back(std::string(status == FETCH_HEADER ? "H:" : "F:") + text);
        } else {
            return items;
        }
    }
}

// Finds a sample's video files in the sample folder.
class CSampleVideoLocator : public CLocateVideoDlgIntf {
public:
    // Replaces the video path with the sample folder path for that name and reports it found.
    bool LocateVideo(std::string& path) override
    {
        path = kaptest::SamplePath(path);
        return true;
    }
};

class CXmlSourceReaderTest : public ::testing::Test {
protected:
    // Imports the bytes written under name, with a log file in the test folder whose path Log
    // reads back.
    int Import(const std::string& bytes, const char* name = "in.xml")
    {
        kaptest::WriteFile(m_dir / name, bytes);
        return m_importer.Import((m_dir / name).c_str(), "", (m_dir / "log.html").c_str(),
                                 m_dir.Path().c_str(), nullptr, nullptr);
    }
    std::string Log() { return kaptest::ReadFile(m_dir / "log.html"); }

    kaptest::TempDir m_dir;
    CImporter m_importer;
};

TEST_F(CXmlSourceReaderTest, ReadsPagesLinesAndFiguresOfTheDocument)
{
    ASSERT_EQ(Import(Document(" LinesPerPage=\"30\"")), 0) << m_importer.GetErrorText();
    EXPECT_EQ(m_importer.AssessType(nullptr), 3);
    // The leading pbreak numbered 0 gives no item. The lines carry no number text, hence "L:".
    EXPECT_EQ(Walk(m_importer), (std::vector<std::string>{"L:a", "L:b", "P7", "L:c", "P8"}));
    EXPECT_EQ(m_importer.GetPageCount(), 3);  // the page breaks, as no TotalPages says otherwise
    EXPECT_EQ(m_importer.GetPageLength(), 30);
    EXPECT_EQ(m_importer.GetLineCount(), 3);
    char first[16];
    m_importer.GetFirstPageNumberText(first, sizeof first);
    // The first page number is the number of the first pbreak reported, 7.
    EXPECT_STREQ(first, "7");
    CTranscriptDom& dom = m_importer.Dom();
    std::vector<std::string> absNums;
    for (DOMElement* line = dom.Speech()->getFirstElementChild(); line;
         line = line->getNextElementSibling()) {
        if (std::u16string_view(line->getTagName()) == DOMNAME::Line) {
            absNums.push_back(dom.GetAttribute(line, DOMNAME::AbsNum));
        }
    }
    // Lines are renumbered from 0 in body order, whatever AbsNum the file gave.
    EXPECT_EQ(absNums, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_TRUE(m_importer.State().bHasLineNumbers);
    EXPECT_EQ(dom.GetAttribute(dom.Root(), DOMNAME::Filename), m_dir / "in.xml");

    // TotalPages sets the page count. Without LinesPerPage the page length is 0.
    ASSERT_EQ(Import(Document(" TotalPages=\"5\"")), 0);
    EXPECT_EQ(m_importer.GetPageCount(), 5);
    EXPECT_EQ(m_importer.GetPageLength(), 0);
}

TEST_F(CXmlSourceReaderTest, ManualNumberingRenumbersThePages)
{
    m_importer.SetFirstPageNumber(20);
    ASSERT_EQ(Import(Document("")), 0);
    // With a first page number set, the breaks are renumbered 20 and 21 in place of the file's 7
    // and 8.
    EXPECT_EQ(Walk(m_importer), (std::vector<std::string>{"L:a", "L:b", "P20", "L:c", "P21"}));
}

TEST_F(CXmlSourceReaderTest, MissingMainElementFails17)
{
    struct Case {
        const char* element;
        const char* text;
    };
    const Case cases[] = {
        {"TranscriptInformation", "Can't find the TranscriptInformation element"},
        {"Videos", "Can't find the Videos element"},
        {"Exhibits", "Can't find the Exhibits element"},
        {"CaseInfo", "Can't find the CaseInfo element"},
        {"Comment", "Can't find the Comment element"},
        {"Issues", "Can't find the Issues element"},
        {"Annotations", "Can't find the Annotations element"},
    };
    for (const Case& c : cases) {
        std::string information = kInformation;
        std::string name = c.element;
        size_t at = information.find("<" + name);
        if (name == "TranscriptInformation") {
            information = "";
        } else if (name == "Annotations") {
            // Annotations has content, so it is cut through its end tag, which is 14 characters
            // long.
            information.replace(at, information.find("</Annotations>") + 14 - at, "");
        } else {
            // The other elements are self-closing, so the name plus "<" and "/>" covers the
            // element. Example: "<Videos/>" is 6 + 3 characters.
            information.replace(at, name.size() + 3, "");
        }
        EXPECT_EQ(Import(Document("", information)), 17) << c.element;
        EXPECT_STREQ(m_importer.GetErrorText(), c.text);
    }
}

TEST_F(CXmlSourceReaderTest, MalformedDocumentFails13)
{
    // Line is never closed; the parser's fatal error goes to the log.
    EXPECT_EQ(Import("<?xml version=\"1.0\"?>\n<Transcript a=\"1\"><Line>x</Transcript>\n"), 13);
    EXPECT_STREQ(m_importer.GetErrorText(), "An error occured during parsing");
    EXPECT_NE(Log().find("Fatal Error at (file "), std::string::npos);
}

TEST_F(CXmlSourceReaderTest, EntityBombFailsQuickly)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE Transcript [\n<!ENTITY a \"aaaaaaaaaa\">\n";
    // Ten levels of ten references on a 10-character entity would expand &k; to 10^11 characters.
    for (char level = 'b'; level <= 'k'; ++level) {
        xml += std::string("<!ENTITY ") + level + " \"";
        for (int i = 0; i < 10; ++i) {
            xml += std::string("&") + static_cast<char>(level - 1) + ";";
        }
        xml += "\">\n";
    }
    xml += "]>\n<Transcript a=\"&k;\"><Line>&k;</Line></Transcript>\n";
    EXPECT_EQ(Import(xml), 13);
}

TEST_F(CXmlSourceReaderTest, DeeplyNestedDocumentIsRefusedBeforeAnythingIsWritten)
{
    const int depth = 100000;
    std::string nested;
    for (int i = 0; i < depth; ++i) {
        nested += "<a>";
    }
    for (int i = 0; i < depth; ++i) {
        nested += "</a>";
    }
    // 100000 nested elements inside Annotations exceed the 1000-level limit named in the message.
    kaptest::WriteFile(m_dir / "deep.xml", Document("", kInformation, nested));
    std::string domPath = m_dir / "deep.dom.xml";
    EXPECT_EQ(m_importer.Import((m_dir / "deep.xml").c_str(), domPath.c_str(), "", "", nullptr, nullptr), 13);
    EXPECT_EQ(m_importer.GetErrorText(),
              "The XML file '" + (m_dir / "deep.xml") +
                  "' nests its elements more than 1000 levels deep; no transcript does");
    // The DOM output path was given, but the file must not be created when the nesting check
    // fails.
    EXPECT_FALSE(std::filesystem::exists(domPath));
}

TEST_F(CXmlSourceReaderTest, AnnotationTextsBecomeComments)
{
    std::string annotations =
        "<Quickmark Position=\"1\"/><Anno Position=\"0 0 1 5\">first line\nsecond line</Anno>"
        "<Anno Position=\"1 0 1 5\">other</Anno>";
    ASSERT_EQ(Import(Document("", kInformation, annotations)), 0);
    std::vector<std::string> comments;
    m_importer.BeginAnnotations();
    for (STranscriptAnnotation annotation; m_importer.GetNextAnnotation(annotation) == FETCH_ANNOTATION;) {
        comments.push_back(annotation.szComment);
    }
    // The Quickmark has no text and gives "". Each Anno's text becomes its comment, newline
    // included.
    EXPECT_EQ(comments, (std::vector<std::string>{"", "first line\nsecond line", "other"}));
    EXPECT_NE(
        Log().find("The XML needs the text contents of its Anno element to be converted to Comment elements"),
        std::string::npos);

    // Once one Anno has a Comment element, no texts are converted, so the second Anno's comment is
    // "".
    std::string withComment = "<Anno><Comment>kept</Comment></Anno><Anno>not converted</Anno>";
    ASSERT_EQ(Import(Document("", kInformation, withComment)), 0);
    EXPECT_NE(
        Log().find(
            "The XML does not need the text contents of its Anno elements to be converted to Comment elements"),
        std::string::npos);
    m_importer.BeginAnnotations();
    STranscriptAnnotation annotation;
    m_importer.GetNextAnnotation(annotation);
    m_importer.GetNextAnnotation(annotation);
    EXPECT_EQ(annotation.szComment, "");
}

TEST_F(CXmlSourceReaderTest, XmlLegalReportsTheMissingTransformWhateverTheStylesheet)
{
    std::string xmlLegal = "<?xml version=\"1.0\"?>\n<Transcript xmlns=\"" + std::string(kXmlLegalNamespace) +
                           "Transcript\"><Line/>a</Transcript>\n";
    // The result is 45 with the same message whether or not a stylesheet file is in the test
    // folder.
    for (bool withStylesheet : {false, true}) {
        if (withStylesheet) {
            kaptest::WriteFile(m_dir / "unBrix.xsl", "<xsl:stylesheet/>");
        }
        EXPECT_EQ(Import(xmlLegal), 45);
        EXPECT_STREQ(
            m_importer.GetErrorText(),
            "Cannot import xmlLegal file - there is a problem with its format.\nThis application was built "
            "without Xalan");
    }
}

TEST_F(CXmlSourceReaderTest, ParseOperationLoadsADocument)
{
    kaptest::WriteFile(m_dir / "doc.xml", Document(""));
    EXPECT_EQ(m_importer.ParseVerbatixXml((m_dir / "doc.xml").c_str()), 0);
    EXPECT_EQ(Walk(m_importer), (std::vector<std::string>{"L:a", "L:b", "P7", "L:c", "P8"}));
    // A missing file fails with the parser's code 13.
    EXPECT_EQ(m_importer.ParseVerbatixXml((m_dir / "none.xml").c_str()), 13);
}

TEST_F(CXmlSourceReaderTest, WrittenDomReadsBackWithTheSamePagesAndLines)
{
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kaptest::SamplePath(""))) {
        std::string extension = entry.path().extension().string();
        if (extension != ".txt" && extension != ".pts") {
            continue;
        }
        CSampleVideoLocator locator;
        CImporter first;
        ASSERT_EQ(first.Import(entry.path().c_str(), "", "", "", &locator, nullptr), 0)
            << first.GetErrorText();
        ++samples;
        std::string dom = m_dir / "transcript-dom.xml";
        ASSERT_EQ(first.WriteDom(dom.c_str(), ""), 0);
        CImporter second;
        ASSERT_EQ(second.Import(dom.c_str(), "", "", "", nullptr, nullptr), 0) << second.GetErrorText();
        EXPECT_EQ(second.AssessType(nullptr), 3);
        // Walk calls BeginLines before fetching, so walking second before first compares both from
        // their first lines.
        EXPECT_EQ(Walk(second), Walk(first)) << entry.path();
        EXPECT_EQ(second.GetPageCount(), first.GetPageCount()) << entry.path();
        ASSERT_EQ(first.WriteBodyText((m_dir / "first.txt").c_str()), 0);
        ASSERT_EQ(second.WriteBodyText((m_dir / "second.txt").c_str()), 0);
        // Written as body text, the two imports must match byte for byte, so blank lines keep
        // their empty text.
        EXPECT_EQ(kaptest::ReadFile(m_dir / "second.txt"), kaptest::ReadFile(m_dir / "first.txt"))
            << "blank lines keep their empty text: " << entry.path();
    }
    // Fails if the sample folder holds no .txt or .pts file.
    EXPECT_GT(samples, 0);
}

}  // namespace
