#pragma once

#include <xercesc/dom/DOMElement.hpp>

#include <map>
#include <string>

class CTranscriptDom;
class CImportLog;
struct SImportState;

// Reads a TRN export into the skeleton: the export is repaired into well-formed XML (CTrnRepair), parsed,
// and its transcript information, transcript lines and page breaks, and notes are copied into the
// importer's document. The notes become Anno elements with their issues.
class CTrnReader {
public:
    CTrnReader(CTranscriptDom& dom, SImportState& state, CImportLog& log);

    // Throws IMPORTER::CException 22 when the notes are out of transcript line order.
    int Read(xercesc::DOMElement* speech);

private:
    std::string RepairInput();
    xercesc::DOMDocument* ParseRepaired(const std::string& xml, const std::string& tempPath);
    void CopyInformation(const xercesc::DOMElement* trn);
    void ConvertNotes(const xercesc::DOMElement* trn);
    void SetNotePosition(const xercesc::DOMElement* note, int index, xercesc::DOMElement* anno);
    void CopyIssues(const xercesc::DOMElement* noteIssues, xercesc::DOMElement* anno);
    int IssueId(const std::string& text);
    void CopyTranscriptText(const xercesc::DOMElement* trn, xercesc::DOMElement* speech);

    CTranscriptDom& m_dom;
    SImportState& m_state;
    CImportLog& m_log;
    std::map<std::string, int> m_issueIds;  // issue text -> identifier, in order of first appearance
};

// A note's Range "startPage:startLine,endPage:endLine" as the Position "startPage startLine endPage endLine",
// or empty when it does not read.
std::string TrnRangeToPosition(const std::string& range);
