/*
 * Keeps the import state's exhibit list for one run: the constructor empties it, Mention and
 * Create add records or references, with m_newestByName mapping each name to the index of its
 * latest record, and WriteElements turns every record into an Exhibit element under the DOM's
 * exhibits shortcut. Two helpers append ExhibitRef and person elements to a line.
 */
#include "importer/stages/ExhibitRecords.h"

#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"

using xercesc::DOMElement;

CExhibitRecords::CExhibitRecords(SImportState& state) : m_state(state)
{
    // Records from an earlier run never mix with this run's, and the empty name map matches the
    // empty list.
    m_state.exhibits.clear();
}

SImportExhibit& CExhibitRecords::Mention(const std::string& name, DOMElement* line)
{
    // Only the newest record for a name is found, because Create overwrites the map entry.
    auto found = m_newestByName.find(name);
    if (found == m_newestByName.end()) {
        return Create(name, line);
    }
    // Looked up by index rather than a stored reference, since push_back in Create may move the
    // vector's elements.
    SImportExhibit& exhibit = m_state.exhibits[found->second];
    exhibit.references.push_back(line);
    return exhibit;
}

SImportExhibit& CExhibitRecords::Create(const std::string& name, DOMElement* line)
{
    m_state.exhibits.push_back(SImportExhibit{NextExhibitId(), {name}, "", {line}});
    // A second Create for the same name sends later Mentions to this record; the older one stays
    // in the list.
    m_newestByName[name] = m_state.exhibits.size() - 1;
    return m_state.exhibits.back();
}

void CExhibitRecords::WriteElements(CTranscriptDom& dom) const
{
    DOMElement* exhibits = dom.Shortcuts().pExhibits;
    // Records are written in creation order, each with one Name child per name it holds.
    for (const SImportExhibit& record : m_state.exhibits) {
        DOMElement* exhibit = dom.CreateElement(DOMNAME::Exhibit);
        dom.SetAttribute(exhibit, DOMNAME::RefID, record.szId);
        dom.SetAttribute(exhibit, DOMNAME::Filename, record.szFilename);
        for (const std::string& name : record.names) {
            dom.Append(exhibit, dom.CreateTextElement(DOMNAME::Name, name));
        }
        dom.Append(exhibits, exhibit);
    }
}

void AppendExhibitRef(CTranscriptDom& dom, DOMElement* line, const SImportExhibit& exhibit,
                      const std::string& description)
{
    DOMElement* reference = dom.CreateElement(DOMNAME::ExhibitRef);
    dom.SetAttribute(reference, DOMNAME::ID, exhibit.szId);
    dom.SetAttribute(reference, DOMNAME::Desc, description);
    dom.Append(line, reference);
}

DOMElement* AppendPerson(CTranscriptDom& dom, SImportState& state, DOMElement* line, bool witness)
{
    DOMElement* person = dom.CreateElement(witness ? DOMNAME::Witness : DOMNAME::Examiner);
    // The counter is shared by witnesses and examiners: with it at 3, a witness gets Wit3 and the
    // next examiner Exa4.
    dom.SetAttribute(person, DOMNAME::ID,
                     (witness ? "Wit" : "Exa") + std::to_string(state.iNextPersonNumber++));
    dom.Append(line, person);
    return person;
}
