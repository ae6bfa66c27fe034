#include "importer/CImportLog.h"
#include "importer/SImportState.h"
#include "importer/readers/Readers.h"

// Stubs until the XML sources are written. These readers parse a whole file and hand the document to
// CTranscriptDom::AdoptDocument instead of filling the skeleton.
int ReadVerbatixXml(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}

int ReadXmlLegal(CTranscriptDom&, SImportState& state, CImportLog& log)
{
    return ReportNotSupported(state, log);
}

int ParseVerbatixXmlFile(CTranscriptDom&, SImportState& state, CImportLog& log, const std::string&)
{
    state.iType = TYPE_VERBATIX_XML;
    return ReportNotSupported(state, log);
}

int TransformXmlLegalFile(SImportState& state, CImportLog&, const std::string&, const std::string&,
                          const std::string&)
{
    state.SetResult(45, "This application was built without Xalan");
    return state.iResultCode;
}
