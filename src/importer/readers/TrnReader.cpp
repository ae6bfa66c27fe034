#include "importer/readers/Readers.h"

// Stub until the Summation TRN reader is written.
int ReadTrn(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}
