#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CImportSettings;
class CLocateVideoDlgIntf;
class CProgressDlgIntf;
class IEXEApp;
class ITranscriptImporter;
struct SImportedTranscript;

// What one import of a transcript file asks for besides the application services.
struct STranscriptImportRequest {
    STranscriptImportRequest() = default;
    explicit STranscriptImportRequest(std::string path) : szPath(std::move(path)) {}

    std::string szPath;
    // False: the stored import options are ignored and the importer keeps its own defaults
    // (kapmaker import --no-stored-options).
    bool bUseStoredOptions = true;
    // Asked, with the stored options, when "ShowThisDialogWhenImporting" is set (never for PTF or Verbatix
    // XML): the desktop program shows the import options dialog here and may change the options. Runs on
    // the importing thread. False: the user cancelled and nothing is imported.
    std::function<bool(CImportSettings&)> confirmOptions;
    // Runs last, after the line length of 130: options the caller sets on purpose, which win.
    std::function<void(ITranscriptImporter&)> overrideOptions;
    // The blank-line mode the text store and the matcher read with; unset: as the options and the type say.
    std::optional<int> blankLineMode;
    // The folder of the importer's support files; empty: the application directory.
    std::string szSupportDirectory;
};

enum class EImportOutcome {
    Imported,
    Unreadable,        // the file is missing, not a regular file, or cannot be read
    Refused,           // a RealLegal E-Transcript file
    OptionsCancelled,  // the user cancelled the options dialog
    Cancelled,         // the user cancelled the import (result 38)
    Failed,            // the importer failed
};

struct STranscriptImportResult {
    EImportOutcome eOutcome = EImportOutcome::Failed;
    int iResultCode = 0;                             // the importer's, when it ran
    std::string szMessage;                           // what the user was told; empty after success
    std::string szLogPath;                           // the importer's HTML log of this import
    std::unique_ptr<SImportedTranscript> pImported;  // only when imported
};

// Where the import body reports and whom it asks.
struct SImportContext {
    IEXEApp* pServices = nullptr;
    CProgressDlgIntf* pProgress = nullptr;
    CLocateVideoDlgIntf* pVideoLocator =
        nullptr;  // asked for a video the transcript names but that is not found
};

// The import flow's body, the same for both programs, on the calling thread: checks the file, configures a
// new importer (reset, stored code page, type, stored options unless PTF or Verbatix XML, line length 130),
// imports with progress and cancel, and builds everything the workspace shows: the text store with its line
// maps and word index, the matcher's copy of the text, the blank-line mode and the .vid beside a PTF file.
// Failures are logged and told to the user as the exhibit window tells them. Touches no workspace state.
STranscriptImportResult ImportTranscriptFile(const SImportContext& context,
                                             const STranscriptImportRequest& request);

// The video sync file beside a PTF transcript: the same name with the extension "vid" in any case
// (DEPO.PTF finds DEPO.VID), when it can be read; else empty.
std::string FindVideoSyncBeside(const std::string& transcriptPath);
