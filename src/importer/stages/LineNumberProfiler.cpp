#include "importer/SImportState.h"
#include "importer/stages/Stages.h"

// Stub until this stage is written.
void ProfileLineNumbers(CTranscriptDom&, SImportState&, CImportLog&) {}
