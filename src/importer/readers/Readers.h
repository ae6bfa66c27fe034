#pragma once

#include <string>
#include <string_view>

class CTranscriptDom;
class CImportLog;
struct SImportState;

// Every source reader has this shape. It appends to the Speech element, in transcript order, one Line per
// transcript line (the text as its first child, an empty text node for a blank line) and a pbreak where the
// source itself marks a page end; it adds 1 to state.iLineCount per Line and may set the page count, page
// length, first page number, Line Number attributes and TranscriptInformation. It returns 0, or a non-zero
// result code after state.SetResult, or throws IMPORTER::CException.
// Readers of whole XML documents (Verbatix XML, xmlLegal) run without a skeleton and replace the document
// with CTranscriptDom::AdoptDocument, then set the shortcuts themselves.
using ReaderFunction = int (*)(CTranscriptDom& dom, SImportState& state, CImportLog& log);

int ReadPlainText(CTranscriptDom& dom, SImportState& state, CImportLog& log);       // 1, 2, 9, 10, 12, others
int ReadPdf(CTranscriptDom& dom, SImportState& state, CImportLog& log);             // 15
int ReadDocx(CTranscriptDom& dom, SImportState& state, CImportLog& log);            // 16
int ReadNotATranscript(CTranscriptDom& dom, SImportState& state, CImportLog& log);  // 17
int ReadNsw(CTranscriptDom& dom, SImportState& state, CImportLog& log);             // 4
int ReadPtf(CTranscriptDom& dom, SImportState& state, CImportLog& log);             // 0
int ReadPcf(CTranscriptDom& dom, SImportState& state, CImportLog& log);             // 5
int ReadTrn(CTranscriptDom& dom, SImportState& state, CImportLog& log);             // 6
int ReadSanction(CTranscriptDom& dom, SImportState& state, CImportLog& log);        // 8
int ReadWord(CTranscriptDom& dom, SImportState& state, CImportLog& log);            // 11
int ReadPtx(CTranscriptDom& dom, SImportState& state, CImportLog& log);             // 13, 14
int ReadVerbatixXml(CTranscriptDom& dom, SImportState& state, CImportLog& log);     // 3
int ReadXmlLegal(CTranscriptDom& dom, SImportState& state, CImportLog& log);        // 7

// The plain-text reader over text taken out of a document (lines end at line feeds).
int ReadExtractedText(CTranscriptDom& dom, SImportState& state, CImportLog& log, std::u16string_view text);

// The importer's operations on XML files outside an import (ParseVerbatixXml, TransformXmlLegal).
int ParseVerbatixXmlFile(CTranscriptDom& dom, SImportState& state, CImportLog& log, const std::string& path);
int TransformXmlLegalFile(SImportState& state, CImportLog& log, const std::string& inputPath,
                          const std::string& stylesheetPath, const std::string& outputPath);

// The failure of a reader that is not built yet: "Import of <type name> transcripts is not supported yet".
int ReportNotSupported(SImportState& state, CImportLog& log);
