#pragma once

#include "importer/SImportState.h"

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <unordered_map>

class CTranscriptDom;

// The exhibits one run of a mention-finding stage records: looks a name up (newest record first) or
// creates a record for it, and in the end writes one Exhibit element per record.
class CExhibitRecords {
public:
    explicit CExhibitRecords(SImportState& state);

    // The record whose first name is name, created when there is none; the line becomes one of its
    // references.
    SImportExhibit& Mention(const std::string& name, xercesc::DOMElement* line);

    // A new record for name, whatever records exist already.
    SImportExhibit& Create(const std::string& name, xercesc::DOMElement* line);

    void WriteElements(CTranscriptDom& dom) const;

private:
    SImportState& m_state;
    std::unordered_map<std::string, std::size_t> m_newestByName;
};

// Appends <ExhibitRef ID=... Desc=...> to a line.
void AppendExhibitRef(CTranscriptDom& dom, xercesc::DOMElement* line, const SImportExhibit& exhibit,
                      const std::string& description);

// Appends a Witness or Examiner element with the next identifier of the shared person sequence.
xercesc::DOMElement* AppendPerson(CTranscriptDom& dom, SImportState& state, xercesc::DOMElement* line,
                                  bool witness);
