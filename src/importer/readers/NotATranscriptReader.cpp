/*
 * Records and logs that the input is not a transcript, with the reason held in the state, and
 * returns that code; the document is left untouched.
 */
#include "importer/CImportLog.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

int ReadNotATranscript(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    state.SetResult(RESULT_NOT_A_TRANSCRIPT, "'%s%s' is not a transcript: %s", state.szFileName.c_str(),
                    state.szExtension.c_str(), state.szNotATranscript.c_str());
    log.Paragraph(state.szErrorText);
    return RESULT_NOT_A_TRANSCRIPT;
}
