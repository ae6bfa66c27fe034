#include "importer/CImportLog.h"
#include "importer/readers/Readers.h"

// Stub until the PTF reader is written.
int ReadPtf(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}

int ReadPcf(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.Paragraph("Import of PCF files not fully supported yet... only first transcript will be imported");
    return ReadPtf(dom, state, log);
}
