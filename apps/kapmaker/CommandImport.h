#pragma once

#include "workspace/ExhibitArguments.h"
#include "workspace/PageWarnings.h"

#include <string>
#include <vector>

class CImportOptions;
class CTerminalProgress;
class CWorkspace;

// A transcript imported for a command and shown in its workspace.
struct SCommandImport {
    int iStatus = 1;                     // 0 imported, 1 failed (the reason is on stderr), 130 interrupted
    std::string szLogPath;               // the importer's HTML log of this import
    std::vector<SPageWarning> warnings;  // about the pages, each also on stderr
};

// Imports `path` with the command's import options, Ctrl-C as its cancel request, and ends the progress
// bar's line before anything else is printed. The warnings about the pages go to stderr as
// "kapmaker COMMAND: warning: 'FILE': ..."; they leave the status at 0.
SCommandImport ImportForCommand(const char* command, CWorkspace& workspace, CTerminalProgress& progress,
                                const CImportOptions& options, const std::string& path);

// Adds the exhibits to the workspace as the exhibit window does and matches every exhibit's names; the
// notices and the reason of a failure go to stderr. False when an exhibit could not be added.
bool AttachExhibits(const char* command, CWorkspace& workspace,
                    const std::vector<SExhibitArgument>& exhibits);

// Whether the path names a package (.kap in any case) rather than a transcript.
bool IsPackagePath(const std::string& path);

// Opens a package for a command in the program's own working folder, which goes when the program ends: its
// transcript, exhibits and their mentions are then shown in the workspace. 0, 1 (the reason is on stderr)
// or 130.
int OpenPackageForCommand(const char* command, CWorkspace& workspace, CTerminalProgress& progress,
                          const std::string& path);

// The warnings as a JSON array of {"kind": ..., "text": ...}.
std::string PageWarningsJson(const std::vector<SPageWarning>& warnings);
