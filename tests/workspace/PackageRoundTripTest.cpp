// Transcript -> package -> open -> package -> open: what went into the first package comes out of the last.
#include "workspace/CWorkspace.h"

#include "control/CHeadlessApp.h"
#include "control/ITranscriptImporter.h"
#include "exhibits/CExhibitList.h"
#include "formats/CPtf.h"
#include "importer/CImporter.h"
#include "package/PackageFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

using kaptest::ReadFile;
using kaptest::SamplePath;
using kaptest::TempDir;
using kaptest::WriteFile;
namespace fs = std::filesystem;

namespace {

// What a reader of the shown transcript gets: every line and page break with its number, text and timestamp
// (blank lines included), then every note.
std::vector<std::string> ShownTranscript(ITranscriptImporter& importer)
{
    // Set the same way for each importer compared, so the line lists from different importers
    // match.
    importer.SetShowBlankLines(0);
    std::vector<std::string> items;
    std::vector<char> text(4096);
    char number[32], stamp[32];
    importer.BeginLines();
    // Fetches lines until FETCH_NO_MORE_LINES; each item is "code number|stamp|text", and page
    // breaks appear as items with their own code.
    for (int code;
         (code = importer.GetNextLine(text.data(), static_cast<int>(text.size()), number, sizeof number,
                                      stamp, sizeof stamp)) != FETCH_NO_MORE_LINES;) {
        items.push_back(std::to_string(code) + " " + number + "|" + stamp + "|" + text.data());
    }
    importer.BeginAnnotations();
    STranscriptAnnotation note;
    // Notes follow the lines as "note <start line> <issues>|<comment>", so a changed note start or
    // issue list shows in the comparison.
    while (importer.GetNextAnnotation(note) == FETCH_ANNOTATION) {
        items.push_back("note " + std::to_string(note.iStartLine) + " " + note.szIssues + "|" +
                        note.szComment);
    }
    return items;
}

// The shown transcript as a PTF file keeps it: a Text line holds at most 129 characters.
std::vector<std::string> AsPtfHoldsIt(std::vector<std::string> items)
{
    for (std::string& item : items) {
        // Notes are kept whole; only line text is cut.
        if (item.rfind("note ", 0) == 0)
            continue;
        // The first '|' ends the number and the second ends the stamp, so the text starts after
        // the second. For example, "1 5|10:00:01:000|" followed by 200 characters keeps its first
        // 129.
        std::size_t stamp = item.find('|'), text = item.find('|', stamp + 1);
        item = item.substr(0, text + 1) + item.substr(text + 1, 129);
    }
    return items;
}

// Every exhibit's names with the bytes of its file.
std::map<std::string, std::string> ExhibitBytes(CExhibitList& exhibits)
{
    // Keyed by the names joined with a trailing '|', for example "Exhibit 1|". Two exhibits with
    // identical names would share a key, which the size check in RoundTrip catches.
    std::map<std::string, std::string> bytes;
    for (const CExhibit& exhibit : exhibits.GetExhibits()) {
        CExhibit copy = exhibit;
        std::string names;
        for (const std::string& name : copy.GetNameList()) names += name + "|";
        // The bytes are read from where the exhibit points now, so after reopening they come from
        // the extracted file.
        bytes[names] = ReadFile(exhibit.GetFullPath());
    }
    return bytes;
}

// One round trip: a label for the trace, the transcript path, and the exhibits to add before
// packing.
struct SRoundTripCase {
    const char* label;
    std::string transcript;
    std::vector<SExhibitArgument> exhibits;
};

// A hearing as PTF with a video sync file beside it: a one-line first page, times on every line, a blank
// line, a note of 3,599 characters and an issue whose identifier holds "=".
std::string WriteHearingPtf(const TempDir& work)
{
    // The long note checks that a comment survives both packages and the PTF member uncut.
    const std::string note(3599, 'n');
    WriteFile(work / "hearing.xml", R"(<?xml version="1.0"?>
<Transcript Name="Hearing"><TranscriptInformation><Videos/><Exhibits/><CaseInfo/><Comment/>
<Issues><Issue ID="a=b" Text="Damages" Active="yes"/></Issues>
<Annotations><Anno Position="1 0 1 8" Issues="a=b "><Comment>)" +
                                        note +
                                        R"(</Comment></Anno></Annotations>
</TranscriptInformation><TranscriptBody><Proceedings><Speech><pbreak Number="0"/>
<Line Number="1" TimeStamp="10:00:01:000" ms="36001000">Q. Exhibit 1, please.</Line><pbreak Number="1"/>
<Line Number="1" TimeStamp="10:00:02:500" ms="36002500">A. The transcript.txt file, yes.</Line>
<Line Number="2" Empty="" TimeStamp="10:00:03:000" ms="36003000"></Line>
<Line Number="3" TimeStamp="10:00:04:250" ms="36004250">Q. And comments.txt, Exhibit 1A?</Line>
<pbreak Number="2"/></Speech></Proceedings></TranscriptBody></Transcript>)");
    // Imports the XML and writes it out as PTF; EXPECT is used because this function returns a
    // path, which ASSERT cannot do.
    CImporter importer;
    EXPECT_EQ(importer.Import((work / "hearing.xml").c_str(), "", "", "", nullptr, nullptr), 0)
        << importer.GetErrorText();
    std::FILE* stream = std::fopen((work / "hearing.ptf").c_str(), "wb");
    EXPECT_TRUE(stream && CPtf(importer).Write(stream));
    if (stream)
        std::fclose(stream);
    // The sync file has the PTF's stem, so importing the PTF finds it as the video.
    WriteFile(work / "hearing.vid", "video sync bytes");
    return work / "hearing.ptf";
}

// Exhibit files named like the package's own members, two different files of one name, and a name outside
// ASCII.
std::vector<SExhibitArgument> AwkwardExhibits(const TempDir& work)
{
    std::vector<SExhibitArgument> exhibits;
    // Creates each file's folder first, since the paths sit in different subfolders.
    auto add = [&](const std::string& path, const std::string& bytes, std::vector<std::string> names) {
        fs::create_directories(fs::path(work / path).parent_path());
        WriteFile(work / path, bytes);
        exhibits.push_back({work / path, std::move(names)});
    };
    // These four file names match package members, so storing them must not overwrite the
    // transcript, comments, PTF or index.
    add("x/transcript.txt", "an exhibit named like the transcript", {"transcript.txt"});
    add("x/comments.txt", "an exhibit named like the comments", {"comments.txt"});
    add("x/transcript.ptf", "an exhibit named like the PTF", {"Exhibit 2"});
    add("x/transcript.eex", "an exhibit named like the index", {"Exhibit 3"});
    // Two different files called Exhibit 1.pdf, which the package must keep apart under distinct
    // member names.
    add("a/Exhibit 1.pdf", "the first Exhibit 1.pdf", {"Exhibit 1"});
    add("b/Exhibit 1.pdf", "the second Exhibit 1.pdf", {"Exhibit 1A"});
    add("x/R\xc3\xa9sum\xc3\xa9.pdf", "a name outside ASCII", {"R\xc3\xa9sum\xc3\xa9"});
    return exhibits;
}

std::vector<SExhibitArgument> SampleExhibits()
{
    std::vector<SExhibitArgument> exhibits;
    for (const char* file : {"Exhibit 1.pdf", "Exhibit 2.pdf", "Exhibit 3.pdf", "Exhibit 4.pdf",
                             "Exhibit 5.tif", "Exhibit 6.jpg"}) {
        // Each exhibit is named by its file stem, so "Exhibit 5.tif" becomes "Exhibit 5".
        exhibits.push_back({SamplePath(std::string("Exhibits/") + file), {fs::path(file).stem().string()}});
    }
    return exhibits;
}

class PackageRoundTripTest : public ::testing::Test {
protected:
    // Opens the package into its own folder and checks that the workspace holds what the first one held.
    void OpenAndCompare(CWorkspace& workspace, const std::string& package, const std::string& folder)
    {
        SCOPED_TRACE(package);
        fs::create_directories(work.Path() / folder);
        SExtractKapResult opened = workspace.RunOpenKap(package, {work / folder});
        workspace.FinishOpenKap(package, opened);
        ASSERT_FALSE(opened.bFailed);
        // Compared with the snapshot taken before the first package, not with the previous step's
        // workspace.
        EXPECT_EQ(ExhibitBytes(workspace.Exhibits()), exhibitBytes);
        // Only PTF packages carry this member; it is imported on its own and compared with the
        // original's lines, cut as a PTF holds them.
        if (fs::exists(work.Path() / folder / "transcript.ptf")) {
            CImporter ptf;  // the PTF member on its own, as a reader of the package takes it
            ASSERT_EQ(ptf.Import((work / folder + "/transcript.ptf").c_str(), "", "", "", nullptr, nullptr),
                      0);
            EXPECT_EQ(ShownTranscript(ptf), AsPtfHoldsIt(shown));
        }
        // An empty snapshot means the original had no video, so no sync member is checked.
        if (!video.empty()) {
            EXPECT_EQ(ReadFile(work / folder + "/transcript.vid"), video);
        }
    }

    void RoundTrip(const SRoundTripCase& test)
    {
        SCOPED_TRACE(test.label);
        CWorkspace original(&services.app, &progress);
        ASSERT_EQ(original.ImportTranscript(STranscriptImportRequest(test.transcript)),
                  EImportOutcome::Imported);
        std::vector<std::string> notices;
        std::string error;
        ASSERT_TRUE(original.AddExhibits(test.exhibits, notices, error)) << error;
        original.RematchExhibits();
        // Snapshots the exhibits before packing; every later open is compared against this.
        exhibitBytes = ExhibitBytes(original.Exhibits());
        // Equal counts mean each argument became its own exhibit with distinct names.
        ASSERT_EQ(exhibitBytes.size(), test.exhibits.size());
        video = original.GetVideoPath().empty() ? "" : ReadFile(original.GetVideoPath());
        ASSERT_EQ(original.RunCreateKap(work / "first.kap").szErrorText, "");
        // Taken after creation, so the original's shown transcript reflects any change creation
        // made to it.
        shown = ShownTranscript(*original.Importer());

        CWorkspace reopened(&services.app, &progress);
        OpenAndCompare(reopened, work / "first.kap", "first");
        ASSERT_EQ(reopened.RunCreateKap(work / "second.kap").szErrorText, "");
        // The reopened workspace must show the same lines and notes before and after it is
        // repacked.
        EXPECT_EQ(ShownTranscript(*reopened.Importer()), shown);

        CWorkspace last(&services.app, &progress);
        OpenAndCompare(last, work / "second.kap", "second");
        EXPECT_EQ(ShownTranscript(*last.Importer()), shown);
    }

    PackageServices services;
    TempDir work;
    RecordingProgress progress;
    std::vector<std::string> shown;
    std::map<std::string, std::string> exhibitBytes;
    std::string video;
};

TEST_F(PackageRoundTripTest, EverySampleAndAwkwardFixtureComesBackWhole)
{
    std::vector<SRoundTripCase> cases = {
        {"PTF with video sync file", WriteHearingPtf(work), AwkwardExhibits(work)},
        {"Sanction database", kaptest::DataPath("formats/sanction/two-videos.mdb"), {}},
    };
    // Adds a case for every .txt and .pts sample, each with the six sample exhibits.
    for (const auto& entry : fs::directory_iterator(SamplePath(""))) {
        std::string extension = entry.path().extension().string();
        if (extension == ".txt" || extension == ".pts") {
            cases.push_back({"sample", entry.path().string(), SampleExhibits()});
        }
    }
    for (const SRoundTripCase& test : cases) {
        SCOPED_TRACE(test.transcript);
        RoundTrip(test);
        // Clears the extract folders so the next case's opens start empty; the packages at fixed
        // paths are overwritten.
        for (const char* folder : {"first", "second"}) fs::remove_all(work.Path() / folder);
    }
}

// The exhibits of a stored DOM by RefID ("file|name|name|"), and its references as (ID, Desc).
struct SStoredExhibits {
    // Exhibit entries keyed by RefID, each valued "filename|name|name|".
    std::map<std::string, std::string> byId;
    std::vector<std::pair<std::string, std::string>> references;
};

std::string AttributeOf(const std::string& tag, const std::string& name)
{
    std::smatch value;
    std::regex pattern(" " + name + "=\"([^\"]*)\"");
    return std::regex_search(tag, value, pattern) ? value[1].str() : "<none>";
}

SStoredExhibits ReadStoredExhibits(const std::string& domPath)
{
    const std::string dom = ReadFile(domPath);
    SStoredExhibits stored;
    // Captures the run of Name elements directly following each Exhibit start tag.
    std::regex exhibit("<Exhibit [^>]*>((<Name>[^<]*</Name>)*)"), reference("<ExhibitRef [^>]*>");
    for (std::sregex_iterator at(dom.begin(), dom.end(), exhibit), end; at != end; ++at) {
        // Turns "<Name>Exhibit 1</Name>" into "Exhibit 1|", so the entry reads "Exhibit
        // 1.pdf|Exhibit 1|".
        std::string names = std::regex_replace((*at)[1].str(), std::regex("<Name>([^<]*)</Name>"), "$1|");
        stored.byId[AttributeOf(at->str(), "RefID")] = AttributeOf(at->str(), "Filename") + "|" + names;
    }
    for (std::sregex_iterator at(dom.begin(), dom.end(), reference), end; at != end; ++at) {
        stored.references.emplace_back(AttributeOf(at->str(), "ID"), AttributeOf(at->str(), "Desc"));
    }
    return stored;
}

// Every reference names an exhibit of the same DOM; "Exhibit 1" is the exhibit of the file Exhibit 1.pdf; the
// exhibits the text mentions without a file are there, without a file.
void ExpectReferencesResolve(const std::string& domPath)
{
    SCOPED_TRACE(domPath);
    SStoredExhibits stored = ReadStoredExhibits(domPath);
    // The sample transcript must yield more than 30 references for the check to mean anything.
    ASSERT_GT(stored.references.size(), 30u);
    int exhibitOne = 0;
    for (const auto& [id, description] : stored.references) {
        // Each reference ID must match exactly one stored exhibit.
        ASSERT_EQ(stored.byId.count(id), 1u) << id << " " << description;
        // "Exhibit 1" followed by '.' or ',' excludes mentions such as "Exhibit 10".
        if (std::regex_search(description, std::regex("Exhibit 1[.,]"))) {
            ++exhibitOne;
            EXPECT_EQ(stored.byId[id], "Exhibit 1.pdf|Exhibit 1|") << description;
        }
    }
    EXPECT_GT(exhibitOne, 5);
    std::vector<std::string> exhibits;
    for (const auto& [id, exhibit] : stored.byId) exhibits.push_back(exhibit);
    std::sort(exhibits.begin(), exhibits.end());
    // Exhibits 7-A and 8 are mentioned in the text with no file, so their entries start with an
    // empty filename.
    EXPECT_EQ(exhibits, (std::vector<std::string>{"Exhibit 1.pdf|Exhibit 1|", "Exhibit 2.pdf|Exhibit 2|",
                                                  "Exhibit 3.pdf|Exhibit 3|", "Exhibit 4.pdf|Exhibit 4|",
                                                  "Exhibit 5.tif|Exhibit 5|", "Exhibit 6.jpg|Exhibit 6|",
                                                  "|Exhibit 7-A|", "|Exhibit 8|"}));
}

TEST_F(PackageRoundTripTest, ExhibitReferencesInTheStoredDomPointToThePackagesExhibits)
{
    CWorkspace original(&services.app, &progress);
    ASSERT_EQ(original.ImportTranscript(STranscriptImportRequest(SamplePath("Deposition of Jane Roe.txt"))),
              EImportOutcome::Imported);
    std::vector<std::string> notices;
    std::string error;
    // Unlike RoundTrip, no rematch is run before packing.
    ASSERT_TRUE(original.AddExhibits(SampleExhibits(), notices, error)) << error;
    ASSERT_EQ(original.RunCreateKap(work / "first.kap").szErrorText, "");

    for (const char* folder : {"first", "second"}) fs::create_directories(work.Path() / folder);
    CWorkspace reopened(&services.app, &progress);
    ASSERT_FALSE(reopened.RunOpenKap(work / "first.kap", {work / "first"}).bFailed);
    // Checks the DOM member as extracted, before the reopened workspace packs it again.
    ExpectReferencesResolve(work / "first/transcript.xml");
    ASSERT_EQ(reopened.RunCreateKap(work / "second.kap").szErrorText, "");
    CWorkspace last(&services.app, &progress);
    ASSERT_FALSE(last.RunOpenKap(work / "second.kap", {work / "second"}).bFailed);
    ExpectReferencesResolve(work / "second/transcript.xml");
}

}  // namespace
