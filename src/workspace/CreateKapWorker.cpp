/*
 * Builds a package from the shown transcript and exhibits, on a worker thread or inline.
 * CreateKapWorker checks for an importer, then CCreateKapRun::Run takes a fixed order: write the
 * current exhibits into the importer's DOM, save that DOM into working directory 2, pick the
 * transcript file that travels (imported text, or PTF with its .vid), then hand every path to the
 * CKapFile builder. Between steps the progress's cancel flag is tested. Failures end in Fail,
 * cancels in Cancelled, and either leaves szCreatedPath empty.
 */
#include "workspace/CreateKapWorker.h"

#include "control/CFileUtils.h"
#include "control/CProgressDlgIntf.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "control/ITranscriptImporter.h"
#include "control/OutputFile.h"
#include "exhibits/CExhibitList.h"
#include "formats/CDotVid.h"
#include "formats/CPtf.h"
#include "package/CKapFile.h"
#include "package/PackageNames.h"
#include "workspace/TranscriptImport.h"
#include "workspace/WorkspaceLog.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// The number of the working directory that GetTempDir is asked for, with kWorkspaceTempPrefix; the
// DOM, text, PTF and .vid copies are all written there.
constexpr int kWorkingTempDir = 2;

bool WritePtf(ITranscriptImporter& importer, const std::string& path)
{
    // The fclose deleter closes the file on an early return; after a good Write, release hands the
    // stream to an explicit fclose, so a failing close also makes the result false. A failed fopen
    // leaves the pointer null and returns false.
    std::unique_ptr<FILE, int (*)(FILE*)> stream(std::fopen(path.c_str(), "wb"), &std::fclose);
    return stream && CPtf(importer).Write(stream.get()) && std::fclose(stream.release()) == 0;
}

class CCreateKapRun {
public:
    // The logger is fetched once; with null services it is null, and the direct ShowWarning and
    // ShowInformation calls below check for that.
    explicit CCreateKapRun(const SCreateKapRequest& request)
        : m_request(request), m_pLogger(request.pServices ? request.pServices->GetLogger() : nullptr)
    {
    }

    SCreateKapResult Run()
    {
        WorkspaceLog(m_pLogger, "CreateKap starting");
        if (!UpdateDom())
            return Cancelled();
        // SaveDom returns false both on cancel and on failure; only a failure sets szErrorText, so
        // an empty text means the user cancelled.
        if (!SaveDom())
            return m_result.szErrorText.empty() ? Cancelled() : m_result;
        // Prefers the opened package's name over the transcript's, e.g. "/cases/smith.kap" gives
        // "smith".
        m_szDefaultName = DefaultPackageName(m_request.szOpenedPackagePath, m_request.szTranscriptPath);
        m_szTranscriptPath = m_request.szTranscriptPath;
        // Returns false only after setting szErrorText, so the result is returned as it is.
        if (!PrepareTranscriptForPackage())
            return m_result;
        if (CancelRequested())
            return Cancelled();
        return Build();
    }

private:
    // TestAndClearCancel clears the request, so one cancel is seen only by the first check after
    // it; without a progress sink the run is never cancelled.
    bool CancelRequested() { return m_request.pProgress && m_request.pProgress->TestAndClearCancel(); }

    bool UpdateDom()
    {
        WorkspaceLog(m_pLogger, "Updating DOM held by importer with current list of exhibits");
        if (m_request.pProgress)
            m_request.pProgress->SetStatusText("Updating exhibits in the transcript");
        ITranscriptImporter& importer = *m_request.pImporter;
        // Clearing first drops exhibits removed from the list since the DOM was last written; each
        // remaining exhibit is added back by file name with its name list, taken from a copy.
        importer.ClearExhibits();
        if (m_request.pExhibits) {
            for (const CExhibit& exhibit : m_request.pExhibits->GetExhibits()) {
                CExhibit copy = exhibit;
                WorkspaceLog(m_pLogger, "Updating exhibit %s in DOM", exhibit.GetFileName().c_str());
                importer.AddExhibit(exhibit.GetFileName().c_str(), copy.GetNameList());
            }
        }
        return !CancelRequested();
    }

    bool SaveDom()
    {
        CFileUtils* files = m_request.pServices ? m_request.pServices->GetFileUtils() : nullptr;
        // An empty path means no working directory could be had; this sets the error text itself
        // instead of going through Fail.
        m_szWorkDir = files ? files->GetTempDir(kWorkspaceTempPrefix, false, kWorkingTempDir) : std::string();
        if (m_szWorkDir.empty()) {
            m_result.szErrorText =
                "Failed to create the KAP file:\nInternal error: failed to create temporary directory";
            return false;
        }
        m_result.szDomPath = m_szWorkDir + "/transcript-dom.xml";
        // A nonzero return from WriteDom is a failure, reported with the importer's own error
        // text.
        if (m_request.pImporter->WriteDom(m_result.szDomPath.c_str(), "") != 0)
            return Fail("Cannot write the transcript DOM '" + m_result.szDomPath +
                        "': " + m_request.pImporter->GetErrorText());
        WorkspaceLog(m_pLogger, "Importer wrote DOM to %s", m_result.szDomPath.c_str());
        return !CancelRequested();
    }

    // PTF and Sanction transcripts travel as PTF written from the shown transcript, with their video sync
    // file; documents and text in another character set as the text that was imported.
    bool PrepareTranscriptForPackage()
    {
        const std::string textPath = m_szWorkDir + "/transcript.txt";
        // 0: the imported text was written and replaces the transcript; 1: the transcript keeps
        // its own file, except PTF and MDB sources handled below; any other value fails.
        const int imported = m_request.pImporter->WriteImportedText(textPath.c_str());
        if (imported == 0) {
            WorkspaceLog(m_pLogger, "The text that was imported from %s goes into the KAP",
                         m_szTranscriptPath.c_str());
            m_szTranscriptPath = textPath;
            return true;
        }
        if (imported != 1)
            return Fail("Cannot write the imported text '" + textPath +
                        "': " + m_request.pImporter->GetErrorText());
        // Compared ignoring case, so ".PTF" counts; a transcript with any other extension goes
        // into the package from its original path.
        std::string extension = fs::path(m_szTranscriptPath).extension().string();
        bool isPtf = EqualsIgnoringCase(extension, ".ptf");
        if (!isPtf && !EqualsIgnoringCase(extension, ".mdb"))
            return true;
        WorkspaceLog(m_pLogger,
                     "We are putting a PTF transcript into the KAP (instead of the usual TXT transcript).");
        std::string ptfPath = m_szWorkDir + "/transcript.ptf";
        if (!WritePtf(*m_request.pImporter, ptfPath)) {
            WorkspaceAlert(
                m_pLogger,
                "There was an internal error and we failed to create the PTF transcript to put in the KAP");
            m_result.szErrorText = "Failed to write PTF";
            return false;
        }
        WorkspaceLog(m_pLogger, "The importer wrote out PTF successfully");
        std::string original = m_szTranscriptPath;
        m_szTranscriptPath = ptfPath;
        std::string vidPath = m_szWorkDir + "/transcript.vid";
        // A PTF source brings its sibling .vid; an MDB source has one written from the importer,
        // used only if the file then exists.
        if (isPtf)
            return CopySiblingVid(original, vidPath);
        if (!CDotVid(m_pLogger).WriteFromImporter(vidPath, *m_request.pImporter))
            return Fail("Cannot write the video sync file '" + vidPath + "'");
        WorkspaceLog(m_pLogger, "Created new VID file from importer");
        if (fs::exists(vidPath))
            m_szVideoPath = vidPath;
        return true;
    }

    // A video sync file that travels with the transcript must arrive whole, or there is no package.
    bool CopySiblingVid(const std::string& transcript, const std::string& vidPath)
    {
        // A transcript with no .vid beside it is packaged without one, which is not a failure.
        std::string sibling = FindVideoSyncBeside(transcript);
        if (sibling.empty())
            return true;
        std::error_code error;
        fs::copy_file(sibling, vidPath, fs::copy_options::overwrite_existing, error);
        if (error) {
            WorkspaceLog(m_pLogger, "Failed to copy .vid file from %s to %s", sibling.c_str(),
                         vidPath.c_str());
            return Fail("Cannot copy the video sync file '" + sibling + "': " + error.message());
        }
        WorkspaceLog(m_pLogger, "Copied .vid file from %s to %s", sibling.c_str(), vidPath.c_str());
        m_szVideoPath = vidPath;
        return true;
    }

    // An output that is one of the package's own inputs would destroy it.
    bool RefuseOutputThatIsAnInput()
    {
        // Checks the request's own transcript path (not the working copies), the .vid that goes in
        // and every exhibit's full path; empty paths are skipped. Returns true when the output was
        // refused, with the error already set by Fail.
        const std::string& output = m_request.szOutputPath;
        std::vector<std::string> inputs = {m_request.szTranscriptPath, m_szVideoPath};
        if (m_request.pExhibits)
            for (const CExhibit& exhibit : m_request.pExhibits->GetExhibits())
                inputs.push_back(exhibit.GetFullPath());
        for (const std::string& input : inputs)
            if (!input.empty() && IsSameFile(output, input)) {
                Fail("The package '" + output + "' would replace '" + input + "', which goes into it");
                return true;
            }
        return false;
    }

    SCreateKapResult Build()
    {
        // With no output path the builder asks through its save dialog, so there is nothing to
        // compare yet.
        if (!m_request.szOutputPath.empty() && RefuseOutputThatIsAnInput())
            return m_result;
        // A device or other file that is not a regular one is written in place, never renamed over.
        bool inPlace = !m_request.szOutputPath.empty() && IsInPlaceOutput(m_request.szOutputPath);
        // For an in-place output the builder writes into the working directory and PlaceInOutput
        // then writes that file into the real output.
        std::string builderOutput = inPlace ? m_szWorkDir + "/package.kap" : m_request.szOutputPath;
        CKapFile builder(m_request.pServices);
        WorkspaceLog(m_pLogger, "KAP creator will include transcript %s", m_szTranscriptPath.c_str());
        builder.SetTranscriptPath(m_szTranscriptPath);
        builder.SetDefaultName(m_szDefaultName);
        WorkspaceLog(m_pLogger, "KAP creator will include XML transcript %s", m_result.szDomPath.c_str());
        builder.SetDomPath(m_result.szDomPath);
        if (!m_szVideoPath.empty()) {
            WorkspaceLog(m_pLogger, "KAP ceator will include vid file %s", m_szVideoPath.c_str());
            builder.SetVideoPath(m_szVideoPath);
        }
        builder.SetOwner(m_request.pOwner);
        builder.SetTempDirPrefix(kWorkspaceTempPrefix);
        builder.SetExhibitList(m_request.pExhibits);
        void* window = m_request.pServices ? m_request.pServices->GetMainWindow() : nullptr;
        // The services' main window wins; the request's window is used only when the services give
        // none.
        builder.SetOwnerWindow(window ? window : m_request.pOwnerWindow);
        builder.SetProgress(m_request.pProgress);
        builder.SetOutputPath(builderOutput);
        builder.SetImporterFactory(m_request.importerFactory);
        builder.SetCreationTime(m_request.iCreationTime);
        // Without bPauseAtEnd both finish pauses are zero.
        if (!m_request.bPauseAtEnd)
            builder.SetFinishPauses(0, 0);
        // Create returns 0 when cancelled, below 0 on failure (the reason is the logger's last
        // error text), above 0 on success.
        int result = builder.Create();
        if (result == 0)
            return Cancelled();
        if (result < 0) {
            Fail(LastErrorText());
            return m_result;
        }
        // Taken from the builder because, when it asked through the save dialog, the chosen path
        // is known only there.
        m_result.szCreatedPath = builder.GetOutputPath();
        if (inPlace && !PlaceInOutput(builderOutput))
            return m_result;
        WorkspaceLog(m_pLogger, "KAP creation process completed successfully");
        if (m_pLogger)
            m_pLogger->ShowInformation("KAP created successfully");
        return m_result;
    }

    bool PlaceInOutput(const std::string& built)
    {
        std::string error;
        // The built file is removed whether or not placing worked; on failure the created path is
        // emptied.
        bool placed = PlaceOutputFile(built, m_request.szOutputPath, error);
        std::error_code ignored;
        fs::remove(built, ignored);
        m_result.szCreatedPath = placed ? m_request.szOutputPath : std::string();
        // Fail always returns false, so this yields false exactly when placing failed.
        return placed || Fail("Cannot write the package to '" + m_request.szOutputPath + "': " + error);
    }

    // Ends the creation with the reason: logged, shown, and no package.
    bool Fail(const std::string& reason)
    {
        WorkspaceLog(m_pLogger, "KAP creation process failed");
        // Replaces any earlier error text, so the last failure is the one reported.
        m_result.szErrorText = "Failed to create the KAP file:\n" + reason;
        m_result.szCreatedPath.clear();
        if (m_pLogger)
            m_pLogger->ShowWarning(m_result.szErrorText.c_str());
        return false;
    }

    SCreateKapResult Cancelled()
    {
        // A cancel also leaves error text, so callers cannot tell success from cancel by an empty
        // error alone; the created path is the sign.
        m_result.szErrorText = "User cancelled KAP creation process";
        WorkspaceLog(m_pLogger, "%s", m_result.szErrorText.c_str());
        if (m_pLogger)
            m_pLogger->ShowWarning("KAP not created");
        m_result.szCreatedPath.clear();
        return m_result;
    }

    std::string LastErrorText() const { return m_pLogger ? m_pLogger->GetLastErrorText() : std::string(); }

    // Held by reference: the request must outlive the run.
    const SCreateKapRequest& m_request;
    ILogger* m_pLogger;
    SCreateKapResult m_result;
    std::string m_szWorkDir;
    std::string m_szDefaultName;
    std::string m_szTranscriptPath;
    // Empty means the package gets no video sync file.
    std::string m_szVideoPath;
};

}  // namespace

std::string DefaultPackageName(const std::string& openedPackagePath, const std::string& transcriptPath)
{
    const std::string& source = openedPackagePath.empty() ? transcriptPath : openedPackagePath;
    // The stem drops folder and last extension: "/a/b/smith.kap" gives "smith"; if both paths are
    // empty the name is empty.
    return fs::path(source).stem().string();
}

SCreateKapResult CreateKapWorker(const SCreateKapRequest& request)
{
    // Without an importer nothing is logged, shown or written.
    if (request.pImporter == nullptr)
        return {"No transcript is loaded", "", ""};
    return CCreateKapRun(request).Run();
}
