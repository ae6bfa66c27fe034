#pragma once

#include <string>
#include <string_view>

class CTranscriptDom;

// The namespace of the transcript format, written on the root of every saved DOM without a DTD.
inline constexpr std::string_view kTranscriptNamespace = "http://www.verbatix.com/schemas/transcript";
inline constexpr std::string_view kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Writes the DOM as a UTF-8 file with CR LF line breaks: the XML declaration, a DOCTYPE when the schema
// name names a DTD (else the namespace attributes on the root), then the document. Characters that XML
// cannot carry (controls other than tab, line feed and carriage return) are replaced by spaces first.
// Throws IMPORTER::CException 18 when the file cannot be opened and 23 when the XML library fails.
void WriteDomFile(CTranscriptDom& dom, const std::string& path, const std::string& schemaName);

// Writes the text of every Line in document order, each followed by CR LF. False when the file cannot be
// created.
bool WriteBodyTextFile(CTranscriptDom& dom, const std::string& path);

// Replaces every character XML 1.0 cannot hold in text and attribute values with a space; the count.
int ReplaceCharactersXmlCannotHold(CTranscriptDom& dom);
