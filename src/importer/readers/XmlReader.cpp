/*
 * Entry points for the XML sources: each builds a CXmlSourceReader over the DOM, state and log for
 * a single call and returns its result code. ParseVerbatixXmlFile records the Verbatix XML type in
 * the state before loading the given path; TransformXmlLegalFile transforms nothing and reports
 * RESULT_NO_TRANSFORMER.
 */
#include "importer/ResultCodes.h"
#include "importer/SImportState.h"
#include "importer/readers/CXmlSourceReader.h"
#include "importer/readers/Readers.h"

int ReadVerbatixXml(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    return CXmlSourceReader(dom, state, log).ReadVerbatixXml();
}

int ReadXmlLegal(CTranscriptDom& dom, SImportState& state, CImportLog& log)
{
    return CXmlSourceReader(dom, state, log).ReadXmlLegal();
}

int ParseVerbatixXmlFile(CTranscriptDom& dom, SImportState& state, CImportLog& log, const std::string& path)
{
    // The type is recorded in the shared state before loading, whatever LoadDocument returns.
    state.iType = TYPE_VERBATIX_XML;
    return CXmlSourceReader(dom, state, log).LoadDocument(path);
}

// No XSLT processor is built in, so an xmlLegal file cannot be transformed.
int TransformXmlLegalFile(SImportState& state, CImportLog&, const std::string&, const std::string&,
                          const std::string&)
{
    state.SetResult(RESULT_NO_TRANSFORMER, "This application was built without Xalan");
    return state.iResultCode;
}
