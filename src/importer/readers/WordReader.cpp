#include "importer/readers/Readers.h"

// Stub until the Word document reader is written.
int ReadWord(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}
