/*
 * Tests the Word reader end to end. Each case puts a document in the fixture's temporary folder
 * and points the shared reader state at it. It then checks the result code, the imported body, the
 * state left behind, the log and the files around the document. The imported body is judged
 * against what the plain-text reader makes of a checked-in text file, so the two readers must
 * agree line for line. Failure cases also run the reader with PATH emptied, so that the converter
 * it runs cannot be found.
 */
#include "importer/ReaderFixture.h"
#include "importer/readers/Readers.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// Read overwrites only the input path and type on each call and leaves the rest of m_state as it
// was, so a second call in one test starts from what the first left.
class WordReaderTest : public ReaderFixture {
protected:
    int Read(const std::string& document)
    {
        m_state.szInputPath = document;
        m_state.iType = TYPE_WORD;
        return ReadWord(m_dom, m_state, m_log);
    }
};

// The plain-text reader's transcript of a file, for comparison.
std::vector<std::string> PlainTextBody(const std::string& path)
{
    // ReaderFixture serves as a gtest fixture, so an instance needs a TestBody; the empty override
    // makes this helper constructible outside a TEST_F.
    struct Plain : ReaderFixture {
        void TestBody() override {}
        std::vector<std::string> Read(const std::string& file)
        {
            m_state.szInputPath = file;
            ReadPlainText(m_dom, m_state, m_log);
            return Body();
        }
    } plain;
    return plain.Read(path);
}

// Runs the test with PATH pointing at an empty folder, so that no converter is found.
class CEmptyPath {
public:
    // An unset PATH is saved as an empty string, and the third argument of setenv makes each call
    // overwrite the current value.
    explicit CEmptyPath(const std::string& folder) : m_szSaved(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        setenv("PATH", folder.c_str(), 1);
    }
    ~CEmptyPath() { setenv("PATH", m_szSaved.c_str(), 1); }

private:
    std::string m_szSaved;
};

TEST_F(WordReaderTest, ImportsLikeTheTextTheConverterWrites)
{
    std::string document = m_dir / "deposition.doc";
    std::filesystem::copy_file(kaptest::DataPath("formats/word/deposition.doc"), document);
    ASSERT_EQ(Read(document), 0);
    EXPECT_EQ(Body(), PlainTextBody(kaptest::DataPath("formats/word/deposition-text.txt")));
    std::vector<std::string> body = Body();
    EXPECT_NE(std::find(body.begin(), body.end(), " 4    A.  At the Caf\xe9 Central \x97 I manage it."),
              body.end());
    // After a successful read, szInputPath names the extracted text rather than the document, and
    // the next three checks rely on that.
    std::filesystem::path text = m_state.szInputPath;
    EXPECT_EQ(text.filename(), "deposition.doc-tmp.txt");
    EXPECT_NE(text.parent_path(), m_dir.Path()) << "never beside the document";
    EXPECT_FALSE(std::filesystem::exists(text.parent_path())) << "the working folder goes with the text";
    std::string log = Log();
    EXPECT_NE(log.find("<p>Building the transcript from a Microsoft Word document (" + document + ")</p>"),
              std::string::npos);
    EXPECT_NE(
        log.find("<p>The transcript extracted from the DOC file will be put in " + text.string() + "</p>"),
        std::string::npos);
}

// The symlink points at victim.txt, so any write to the temporary name beside linked.doc would
// change victim.txt. The existing kept.doc-tmp.txt must survive the same way, and both reads must
// still succeed.
TEST_F(WordReaderTest, FilesBesideTheDocumentAreNeverTouched)
{
    namespace fs = std::filesystem;
    fs::copy_file(kaptest::DataPath("formats/word/deposition.doc"), m_dir / "linked.doc");
    fs::copy_file(kaptest::DataPath("formats/word/deposition.doc"), m_dir / "kept.doc");
    kaptest::WriteFile(m_dir / "victim.txt", "keep");
    fs::create_symlink(m_dir / "victim.txt", m_dir / "linked.doc-tmp.txt");
    kaptest::WriteFile(m_dir / "kept.doc-tmp.txt", "the user's own file");
    for (const char* document : {"linked.doc", "kept.doc"}) {
        EXPECT_EQ(Read(m_dir / document), 0) << document;
    }
    EXPECT_EQ(kaptest::ReadFile(m_dir / "victim.txt"), "keep");
    EXPECT_TRUE(fs::is_symlink(m_dir / "linked.doc-tmp.txt"));
    EXPECT_EQ(kaptest::ReadFile(m_dir / "kept.doc-tmp.txt"), "the user's own file");
}

TEST_F(WordReaderTest, ADocumentNamedLikeAnOptionIsReadAsADocument)
{
    namespace fs = std::filesystem;
    fs::copy_file(kaptest::DataPath("formats/word/deposition.doc"), m_dir / "-x.doc");
    // Changing the current folder lets the bare relative name reach the reader. It is restored
    // before the checks, so a failing check cannot leave later tests in the temporary folder.
    fs::path before = fs::current_path();
    fs::current_path(m_dir.Path());
    int result = Read("-x.doc");
    fs::current_path(before);
    EXPECT_EQ(result, 0) << m_state.szErrorText;
    EXPECT_EQ(Body(), PlainTextBody(kaptest::DataPath("formats/word/deposition-text.txt")));
}

TEST_F(WordReaderTest, ConversionFailuresGiveResult53)
{
    std::string document = m_dir / "letter.doc";
    // One line of plain text is not a Word document, so the conversion fails.
    kaptest::WriteFile(document, "Dear Sir,\r\n");
    EXPECT_EQ(Read(document), 53);
    EXPECT_EQ(m_state.iResultCode, 53);
    EXPECT_EQ(m_state.szErrorText, "Failed to import MS Word document");
    // On failure the input path is left naming the document, and no temporary text is left beside
    // it.
    EXPECT_EQ(m_state.szInputPath, document);
    EXPECT_TRUE(std::filesystem::exists(document));
    EXPECT_FALSE(std::filesystem::exists(document + "-tmp.txt"));
    {
        std::filesystem::create_directory(m_dir / "empty");
        CEmptyPath noConverter(m_dir / "empty");
        EXPECT_EQ(Read(document), 53);
    }
    std::string log = Log();
    // The first read logs the converter's exit status. The second, with no converter on PATH, logs
    // that it was not found. Each message quotes the converter's arguments.
    EXPECT_NE(log.find("<p>The converter failed with exit status 255 (-x "), std::string::npos) << log;
    EXPECT_NE(log.find("<p>File not found (-x /usr/share/wv/wvText.xml -c CP1252 " + document + " > "),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("/letter.doc-tmp.txt)</p>"), std::string::npos) << log;
}

}  // namespace
