#pragma once

#include <cstdint>
#include <functional>
#include <string>

class IEXEApp;
class ITranscriptImporter;
class CExhibitList;
class CProgressDlgIntf;
class CLocateVideoDlgIntf;

// The temporary-directory prefix of the workspace's numbered working directories.
inline constexpr char kWorkspaceTempPrefix[] = "KapMakerEXE";

// What the creation thread works on: the exhibit window's state, handed over by the caller, which keeps
// its own busy flags and posts its own finishing message.
struct SCreateKapRequest {
    IEXEApp* pServices = nullptr;
    ITranscriptImporter* pImporter = nullptr;  // the shown importer, holding the loaded transcript
    CExhibitList* pExhibits = nullptr;
    CProgressDlgIntf* pProgress = nullptr;
    CLocateVideoDlgIntf* pOwner = nullptr;                  // the exhibit window
    void* pOwnerWindow = nullptr;                           // owner of the builder's dialogs
    std::string szTranscriptPath;                           // the loaded transcript
    std::string szOpenedPackagePath;                        // the package that was opened, if any
    std::string szVideoPath;                                // unused on entry; the .vid rules decide
    std::string szOutputPath;                               // empty: the user is asked
    std::function<ITranscriptImporter*()> importerFactory;  // for Sanction conversions by the builder
    bool bPauseAtEnd = true;                                // let the user see the final progress
    std::int64_t iCreationTime = 0;                         // the comments file's time; 0 now
};

struct SCreateKapResult {
    std::string szErrorText;    // empty after a successful creation
    std::string szCreatedPath;  // the package, empty unless it was created
    std::string szDomPath;      // the DOM written for the package
};

// The creation thread's body: writes the exhibits into the DOM, saves the DOM in working directory 2,
// writes the PTF and video sync file for PTF and Sanction transcripts, and runs the package builder.
SCreateKapResult CreateKapWorker(const SCreateKapRequest& request);

// The name the save dialog proposes: the opened package's base name, else the transcript's.
std::string DefaultPackageName(const std::string& openedPackagePath, const std::string& transcriptPath);
