/*
 * Tests CKapFile, which builds a .kap package from a transcript, its DOM file, an optional video
 * and an exhibit list, and unpacks one again into a folder. The fixture wires each builder to fake
 * services (dialogs, presenter, registry, logger), to a progress recorder that can cancel at a
 * chosen status, and to four exhibit entries over three report.pdf files. Builder() makes a new
 * CKapFile on each call, so a test can spoil one setting per case. A package is an XML comments
 * block ended by a 0x1a byte, followed by a password-protected zip. The tests check Create's
 * 1/0/-1 results, Extract's count or -1, the logger's last error, the progress statuses, the
 * members written, and that no working files or partial packages remain.
 */
#include "package/CExhFile.h"
#include "package/CKapFile.h"
#include "package/CUtils.h"

#include "PackageFixture.h"
#include "control/CFileUtils.h"
#include "control/CRegistry.h"
#include "control/ILogger.h"
#include "exhibits/CExhibitList.h"
#include "importer/CImporter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using kaptest::ReadFile;
using kaptest::TempDir;
using kaptest::WriteFile;
namespace fs = std::filesystem;

namespace {

// Reports whether any file in folder has a name beginning with KapActivexZip. The tests call it on
// the temp folder after Create to check nothing of that kind remains.
bool HasZipLeftover(const std::string& folder)
{
    for (const std::string& name : FilesIn(folder))
        if (name.rfind("KapActivexZip", 0) == 0)
            return true;
    return false;
}

class KapFileTest : public ::testing::Test {
protected:
    // exhibits needs the logger in its initializer; this works because services is declared before
    // exhibits and is therefore built first.
    KapFileTest() : exhibits(services.app.GetLogger())
    {
        WriteFile(work / "Deposition.txt", "transcript text\r\n");
        WriteFile(work / "transcript-dom.xml", "<Transcript/>");
        for (const char* folder : {"one", "two", "three"}) {
            fs::create_directories(work.Path() / folder);
            WriteFile(work.Path() / folder / "report.pdf", std::string("pdf of ") + folder);
        }
        // Folder "one" is added twice, as Exhibit 1 with P-1 and later as Exhibit 1A. The index
        // read back in the first test shows both merged into one document with three names, so
        // there are three documents in all.
        exhibits.AddExhibit(work / "one", "report.pdf", {"Exhibit 1", "P-1"}, "", false);
        exhibits.AddExhibit(work / "two", "report.pdf", {"Exhibit 2"}, "second", false);
        exhibits.AddExhibit(work / "three", "report.pdf", {"Exhibit 3"}, "", false);
        exhibits.AddExhibit(work / "one", "report.pdf", {"Exhibit 1A"}, "", false);
        fs::create_directories(work.Path() / "out");
    }

    std::string Output() const { return work / "out/case.kap"; }
    ILogger& Logger() { return *services.app.GetLogger(); }

    // Each call replaces the previous builder, so a reference returned earlier dangles once
    // Builder() runs again.
    CKapFile& Builder()
    {
        builder = std::make_unique<CKapFile>(&services.app);
        builder->SetTranscriptPath(work / "Deposition.txt");
        builder->SetDefaultName("Deposition");
        builder->SetDomPath(work / "transcript-dom.xml");
        builder->SetOutputPath(Output());
        builder->SetOwner(&owner);
        builder->SetTempDirPrefix("KapMakerEXE");
        builder->SetExhibitList(&exhibits);
        builder->SetProgress(&progress);
        builder->SetFinishPauses(0, 0);
        // A fixed creation time, so the CreationDate in the comments block is the exact string the
        // first test expects.
        builder->SetCreationTime(1130940309);
        return *builder;
    }
    // Unpacks with a separate CKapFile over the same services, creating the target folder first.
    int Extract(const std::string& package, const std::string& target)
    {
        fs::create_directories(target);
        CKapFile extractor(&services.app);
        extractor.SetPackagePath(package);
        extractor.SetTargetDirectory(target);
        extractor.SetProgress(&progress);
        return extractor.Extract();
    }
    // The working directory the builder gathers members in.
    std::string PackageTempDir() { return services.app.GetFileUtils()->GetTempDir("KapMakerEXE", false, 10); }

    PackageServices services;
    TempDir work;
    NoVideoLocator owner;
    RecordingProgress progress;
    CExhibitList exhibits;
    std::unique_ptr<CKapFile> builder;
};

}  // namespace

TEST_F(KapFileTest, CreatesAPackageThatExtractsBackWithEveryMember)
{
    ASSERT_EQ(Builder().Create(), 1) << Logger().GetLastErrorText();
    // The full sequence of status texts, in order, for a package without scanned pages or video.
    EXPECT_EQ(progress.Statuses(),
              (std::vector<std::string>{
                  "Initialising", "Counting number of scanned pages", "Creating temporary directory",
                  "Creating scratch directory", "Acquiring transcript", "Discarding scratch directory",
                  "Calculating fingerprint", "Creating EXH files", "Compressing the files",
                  "Creating comments file", "Creating the KAP", "Tidying up", "Deleting temporary directory",
                  "Process completed successfully"}));
    EXPECT_EQ(progress.steps.back().first, 100);
    // The output folder holds only the finished package, with no partial or temporary file beside
    // it.
    EXPECT_EQ(FilesIn(work / "out"), (std::vector<std::string>{"case.kap"})) << "no partial file is left";
    EXPECT_TRUE(FilesIn(PackageTempDir()).empty());
    EXPECT_FALSE(HasZipLeftover(services.Tmp()));

    std::string fingerprint;
    ASSERT_TRUE(CUtils::FingerprintFile(work / "transcript-dom.xml", fingerprint));
    std::string package = ReadFile(Output());
    // The comments block runs up to and including the first 0x1a byte; the zip archive starts
    // right after it.
    std::string comments = package.substr(0, package.find('\x1a') + 1);
    EXPECT_EQ(comments,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KAPInfo>\n  <Version>1.1</Version>\n"
              "  <CreationDate>14:05:09 2005/11/02 UTC</CreationDate>\n"
              "  <NumberOfFiles>8</NumberOfFiles>\n  <NumberOfScannedPages>0</NumberOfScannedPages>\n"
              "  <FingerPrint>" +
                  CUtils::EncodeBase32(fingerprint) + "</FingerPrint>\n  <Note></Note>\n</KAPInfo>\n\x1a");
    // The zip part is written out on its own so unzip, if installed, can test it with the package
    // password.
    WriteFile(work / "archive.zip", package.substr(comments.size()));
    if (std::system("command -v unzip >/dev/null") == 0) {
        EXPECT_EQ(std::system(("unzip -t -P tamvoril '" + (work / "archive.zip") + "' >/dev/null").c_str()),
                  0);
    }

    EXPECT_EQ(Extract(Output(), work / "back"), 7);
    // The three report.pdf files from different folders become report.pdf, report (2).pdf and
    // report (3).pdf in exhibit order. Exhibit 1A reuses folder one's file, so no fourth copy
    // appears. The eight files match NumberOfFiles, although Extract returned 7.
    EXPECT_EQ(
        FilesIn(work / "back"),
        (std::vector<std::string>{"comments.txt", "report (2).pdf", "report (3).pdf", "report.pdf",
                                  "transcript.eex", "transcript.exh", "transcript.txt", "transcript.xml"}));
    EXPECT_EQ(ReadFile(work / "back/report (3).pdf"), "pdf of three");
    // The header used \n, but the unpacked file begins with \r\n. The first 41 characters are the
    // 39-character XML declaration plus CR and LF.
    EXPECT_EQ(ReadFile(work / "back/comments.txt").substr(0, 41),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n")
        << "the unpacked comments file is written as text";
    CExhFile index(&Logger());
    SExhIndex read;
    ASSERT_EQ(index.Read(work / "back/transcript.eex", true, read), 0);
    // The EEX index carries the same Base32 fingerprint of the DOM file as the comments block.
    EXPECT_EQ(read.szFingerprint, CUtils::EncodeBase32(fingerprint));
    ASSERT_EQ(read.documents.size(), 3u);
    EXPECT_EQ(read.documents[0].names, (std::vector<std::string>{"Exhibit 1", "P-1", "Exhibit 1A"}));
    EXPECT_EQ(read.documents[1].szAlias, "second");
}

TEST_F(KapFileTest, PtfTranscriptTakesItsVidSiblingUnlessDomAndVideoAreGiven)
{
    WriteFile(work / "Hearing.PTF", "ptf");
    WriteFile(work / "Hearing.vid", "sibling vid");
    WriteFile(work / "other.vid", "given vid");
    struct Case {
        const char* name;
        bool dom;
        bool video;
        std::vector<std::string> members;
        std::string vid;
    } cases[] = {
        {"dom only", true, false, {"transcript.ptf", "transcript.vid", "transcript.xml"}, "sibling vid"},
        {"dom and video", true, true, {"transcript.ptf", "transcript.vid", "transcript.xml"}, "given vid"},
        {"video without dom", false, true, {"transcript.ptf", "transcript.vid"}, "sibling vid"},
    };
    // With no exhibits, only transcript members and comments.txt go into the package.
    exhibits.Clear();
    for (const Case& c : cases) {
        CKapFile& kap = Builder();
        kap.SetTranscriptPath(work / "Hearing.PTF");
        kap.SetDomPath(c.dom ? work / "transcript-dom.xml" : "");
        kap.SetVideoPath(c.video ? work / "other.vid" : "");
        int result = kap.Create();
        // Without a DOM there is no fingerprint, so writing the comments file fails and Create
        // returns -1.
        if (!c.dom) {
            EXPECT_EQ(result, -1) << c.name << ": no DOM, no fingerprint";
            EXPECT_EQ(Logger().GetLastErrorText(), "Failed to create comments file: Fingerprint not set");
            continue;
        }
        ASSERT_EQ(result, 1) << c.name << ": " << Logger().GetLastErrorText();
        TempDir back;
        Extract(Output(), back / "x");
        std::vector<std::string> members = FilesIn(back / "x");
        members.erase(std::remove_if(members.begin(), members.end(),
                                     [](const std::string& m) {
                                         // Keeps only members named transcript.*, apart from the
                                         // index files, so each case compares just the transcript,
                                         // video and DOM members.
                                         return m.rfind("transcript.", 0) != 0 || m == "transcript.exh" ||
                                                m == "transcript.eex";
                                     }),
                      members.end());
        EXPECT_EQ(members, c.members) << c.name;
        // A given video wins only when a DOM is also given; with the DOM alone, the PTF's sibling
        // Hearing.vid is packed.
        EXPECT_EQ(ReadFile(back / "x/transcript.vid"), c.vid) << c.name;
        EXPECT_NE(ReadFile(back / "x/comments.txt").find("<NumberOfFiles>5</NumberOfFiles>"),
                  std::string::npos)
            << c.name;
    }
}

TEST_F(KapFileTest, CancelAtACheckpointLeavesNoPackageAndNoWorkingFiles)
{
    // An earlier package at the output path must survive every cancellation untouched.
    WriteFile(Output(), "the user's earlier package");
    for (const char* status :
         {"Creating temporary directory", "Discarding scratch directory", "Calculating fingerprint",
          "Creating EXH files", "Compressing the files", "Creating comments file"}) {
        progress.steps.clear();
        progress.cancelAt = status;
        // Cancelling returns 0, not -1, and logs the cancel text as the last error.
        EXPECT_EQ(Builder().Create(), 0) << status;
        EXPECT_EQ(Logger().GetLastErrorText(), "User clicked the Cancel button") << status;
        // The last progress step resets to 0 with the stopping status.
        EXPECT_EQ(progress.steps.back(),
                  std::make_pair(0, std::string("Stopping KAP creation and cleaning up")));
        EXPECT_EQ(ReadFile(Output()), "the user's earlier package") << status;
        EXPECT_EQ(FilesIn(work / "out"), (std::vector<std::string>{"case.kap"})) << status;
        // Whichever checkpoint cancels, the working directory ends up empty.
        EXPECT_TRUE(FilesIn(PackageTempDir()).empty()) << status;
        EXPECT_FALSE(HasZipLeftover(services.Tmp())) << status;
    }
}

TEST_F(KapFileTest, FailuresKeepTheEarlierPackage)
{
    WriteFile(Output(), "the user's earlier package");
    struct Case {
        const char* name;
        // Each case spoils one setting, or one input file, on a fresh builder before Create.
        std::function<void(CKapFile&)> spoil;
        std::string error;
    } cases[] = {
        {"no transcript", [](CKapFile& k) { k.SetTranscriptPath(""); },
         "Internal error: path to the transcript not set"},
        {"no owner", [](CKapFile& k) { k.SetOwner(nullptr); }, "Internal error: owner class not set"},
        {"no prefix", [](CKapFile& k) { k.SetTempDirPrefix(""); },
         "Internal error: application name not set"},
        {"transcript missing", [this](CKapFile& k) { k.SetTranscriptPath(work / "gone.txt"); },
         "Failed to copy transcript '" + (work / "gone.txt") + "' into temporary directory"},
        {"folder not writable", [this](CKapFile& k) { k.SetOutputPath(work / "missing-folder/case.kap"); },
         "Failed to copy comments file '" + PackageTempDir() + "/comments.txt' to '" +
             (work / "missing-folder/case.kap") + "'"},
        {"exhibit missing", [this](CKapFile&) { fs::remove(work.Path() / "two/report.pdf"); },
         "Failed to copy exhibit file '" + (work / "two") + "/report.pdf' into a temporary directory '" +
             PackageTempDir() + "'"},
    };
    for (const Case& c : cases) {
        CKapFile& kap = Builder();
        c.spoil(kap);
        EXPECT_EQ(kap.Create(), -1) << c.name;
        EXPECT_EQ(Logger().GetLastErrorText(), c.error) << c.name;
        // In every failing case the earlier package at the output path is left as it was.
        EXPECT_EQ(ReadFile(Output()), "the user's earlier package") << c.name;
        EXPECT_FALSE(HasZipLeftover(services.Tmp())) << c.name;
    }
}

TEST_F(KapFileTest, AsksForTheOutputAndRemembersTheFolder)
{
    // With no output path, Create asks the dialog service. A scripted cancel makes Create return 0
    // and leaves the working directory empty.
    services.dialogs.ScriptCancel();
    CKapFile& cancelled = Builder();
    cancelled.SetOutputPath("");
    EXPECT_EQ(cancelled.Create(), 0);
    EXPECT_TRUE(FilesIn(PackageTempDir()).empty());

    // The next request is answered with this path, and the builder adopts it as its output path.
    services.dialogs.ScriptChoice({work / "out/chosen.kap"});
    CKapFile& chosen = Builder();
    chosen.SetOutputPath("");
    ASSERT_EQ(chosen.Create(), 1) << Logger().GetLastErrorText();
    EXPECT_EQ(chosen.GetOutputPath(), work / "out/chosen.kap");
    EXPECT_TRUE(fs::exists(work.Path() / "out/chosen.kap"));
    auto requests = services.dialogs.Requests();
    // Both requests are recorded; the second is the save dialog, offering the default name set in
    // Builder().
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].szTitle, "Save KAP file as...");
    EXPECT_EQ(requests[1].szFileName, "Deposition");
    // The folder of the chosen file, with its trailing slash, is saved to the registry under
    // KAPpath.
    EXPECT_EQ(services.app.GetRegistry()->ReadString("KAPpath"), work / "out/");
}

TEST_F(KapFileTest, DamagedPackagesAreReportedAndExtractNothing)
{
    ASSERT_EQ(Builder().Create(), 1);
    std::string package = ReadFile(Output());
    std::size_t end = package.find('\x1a');
    // corrupt has the comments block without its 0x1a byte, and prefix has the block and nothing
    // after it. cut keeps the block plus about half of the zip, garbage puts 5000 'z' bytes where
    // the zip should be, and missing.kap is never written.
    WriteFile(work / "corrupt.kap", package.substr(0, end));
    WriteFile(work / "prefix.kap", package.substr(0, end + 1));
    WriteFile(work / "cut.kap", package.substr(0, end + 1 + (package.size() - end) / 2));
    WriteFile(work / "garbage.kap", package.substr(0, end + 1) + std::string(5000, 'z'));
    struct Case {
        const char* file;
        std::string warning;
    } cases[] = {
        {"corrupt.kap", "KAP file '" + (work / "corrupt.kap") + "' appears to be corrupt"},
        {"prefix.kap", "Cannot open KAP file '" + (work / "prefix.kap") + "' - it appears to be truncated"},
        {"cut.kap", "Cannot extract the files of KAP '" + (work / "cut.kap") +
                        "': its archive cannot be read (Not a zip archive)"},
        {"garbage.kap", "Cannot extract the files of KAP '" + (work / "garbage.kap") +
                            "': its archive cannot be read (Not a zip archive)"},
        {"missing.kap", "Failed to open KAP file '" + (work / "missing.kap") + "' for reading"},
    };
    for (const Case& c : cases) {
        services.presenter.Clear();
        int hiddenBefore = progress.hidden;
        // Each damaged package gives -1, exactly one warning with the expected text, and one more
        // hide of the progress display.
        EXPECT_EQ(Extract(work / c.file, work / (std::string("x-") + c.file)), -1) << c.file;
        auto shown = services.presenter.Shown();
        ASSERT_EQ(shown.size(), 1u) << c.file;
        EXPECT_EQ(shown[0].szText, c.warning);
        EXPECT_EQ(progress.hidden, hiddenBefore + 1) << c.file;
    }
}

TEST_F(KapFileTest, ExtractionNeverWritesThroughALinkInTheTarget)
{
    ASSERT_EQ(Builder().Create(), 1);
    WriteFile(work / "victim.txt", "keep");
    fs::create_directories(work.Path() / "back");
    // comments.txt in the target already exists as a link to a file outside.
    fs::create_symlink(work.Path() / "victim.txt", work.Path() / "back/comments.txt");
    EXPECT_GT(Extract(Output(), work / "back"), 0);
    EXPECT_EQ(ReadFile(work / "victim.txt"), "keep");
    // The link is replaced by a regular file holding the real comments, and the file it pointed to
    // is left unchanged.
    EXPECT_FALSE(fs::is_symlink(work.Path() / "back/comments.txt"));
    EXPECT_NE(ReadFile(work / "back/comments.txt").find("<NumberOfFiles>"), std::string::npos);
}

TEST_F(KapFileTest, CancelWhileExtractingStops)
{
    ASSERT_EQ(Builder().Create(), 1);
    // Cancels when progress announces report (2).pdf; transcript.txt must then never be written.
    progress.cancelAt = "Uncompressing file 'report (2).pdf'...";
    EXPECT_EQ(Extract(Output(), work / "back"), -1);
    EXPECT_FALSE(fs::exists(work.Path() / "back/transcript.txt"));
}

TEST_F(KapFileTest, SanctionDatabaseIsConvertedToPtfWithItsVideoSyncFile)
{
    exhibits.Clear();
    CKapFile& kap = Builder();
    kap.SetTranscriptPath(kaptest::DataPath("formats/sanction/two-videos.mdb"));
    // The factory supplies the importer that converts the Sanction database into a PTF transcript
    // with a video sync file.
    kap.SetImporterFactory([] { return new CImporter(); });
    ASSERT_EQ(kap.Create(), 1) << Logger().GetLastErrorText();
    Extract(Output(), work / "back");
    // The converted files appear both under the package's transcript.* names and under the
    // database's own base name.
    EXPECT_EQ(
        FilesIn(work / "back"),
        (std::vector<std::string>{"comments.txt", "transcript.eex", "transcript.exh", "transcript.ptf",
                                  "transcript.vid", "transcript.xml", "two-videos.ptf", "two-videos.vid"}));
    EXPECT_EQ(ReadFile(work / "back/transcript.ptf"), ReadFile(work / "back/two-videos.ptf"));
    // The packed .vid starts with VIDEOSYNC1, that is, the sync file produced by the conversion.
    EXPECT_EQ(ReadFile(work / "back/transcript.vid").substr(0, 10), "VIDEOSYNC1");

    CKapFile& withoutImporter = Builder();
    withoutImporter.SetTranscriptPath(kaptest::DataPath("formats/sanction/two-videos.mdb"));
    // Without an importer factory the database cannot be converted, so Create fails.
    EXPECT_EQ(withoutImporter.Create(), -1);
}
