#pragma once

#include "importer/ReaderFixture.h"
#include "importer/stages/StageSupport.h"
#include "importer/stages/Stages.h"

#include <initializer_list>

// A skeleton DOM filled with inline transcript lines, for running one stage at a time.
class StageFixture : public ReaderFixture {
protected:
    void AddLines(const std::vector<std::string>& lines)
    {
        for (const std::string& text : lines) {
            m_dom.Append(m_dom.Speech(), m_dom.CreateLine(text));
        }
    }

    void AddPageBreak() { m_dom.Append(m_dom.Speech(), m_dom.CreateElement(DOMNAME::PageBreak)); }

    // Pages of numbered lines ("%2d  text"), each page closed by a page break.
    void AddNumberedPages(int pages, int linesPerPage, const std::vector<std::string>& header = {},
                          const std::vector<std::string>& footer = {})
    {
        for (int page = 1; page <= pages; ++page) {
            AddLines(header);
            for (int line = 1; line <= linesPerPage; ++line) {
                char text[64];
                std::snprintf(text, sizeof text, "%2d  Q. Line %d of page %d.", line, line, page);
                AddLines({text});
            }
            AddLines(footer);
            AddPageBreak();
        }
    }

    // Every Line and pbreak below the root in document order: a page break as "P" or "P=<Number>" followed by
    // "F:text" and "H:text" for its footers and headers; a line as "<Number>:text", or just its text.
    std::vector<std::string> Items()
    {
        std::vector<std::string> items;
        for (xercesc::DOMElement* e : CollectElements(m_dom.Root(), EDomFilter::LinesAndBreaks)) {
            if (IsPageBreak(e)) {
                bool numbered = CTranscriptDom::HasAttribute(e, DOMNAME::Number);
                items.push_back(numbered ? "P=" + Attribute(e, DOMNAME::Number) : std::string("P"));
                for (auto* part = e->getFirstElementChild(); part; part = part->getNextElementSibling()) {
                    items.push_back((IsElementNamed(part, DOMNAME::Footer) ? "F:" : "H:") +
                                    m_dom.GetText(part));
                }
                continue;
            }
            bool numbered = CTranscriptDom::HasAttribute(e, DOMNAME::Number);
            items.push_back((numbered ? Attribute(e, DOMNAME::Number) + ":" : std::string()) +
                            m_dom.GetText(e));
        }
        return items;
    }

    std::vector<xercesc::DOMElement*> Elements(EDomFilter filter)
    {
        return CollectElements(m_dom.Root(), filter);
    }

    bool LogHas(const std::string& text) { return Log().find(text) != std::string::npos; }

    void RunLineNumberStages()
    {
        ProfileLineNumbers(m_dom, m_state, m_log);
        ProcessLineNumbers(m_dom, m_state, m_log);
    }
};
