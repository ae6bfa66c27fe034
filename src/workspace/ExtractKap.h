#pragma once

#include "package/ExhibitIndexText.h"

#include <functional>
#include <string>

class IEXEApp;
class CProgressDlgIntf;

// What the open thread works on. The window's own parts of the flow come in as functions: clearing the
// workspace, importing a transcript (the import flow's body; true on success) and restoring the exhibits
// from the index (ReadExhibitIndex with the window's list and tree), giving back the index as read.
struct SExtractKapRequest {
    IEXEApp* pServices = nullptr;
    CProgressDlgIntf* pProgress = nullptr;
    std::string szPackagePath;
    // A folder the user names, made when missing; empty: working directory 1, emptied first. A named folder
    // receives the package's files only once all of them are unpacked whole (in working directory 1); from
    // a failed open only the files it added there are removed, while working directory 1 goes whole.
    std::string szTargetDirectory;
    bool bOverwrite = false;  // the package's files may replace files already in the named folder
    // The number of the working directory the package is unpacked into (emptied first).
    int iTempDirectory = 1;
    std::function<void()> clearWorkspace;
    std::function<bool(const std::string&)> importTranscript;
    std::function<SExhIndex(const std::string&)> readExhibitIndex;
};

struct SExtractKapResult {
    bool bFailed = true;
    int iExtracted = 0;
    std::string szDirectory;       // where the opened package's files are (emptied again after a failure)
    std::string szTranscriptPath;  // the .txt or .ptf member: the loaded transcript path
    std::string szVideoPath;       // the .vid member, empty when there is none
    std::string szImportedPath;    // what was imported: the stored DOM by preference
};

// The open thread's body: unpacks the package, imports its transcript (the stored DOM by preference) and
// restores its exhibits. Packages without an EEX member are refused unless the application allows old ones.
SExtractKapResult ExtractKap(const SExtractKapRequest& request);
