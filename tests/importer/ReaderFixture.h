#pragma once

#include "importer/CImportLog.h"
#include "importer/CTranscriptDom.h"
#include "importer/CXercesSession.h"
#include "importer/DomNames.h"
#include "importer/SImportState.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A skeleton DOM for a source reader to fill, with the import log kept in a file.
class ReaderFixture : public ::testing::Test {
protected:
    ReaderFixture()
    {
        m_dom.NewDocument();
        m_dom.BuildSkeleton(0);
        m_log.Open(m_dir / "log.html");
    }

    std::string Log()
    {
        m_log.Close();
        return kaptest::ReadFile(m_dir / "log.html");
    }

    // The Speech element's children: "P<number>" for a page break ("P-" without one), else the line's text
    // after its time stamp, ms and fakeTime attributes when it has them ("00:00:01:000|1000|fake text").
    std::vector<std::string> Body()
    {
        std::vector<std::string> items;
        for (xercesc::DOMElement* e = m_dom.Speech()->getFirstElementChild(); e;
             e = e->getNextElementSibling()) {
            if (std::u16string_view(e->getTagName()) != DOMNAME::Line) {
                bool numbered = CTranscriptDom::HasAttribute(e, DOMNAME::Number);
                items.push_back("P" + (numbered ? Attribute(e, DOMNAME::Number) : std::string("-")));
                continue;
            }
            std::string item;
            if (CTranscriptDom::HasAttribute(e, DOMNAME::TimeStamp)) {
                item = Attribute(e, DOMNAME::TimeStamp) + "|" + Attribute(e, DOMNAME::Ms) +
                       (CTranscriptDom::HasAttribute(e, DOMNAME::FakeTime) ? "|fake " : " ");
            }
            items.push_back(item + m_dom.GetText(e));
        }
        return items;
    }

    std::string Attribute(xercesc::DOMElement* element, const XMLCh* name)
    {
        return m_dom.GetAttribute(element, name);
    }
    std::string RootAttribute(const XMLCh* name) { return Attribute(m_dom.Root(), name); }

    CXercesSession m_xerces;
    kaptest::TempDir m_dir;
    CImportLog m_log;
    CTranscriptDom m_dom{m_log};
    SImportState m_state;
};
