#pragma once

// What the fuzz targets of the importer's file readers share: the bytes go into a file of the target's
// own, and the reader runs over that file on a fresh skeleton DOM.
#include "FuzzWorkFolder.h"
#include "importer/CException.h"
#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXercesSession.h"
#include "importer/SImportState.h"

#include <cstdint>
#include <cstdio>
#include <string>

// The path of the file the target's readers are run on.
inline std::string FuzzFilePath(const char* name)
{
    return FuzzWorkFolder(name) + "/input";
}

// TReader is constructed from (dom, state, log) and has int Read(DOMElement* speech).
template <class TReader>
void FuzzReader(const std::string& path, const std::uint8_t* data, std::size_t size, int eolConvention)
{
    static CXercesSession xerces;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CImportLog log;
    CTranscriptDom dom(log);
    dom.NewDocument();
    dom.BuildSkeleton(0);
    SImportState state;
    state.szInputPath = path;
    state.iEolConvention = eolConvention;
    try {
        TReader(dom, state, log).Read(dom.Speech());
    } catch (const IMPORTER::CException&) {
        // the importer's own ways to abandon a file (line limit, notes out of order): expected outcomes
    }
}

// A reader function of the importer's (ReadDocx, ...) as a reader for FuzzReader.
template <int (*TRead)(CTranscriptDom&, SImportState&, CImportLog&)>
class CFunctionReader {
public:
    CFunctionReader(CTranscriptDom& dom, SImportState& state, CImportLog& log)
        : m_dom(dom), m_state(state), m_log(log)
    {
    }

    int Read(xercesc::DOMElement*) { return TRead(m_dom, m_state, m_log); }

private:
    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
};
