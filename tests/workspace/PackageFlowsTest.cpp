/*
 * Tests creating and opening packages through CWorkspace from start to finish. Prepare fills a
 * workspace with the sample transcript and same-named exhibit files, and RunCreateKap packs it.
 * RunOpenKap, followed by FinishOpenKap, unpacks it into a fresh folder so the reopened
 * transcript, exhibits and hits can be compared with the original. Other cases cancel creation,
 * rebuild a made package with changed members to stand for old or damaged ones, package PTF and
 * Sanction transcripts, and make importer writes fail. Every workspace within one test shares the
 * fixture's services, work folder and progress, so the presenter's shown messages pile up across
 * them.
 */
#include "workspace/CWorkspace.h"
#include "workspace/WorkspaceReport.h"

#include "control/CHeadlessApp.h"

#include "control/CFileUtils.h"
#include "control/ILogger.h"
#include "exhibits/CExhibitList.h"
#include "formats/CPtf.h"
#include "formats/FakeTranscriptImporter.h"
#include "importer/CImporter.h"
#include "package/CKapArchive.h"
#include "package/CKapFile.h"
#include "package/KapInspection.h"
#include "package/PackageFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

using kaptest::ReadFile;
using kaptest::SamplePath;
using kaptest::TempDir;
using kaptest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Sample transcript imported by Prepare and by the PTF test.
const std::string kTranscript = "Deposition of Jane Roe.txt";

// Every exhibit's names with the locations of their hits, for comparing two workspaces.
std::map<std::string, std::vector<std::string>> HitsByName(CExhibitList& exhibits)
{
    // Keyed by exhibit name, so hits of different exhibits carrying one name pool under one key in
    // list order; the comparison therefore ignores which exhibit object holds a name, which
    // matters once reopening merges exhibits.
    std::map<std::string, std::vector<std::string>> hits;
    for (const CExhibit& exhibit : exhibits.GetExhibits()) {
        // Works on a copy so the name and hit queries can run on the const element the list
        // yields.
        CExhibit copy = exhibit;
        for (const std::string& name : copy.GetNameList()) {
            std::vector<CExhibitHit> found;
            copy.GetHitsForName(name, found);
            for (const CExhibitHit& hit : found) hits[name].push_back(HitLocation(hit));
        }
    }
    return hits;
}

// Returns member names in the inspection's order; EXPECT is used instead of ASSERT because ASSERT
// cannot return from a function with a result, so a failed inspection still yields a list that
// fails the caller's comparison.
std::vector<std::string> MemberNames(const std::string& package)
{
    SKapInspection inspection;
    std::string error;
    EXPECT_TRUE(InspectKapFile(package, inspection, error)) << error;
    // Every package checked through here must also pass the inspection's fingerprint check.
    EXPECT_TRUE(inspection.FingerprintsAgree());
    std::vector<std::string> names;
    for (const SKapMember& member : inspection.members) names.push_back(member.szName);
    return names;
}

class PackageFlowsTest : public ::testing::Test {
protected:
    // Folders a, b and c each get a file called report.pdf, so three exhibit files share one name
    // and the package must rename them.
    PackageFlowsTest()
    {
        for (const char* folder : {"a", "b", "c"}) {
            fs::create_directories(work.Path() / folder);
            fs::copy_file(SamplePath("Exhibits/Exhibit 1.pdf"), work.Path() / folder / "report.pdf");
        }
        // The copies in a and b stay identical; c gets different bytes, so its renamed member can
        // be told apart after reopening.
        WriteFile(work.Path() / "c" / "report.pdf", "a different third report");
    }

    // The sample transcript with three same-named exhibit files and a fourth exhibit sharing the first file.
    void Prepare(CWorkspace& workspace)
    {
        ASSERT_EQ(workspace.ImportTranscript(STranscriptImportRequest(SamplePath(kTranscript))),
                  EImportOutcome::Imported);
        // Exhibit 2 carries two names, so hit comparison covers a multi-name exhibit.
        std::vector<SExhibitArgument> arguments = {{work / "a/report.pdf", {"Exhibit 1"}},
                                                   {work / "b/report.pdf", {"Exhibit 2", "Plaintiff's 2"}},
                                                   {work / "c/report.pdf", {"Exhibit 3"}}};
        std::vector<std::string> notices;
        std::string error;
        ASSERT_TRUE(workspace.AddExhibits(arguments, notices, error)) << error;
        // Added straight to the list, without AddExhibits, on the same file as Exhibit 1; the
        // create-then-open test expects reopening to merge it into the first exhibit, leaving
        // three.
        workspace.Exhibits().AddExhibit(work / "a", "report.pdf", {"Exhibit 4"}, "same file", false);
        // Rematching after all four exhibits exist gives the added one its hits as well.
        workspace.RematchExhibits();
    }

    // Writes a copy of a package of the work folder with its seven members changed.
    void Repack(const std::string& from, const std::string& to,
                const std::function<void(const fs::path&)>& change)
    {
        // Members are extracted into "<to>.members" and changed by the callback. They are zipped
        // into "<to>.zip", and the new package is the original's bytes before the archive offset
        // followed by the new archive.
        const fs::path members = work.Path() / (to + ".members");
        fs::create_directories(members);
        SKapSplit split;
        ASSERT_TRUE(SplitKapFile(work / from, split));
        CKapArchive archive(kKapPassword);
        // Extract returns the member count; seven matches the members a Prepare-made package
        // lists.
        ASSERT_EQ(archive.Extract(work / from, split.iArchiveOffset, members.string()), 7);
        change(members);
        ASSERT_TRUE(archive.Create(members.string(), work / (to + ".zip")));
        WriteFile(work / to,
                  ReadFile(work / from).substr(0, split.iArchiveOffset) + ReadFile(work / (to + ".zip")));
    }

    // Shared by every workspace in a test; its presenter records the messages shown.
    PackageServices services;
    TempDir work;
    // Records progress steps and can cancel at a named step.
    RecordingProgress progress;
};

}  // namespace

TEST_F(PackageFlowsTest, CreateThenOpenRestoresTranscriptExhibitsAndHits)
{
    CWorkspace original(&services.app, &progress);
    Prepare(original);
    original.Importer()->SetTranscriptName("Roe deposition");
    auto hitsBefore = HitsByName(original.Exhibits());
    ASSERT_FALSE(hitsBefore["Exhibit 1"].empty()) << DescribeExhibits(original.Exhibits());

    // Same-named files are stored as report.pdf, report (2).pdf and report (3).pdf; the fourth
    // exhibit adds no member because it shares the first file.
    SCreateKapResult created = original.RunCreateKap(work / "case.kap");
    ASSERT_EQ(created.szErrorText, "");
    EXPECT_EQ(created.szCreatedPath, work / "case.kap");
    EXPECT_EQ(MemberNames(created.szCreatedPath),
              (std::vector<std::string>{"report (2).pdf", "report (3).pdf", "report.pdf", "transcript.eex",
                                        "transcript.exh", "transcript.txt", "transcript.xml"}));
    EXPECT_NE(ReadFile(created.szCreatedPath).find("<NumberOfFiles>8</NumberOfFiles>"), std::string::npos);

    fs::create_directories(work.Path() / "opened");
    CWorkspace reopened(&services.app, &progress);
    // Each open unpacks into a folder of its own, so the extracted files can be checked by path.
    SExtractKapResult opened = reopened.RunOpenKap(created.szCreatedPath, {work / "opened"});
    // FinishOpenKap runs before bFailed is asserted, completing the open as the workspace would.
    reopened.FinishOpenKap(created.szCreatedPath, opened);
    ASSERT_FALSE(opened.bFailed);
    EXPECT_EQ(opened.iExtracted, 7);
    EXPECT_EQ(opened.szImportedPath, work / "opened/transcript.xml");
    // The transcript path points at the extracted text member, while the imported path is the XML
    // member.
    EXPECT_EQ(reopened.GetTranscriptPath(), work / "opened/transcript.txt");
    EXPECT_EQ(reopened.Importer()->GetTranscriptName(), "Roe deposition");
    ASSERT_EQ(reopened.Exhibits().GetCount(), 3) << "the exhibit sharing a file is merged into its first";
    const CExhibit& first = reopened.Exhibits().GetExhibits()[0];
    EXPECT_EQ(first.GetFullPath(), work / "opened/report.pdf");
    EXPECT_EQ(HitsByName(reopened.Exhibits()), hitsBefore);
    // The file from folder c came back as report (3).pdf with its own bytes, not a copy of the
    // sample.
    EXPECT_EQ(ReadFile(work / "opened/report (3).pdf"), "a different third report");
}

TEST_F(PackageFlowsTest, RecreatingAnOpenedPackageProposesItsName)
{
    // An earlier package's stem wins over the transcript; with no package the transcript's stem is
    // proposed.
    EXPECT_EQ(DefaultPackageName("/x/Old case.kap", "/y/transcript.txt"), "Old case");
    EXPECT_EQ(DefaultPackageName("", "/y/Deposition of Jane Roe.txt"), "Deposition of Jane Roe");
}

TEST_F(PackageFlowsTest, CancelBeforeTheBuilderLeavesNoPackage)
{
    CWorkspace workspace(&services.app, &progress);
    Prepare(workspace);
    // Progress cancels when this step is reported, which comes before the package file is built.
    progress.cancelAt = "Updating exhibits in the transcript";
    SCreateKapResult created = workspace.RunCreateKap(work / "case.kap");
    EXPECT_EQ(created.szErrorText, "User cancelled KAP creation process");
    EXPECT_EQ(created.szCreatedPath, "");
    // Cancelling must leave no package file behind.
    EXPECT_FALSE(fs::exists(work.Path() / "case.kap"));
    auto shown = services.presenter.Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().szText, "KAP not created");
}

TEST_F(PackageFlowsTest, PackageWithoutEexIsRefusedUnlessOldPackagesAreAllowed)
{
    CWorkspace original(&services.app, &progress);
    Prepare(original);
    ASSERT_EQ(original.RunCreateKap(work / "case.kap").szErrorText, "");

    // The same package without its EEX member, as an old one would be.
    Repack("case.kap", "old.kap", [](const fs::path& members) { fs::remove(members / "transcript.eex"); });

    fs::create_directories(work.Path() / "refused");
    fs::create_directories(work.Path() / "accepted");
    CWorkspace refusing(&services.app, &progress);
    SExtractKapResult refused = refusing.RunOpenKap(work / "old.kap", {work / "refused"});
    EXPECT_TRUE(refused.bFailed);
    EXPECT_EQ(services.presenter.Shown().back().szText,
              "Cannot open the following file:\n\n" + (work / "old.kap") +
                  "\n\nThis KAP file is in an incompatible format.");
    // A refused open removes the members it had already unpacked.
    EXPECT_EQ(FilesIn(work / "refused"), std::vector<std::string>{}) << "what was unpacked is removed again";

    CHeadlessApp allowing(false);
    // With old packages allowed, the same file opens and its exhibits come from the EXH.
    allowing.SetAllowsOldPackages(true);
    CWorkspace accepting(&allowing, &progress);
    SExtractKapResult accepted = accepting.RunOpenKap(work / "old.kap", {work / "accepted"});
    ASSERT_FALSE(accepted.bFailed);
    EXPECT_EQ(accepting.Exhibits().GetCount(), 3) << "read from the plain EXH";
}

TEST_F(PackageFlowsTest, OpeningAPackageWhoseIndexIsDamagedNamesTheExhibitFilesItCouldNotRestore)
{
    CWorkspace original(&services.app, &progress);
    Prepare(original);
    ASSERT_EQ(original.RunCreateKap(work / "case.kap").szErrorText, "");

    Repack("case.kap", "damaged.kap", [](const fs::path& members) {
        WriteFile(members / "transcript.eex", "not an index");
        WriteFile(members / "transcript.exh", "not an index either\r\n");
    });

    fs::create_directories(work.Path() / "opened");
    CWorkspace reopened(&services.app, &progress);
    ASSERT_FALSE(reopened.RunOpenKap(work / "damaged.kap", {work / "opened"}).bFailed);
    // Both indexes are unreadable, so no exhibit is restored even though the files were unpacked.
    EXPECT_EQ(reopened.Exhibits().GetCount(), 0);
    // The warning counts the unlisted files and names each one, with the folder they were unpacked
    // into.
    EXPECT_EQ(services.presenter.Shown().back().szText,
              "The exhibit index of '" + (work / "damaged.kap") +
                  "' does not list 3 of its files, so they are not restored as exhibits (the index may be "
                  "damaged); they were unpacked into " +
                  (work / "opened") + ":\n\nreport (2).pdf\nreport (3).pdf\nreport.pdf\n");

    // an intact package warns of nothing
    const std::size_t shown = services.presenter.Shown().size();
    fs::create_directories(work.Path() / "intact");
    CWorkspace intact(&services.app, &progress);
    ASSERT_FALSE(intact.RunOpenKap(work / "case.kap", {work / "intact"}).bFailed);
    EXPECT_EQ(intact.Exhibits().GetCount(), 3);
    EXPECT_EQ(services.presenter.Shown().size(), shown);
}

TEST_F(PackageFlowsTest, PtfTranscriptTravelsAsPtfWithItsVideoSyncFile)
{
    CImporter importer;
    // A result of 0 means the import succeeded.
    ASSERT_EQ(importer.Import(SamplePath(kTranscript).c_str(), "", "", "", nullptr, nullptr), 0);
    std::FILE* stream = std::fopen((work / "hearing.ptf").c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(CPtf(importer).Write(stream));
    std::fclose(stream);
    // A sync file with the PTF's stem, which the workspace picks up as its video.
    WriteFile(work / "hearing.vid", "video sync bytes");

    CWorkspace workspace(&services.app, &progress);
    ASSERT_EQ(workspace.ImportTranscript(STranscriptImportRequest(work / "hearing.ptf")),
              EImportOutcome::Imported);
    EXPECT_EQ(workspace.GetVideoPath(), work / "hearing.vid");
    SCreateKapResult created = workspace.RunCreateKap(work / "hearing.kap");
    ASSERT_EQ(created.szErrorText, "");
    // A PTF transcript travels as transcript.ptf beside transcript.vid, with no transcript.txt
    // member.
    EXPECT_EQ(MemberNames(created.szCreatedPath),
              (std::vector<std::string>{"transcript.eex", "transcript.exh", "transcript.ptf",
                                        "transcript.vid", "transcript.xml"}));
}

TEST_F(PackageFlowsTest, SanctionTranscriptTravelsAsPtfWithANewVideoSyncFile)
{
    CWorkspace workspace(&services.app, &progress);
    ASSERT_EQ(workspace.ImportTranscript(
                  STranscriptImportRequest(kaptest::DataPath("formats/sanction/two-videos.mdb"))),
              EImportOutcome::Imported);
    SCreateKapResult created = workspace.RunCreateKap(work / "sanction.kap");
    ASSERT_EQ(created.szErrorText, "");
    // A Sanction database yields the same member list as a PTF source.
    EXPECT_EQ(MemberNames(created.szCreatedPath),
              (std::vector<std::string>{"transcript.eex", "transcript.exh", "transcript.ptf",
                                        "transcript.vid", "transcript.xml"}));
}

// An importer whose DOM write fails half way, as it does on a full disk.
class FullDiskImporter : public kaptest::FakeTranscriptImporter {
public:
    // Leaves a partial file on disk and returns a nonzero code, as a write that stops part-way
    // would.
    int WriteDom(const char* path, const char*) override
    {
        WriteFile(path, "<?xml");
        return 56;
    }
    const char* GetErrorText() const override { return "Exception: Failed writing the DOM file"; }
};

// An importer that cannot write the text it imported from a document, and gives no reason.
class SilentTextImporter : public kaptest::FakeTranscriptImporter {
public:
    // Returns nonzero without overriding the error text, so the failure message cannot rely on a
    // reason.
    int WriteImportedText(const char*) override { return 18; }
};

TEST_F(PackageFlowsTest, AFailedWriteEndsTheCreationAndKeepsTheEarlierPackage)
{
    // A package already at the output path must survive a failed creation unchanged.
    WriteFile(work / "case.kap", "the earlier package");
    WriteFile(work / "t.txt", "  1  Q. Hello\n");
    FullDiskImporter dom;
    SilentTextImporter text;
    // Each importer is paired with the part whose write it fails, which is expected to appear in
    // the error text.
    for (auto [importer, reason] : {std::pair<ITranscriptImporter*, std::string>{&dom, "the transcript DOM"},
                                    {&text, "the imported text"}}) {
        SCOPED_TRACE(reason);
        NoVideoLocator owner;
        SCreateKapRequest request;
        request.pServices = &services.app;
        request.pImporter = importer;
        request.pProgress = &progress;
        request.pOwner = &owner;
        request.szTranscriptPath = work / "t.txt";
        request.szOutputPath = work / "case.kap";
        request.bPauseAtEnd = false;
        // Calls the creation worker directly, bypassing the workspace, so the failing importer is
        // the one used.
        SCreateKapResult created = CreateKapWorker(request);
        EXPECT_THAT(created.szErrorText,
                    testing::StartsWith("Failed to create the KAP file:\nCannot write " + reason));
        EXPECT_EQ(created.szCreatedPath, "");
        EXPECT_EQ(ReadFile(work / "case.kap"), "the earlier package");
        // The error is also what the presenter showed last.
        EXPECT_EQ(services.presenter.Shown().back().szText, created.szErrorText);
    }
}
