#pragma once

#include <string>

class CWorkspace;

// The files that kapmaker import writes besides its report (empty: not asked for).
struct SImportOutputs {
    std::string szDom, szLog, szBodyText, szPtf, szVid, szWords;
};

// The first output that names the transcript being imported, or empty: such an output is refused before
// any work, since writing it would destroy the input.
std::string OutputThatIsTheInput(const SImportOutputs& outputs, const std::string& input);

// Writes every output asked for from the workspace's shown transcript (the log from logPath). Each is made
// in the working folder and then put in place as PlaceOutputFile does, so that a failed write is an error
// that names the file and leaves nothing behind. False at the first failure, with its reason on stderr.
bool WriteImportOutputs(CWorkspace& workspace, const SImportOutputs& outputs, const std::string& logPath);
