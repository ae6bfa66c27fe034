#include "importer/readers/Readers.h"

// Stub until the Sanction database reader is written.
int ReadSanction(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}
