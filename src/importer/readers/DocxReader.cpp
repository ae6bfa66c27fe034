/*
 * Builds the transcript from a Word document by passing the extracted text to ReadExtractedText; a
 * document the extractor cannot read is recorded and logged as damaged.
 */
#include "importer/CDocxTextExtractor.h"
#include "importer/CImportLog.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

int ReadDocx(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.ParagraphF("Building the transcript from a Word 2007 document (%s)", state.szInputPath.c_str());
    SDocxText docx = CDocxTextExtractor(&log).Extract(state.szInputPath);
    // Nothing is built from a damaged document; the extractor's detail ends the message.
    if (!docx.bRead) {
        state.SetResult(RESULT_DOCX_DAMAGED, "'%s%s' is a damaged Word document: %s",
                        state.szFileName.c_str(), state.szExtension.c_str(), docx.szDetail.c_str());
        log.Paragraph(state.szErrorText);
        return RESULT_DOCX_DAMAGED;
    }
    return ReadExtractedText(dom, state, log, docx.text);
}
