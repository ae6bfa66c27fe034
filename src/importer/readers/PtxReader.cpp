#include "importer/readers/Readers.h"

// Stub until the RealLegal reader is written.
int ReadPtx(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}
