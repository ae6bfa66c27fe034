#include "importer/readers/Readers.h"

// Written next; until then New South Wales files are refused.
int ReadNsw(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}
