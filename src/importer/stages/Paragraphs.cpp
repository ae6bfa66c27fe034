#include "importer/SImportState.h"
#include "importer/stages/Stages.h"

// Stub until this stage is written.
int GroupParagraphs(CTranscriptDom&, SImportState& state, CImportLog&)
{
    return state.iLineCount;
}
