/*
 * Checks how the DOM is written to disk. Parameterized cases read fixture files with their reader
 * alone and compare the written XML with golden files, after masking the ID and Date values that
 * change between runs. The other tests build small DOMs by hand or through LoadDom. They check the
 * XML header, the namespaces or DOCTYPE, the replacement of characters XML cannot hold, the result
 * codes of CImporter's WriteDom and WriteBodyText, and the content of the plain body text.
 */
#include "importer/DomNames.h"
#include "importer/DomWriter.h"
#include "importer/ImporterTestSupport.h"
#include "importer/SourceTypes.h"
#include "importer/TypeAssessment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using importertest::SDomFixture;

// Builds the DOM of a fixture file with its reader alone (no analysis stages), as the file's reader leaves
// it.
void ReadFixture(SDomFixture& f, const std::string& path)
{
    // The assessment decides the type and the line-end convention, which go into the state before
    // the type's reader is looked up and run.
    STypeAssessment assessment = AssessTranscriptType(path, f.log);
    f.state.szInputPath = path;
    f.state.iType = assessment.iType;
    f.state.iEolConvention = assessment.iEolConvention;
    // Being a fatal assertion inside a helper, a failure here ends only this function; the calling
    // test goes on to write whatever DOM was built.
    ASSERT_EQ(FindSourceType(f.state.iType).pRead(f.dom, f.state, f.log), 0);
}

// Compares a written DOM with its golden file; KAP_UPDATE_GOLDEN=1 rewrites the golden file instead.
void ExpectGolden(const std::string& written, const std::string& golden)
{
    std::string actual = importertest::MaskVolatileAttributes(written);
    // Only the variable's presence is tested, so any value, even "0", switches to rewriting; the
    // comparison that follows then matches trivially.
    if (std::getenv("KAP_UPDATE_GOLDEN")) {
        kaptest::WriteFile(kaptest::DataPath(golden), actual);
    }
    EXPECT_EQ(actual, kaptest::ReadFile(kaptest::DataPath(golden)))
        << "golden " << golden << " differs (KAP_UPDATE_GOLDEN=1 rewrites it)";
}

class DomWriterGoldenTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DomWriterGoldenTest, ReaderOutputMatchesItsGoldenDom)
{
    kaptest::TempDir dir;
    SDomFixture f;
    std::string name = GetParam();
    ReadFixture(f, kaptest::DataPath("importer/" + name));
    WriteDomFile(f.dom, dir / "out.xml", "");
    ExpectGolden(kaptest::ReadFile(dir / "out.xml"), "importer/" + name + ".dom.xml");
}

INSTANTIATE_TEST_SUITE_P(Readers, DomWriterGoldenTest,
                         ::testing::Values("plain.txt", "nsw.txt", "timaro.pts"), [](const auto& info) {
                             // Test names are the fixture names up to their first dot:
                             // "timaro.pts" becomes "timaro".
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(DomWriter, FileFormAndNamespaces)
{
    kaptest::TempDir dir;
    SDomFixture f;
    f.dom.Append(f.dom.Speech(), f.dom.CreateLine("one"));
    // With an .xsd schema name, the root gets the default namespace, the xsi namespace and a
    // schemaLocation pairing that namespace with the name.
    WriteDomFile(f.dom, dir / "a.xml", "transcript.xsd");
    std::string text = kaptest::ReadFile(dir / "a.xml");
    // The file starts with the UTF-8 XML declaration and a CRLF, and ends with the closing tag and
    // two CRLFs, 17 bytes in all.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Transcript ", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 17), "</Transcript>\r\n\r\n");
    EXPECT_EQ(text.find("<!DOCTYPE"), std::string::npos);
    EXPECT_NE(text.find(" xmlns=\"http://www.verbatix.com/schemas/transcript\""), std::string::npos);
    EXPECT_NE(text.find(" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""), std::string::npos);
    EXPECT_NE(text.find(" xsi:schemaLocation=\"http://www.verbatix.com/schemas/transcript transcript.xsd\""),
              std::string::npos);

    SDomFixture g;
    // A .dtd name instead yields a DOCTYPE naming it and no namespace attributes at all; this DOM
    // has no lines.
    WriteDomFile(g.dom, dir / "b.xml", "transcript.dtd");
    text = kaptest::ReadFile(dir / "b.xml");
    EXPECT_NE(text.find("?>\r\n<!DOCTYPE Transcript SYSTEM \"transcript.dtd\">\r\n<Transcript "),
              std::string::npos);
    EXPECT_EQ(text.find("xmlns"), std::string::npos);
}

TEST(DomWriter, CharactersXmlCannotHoldBecomeSpaces)
{
    kaptest::TempDir dir;
    SDomFixture f;
    // The literal is split after \x01 so that the following "c" is not read as part of the hex
    // escape; the explicit length of 7 keeps all seven characters.
    xercesc::DOMElement* line =
        f.dom.CreateLine(std::string("a\fb\x01"
                                     "c\td",
                                     7));
    f.dom.SetAttribute(line, DOMNAME::Desc, "x\x1by");
    f.dom.Append(f.dom.Speech(), line);
    WriteDomFile(f.dom, dir / "a.xml", "");
    std::string text = kaptest::ReadFile(dir / "a.xml");
    // The form feed and the control characters become spaces in both the text and the attribute,
    // while the tab is kept.
    EXPECT_NE(text.find("<Line Desc=\"x y\">a b c\td</Line>"), std::string::npos) << text;
}

TEST(DomWriter, ImporterWriteResults)
{
    kaptest::TempDir dir;
    CImporter importer;
    // With no output path WriteDom reports 0; a path given before any import gives 55.
    EXPECT_EQ(importer.WriteDom("", ""), 0);
    EXPECT_EQ(importer.WriteDom((dir / "a.xml").c_str(), ""), 55);

    kaptest::WriteFile(dir / "t.txt", "line\n");
    importer.Import((dir / "t.txt").c_str(), "", "", "", nullptr, nullptr);
    // After an import, a path inside a missing folder gives 56 and an error text prefixed with
    // "Exception: ".
    EXPECT_EQ(importer.WriteDom((dir / "no/such/dir.xml").c_str(), ""), 56);
    EXPECT_STREQ(importer.GetErrorText(), "Exception: Cannot open .dom file for writing");
    EXPECT_EQ(importer.WriteDom((dir / "a.xml").c_str(), ""), 0);
    // WriteBodyText fails with 18 instead, and its error text lacks that prefix.
    EXPECT_EQ(importer.WriteBodyText((dir / "no/such/body.txt").c_str()), 18);
    EXPECT_STREQ(importer.GetErrorText(), "Cannot open .dom file for writing");
    if (std::filesystem::exists("/dev/full")) {  // a full disk is a failed write, not a success
        EXPECT_EQ(importer.WriteDom("/dev/full", ""), 56);
        EXPECT_EQ(importer.WriteBodyText("/dev/full"), 18);
    }
}

TEST(DomWriter, BodyTextHasEveryLineWithCrLfAndNoPageFurniture)
{
    kaptest::TempDir dir;
    CImporter importer;
    // Each pbreak carries a header or a footer, and there are two forms of empty Line, so the body
    // text shows what it leaves out.
    importertest::LoadDom(
        importer,
        "<Transcript><TranscriptInformation/><TranscriptBody><FrontMatter><Line>front</Line>"
        "</FrontMatter><Proceedings><Speech><pbreak><header>head</header></pbreak>"
        "<Line>caf\xc3\xa9</Line><Line/><Line></Line><pbreak><footer>foot</footer></pbreak>"
        "<Line>last</Line></Speech></Proceedings></TranscriptBody></Transcript>");
    ASSERT_EQ(importer.WriteBodyText((dir / "body.txt").c_str()), 0);
    // Only the three non-empty lines appear, front matter first, each ended by CRLF. Headers,
    // footers and empty lines are dropped, and the two-byte UTF-8 character in the DOM is written
    // as one byte.
    EXPECT_EQ(kaptest::ReadFile(dir / "body.txt"), "front\r\ncaf\xe9\r\nlast\r\n");
}

}  // namespace
