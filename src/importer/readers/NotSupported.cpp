/*
 * Fails an import whose source type has no reader yet: it records the result with the type's name,
 * logs that message and returns the stored result code.
 */
#include "importer/CImportLog.h"
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/SourceTypes.h"
#include "importer/readers/Readers.h"

int ReportNotSupported(SImportState& state, CImportLog& log)
{
    state.SetResult(RESULT_NOT_SUPPORTED, "Import of %s transcripts is not supported yet",
                    SourceTypeName(state.iType));
    log.Paragraph(state.szErrorText);
    return state.iResultCode;
}
