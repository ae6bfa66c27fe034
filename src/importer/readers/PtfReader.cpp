/*
 * Reads PTF transcripts into Speech through CPtfReader; PCF files take the same path after a
 * warning in the log.
 */
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/readers/CPtfReader.h"
#include "importer/readers/Readers.h"

int ReadPtf(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    return CPtfReader(dom, state, log).Read(dom.Speech());
}

int ReadPcf(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    log.Paragraph("Import of PCF files not fully supported yet... only first transcript will be imported");
    return ReadPtf(dom, state, log);
}
