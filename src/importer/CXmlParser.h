#pragma once

#include <xercesc/dom/DOMDocument.hpp>

#include <string>
#include <string_view>

class CImportLog;
struct SImportState;

// Parses XML source files for the importer: no validation, no namespaces or schemas, no external DTD or
// entity is ever fetched, and entity expansion and element nesting are limited, so that a hostile file fails
// with a parse error instead of reading local files or exhausting memory. The first warning or error abandons
// the parse.
class CXmlParser {
public:
    // How many entity references one document may expand.
    static constexpr unsigned kEntityExpansionLimit = 10000;
    // How deep elements may nest; a transcript's go about ten levels deep.
    static constexpr unsigned kMaxElementDepth = 1000;

    // The parsed document, owned by the caller (release it), or null with the state's result code (13, 14)
    // and error text set.
    static xercesc::DOMDocument* ParseFile(const std::string& path, SImportState& state, CImportLog& log);
    // The same for XML held in memory; name stands for the file in messages.
    static xercesc::DOMDocument* ParseText(std::string_view xml, const std::string& name, SImportState& state,
                                           CImportLog& log);
};
