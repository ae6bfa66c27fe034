#include "control/CScratchFolder.h"
#include "formats/CWordConverter.h"
#include "importer/CImportLog.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

#include <filesystem>

int ReadWord(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.ParagraphF("Building the transcript from a Microsoft Word document (%s)", state.szInputPath.c_str());
    // The text goes into a folder of the program's own, never beside the user's document; the folder and
    // the text go when the reading ends.
    CScratchFolder folder("kapmaker-word");
    std::string textPath =
        folder.FilePath(std::filesystem::path(state.szInputPath).filename().string() + "-tmp.txt");
    log.ParagraphF("The transcript extracted from the DOC file will be put in %s", textPath.c_str());

    CWordConverter converter(&log, state.szSupportDirectory);
    if (!folder.IsMade() || !converter.Convert(state.szInputPath, textPath)) {
        state.SetResult(RESULT_WORD_FAILED, "Failed to import MS Word document");
        return RESULT_WORD_FAILED;
    }
    state.szInputPath = textPath;
    return ReadPlainText(dom, state, log);
}
