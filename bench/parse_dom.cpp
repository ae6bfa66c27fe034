// Parses a DOM file with the importer's own XML parser and releases it, nothing more: the least the XML
// library needs to hold a document of that size, which the import benchmark sets beside the import that
// wrote it.
#include "importer/CImportLog.h"
#include "importer/CXercesSession.h"
#include "importer/CXmlParser.h"
#include "importer/SImportState.h"

#include <xercesc/dom/DOMDocument.hpp>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: kap-parse-dom DOM-FILE\n");
        return 2;
    }
    CXercesSession session;
    SImportState state;
    CImportLog log;
    xercesc::DOMDocument* document = CXmlParser::ParseFile(argv[1], state, log);
    if (!document) {
        std::fprintf(stderr, "kap-parse-dom: %s: %s\n", argv[1], state.szErrorText.c_str());
        return 1;
    }
    document->release();
    return 0;
}
