/*
 * Hands dom.Speech() to a CTrnReader made for this one call and returns its result.
 */
#include "importer/CTranscriptDom.h"
#include "importer/readers/CTrnReader.h"
#include "importer/readers/Readers.h"

int ReadTrn(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    return CTrnReader(dom, state, log).Read(dom.Speech());
}
