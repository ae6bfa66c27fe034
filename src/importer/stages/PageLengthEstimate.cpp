#include "importer/SImportState.h"
#include "importer/stages/Stages.h"

// Stub until this stage is written.
int EstimatePageLength(CTranscriptDom&, SImportState& state, CImportLog&)
{
    return state.options.iPageLength;
}
