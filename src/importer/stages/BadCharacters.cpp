#include "importer/SImportState.h"
#include "importer/stages/Stages.h"

// Stub until this stage is written.
int RemoveBadCharacters(CTranscriptDom&, SImportState&, CImportLog&)
{
    return 0;
}
