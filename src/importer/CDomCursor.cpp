#include "importer/CDomCursor.h"

#include "importer/DomNames.h"

#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

namespace {

bool NameIs(const DOMNode* node, const XMLCh* name)
{
    return XMLString::equals(node->getNodeName(), name);
}

bool NameIsOneOf(const DOMNode* node, std::initializer_list<const XMLCh*> names)
{
    for (const XMLCh* name : names) {
        if (NameIs(node, name)) {
            return true;
        }
    }
    return false;
}

bool Accepts(EDomFilter filter, const std::u16string& parameter, const DOMNode* node)
{
    using namespace DOMNAME;
    if (node->getNodeType() == DOMNode::TEXT_NODE) {
        return filter == EDomFilter::NoteText;
    }
    if (node->getNodeType() != DOMNode::ELEMENT_NODE) {
        return false;
    }
    switch (filter) {
        case EDomFilter::Lines:
            return NameIs(node, Line);
        case EDomFilter::LinesAndBreaks:
            return NameIsOneOf(node, {Line, PageBreak});
        case EDomFilter::PageBreaks:
            return NameIs(node, PageBreak);
        case EDomFilter::PageText:
            return NameIsOneOf(node, {Line, Header, Footer, PageBreak});
        case EDomFilter::NonBlankLines:
            return NameIs(node, Line) && !static_cast<const DOMElement*>(node)->hasAttribute(Empty);
        case EDomFilter::Annotations:
            return NameIsOneOf(node, {Anno, Quickmark});
        case EDomFilter::People:
            return NameIsOneOf(node, {Witness, Examiner});
        case EDomFilter::NoteText:
            return NameIs(node, BR);
        case EDomFilter::Videos:
            return NameIs(node, Video);
        case EDomFilter::Issues:
            return NameIs(node, Issue);
        case EDomFilter::Exhibits:
            return NameIs(node, Exhibit);
        case EDomFilter::ExhibitRefsOf:
            return NameIs(node, ExhibitRef) &&
                   XMLString::equals(static_cast<const DOMElement*>(node)->getAttribute(ID),
                                     parameter.c_str());
        case EDomFilter::ByName:
            return NameIs(node, parameter.c_str());
    }
    return false;
}

}  // namespace

DOMNodeFilter::FilterAction FilterNode(EDomFilter filter, const std::u16string& parameter,
                                       const DOMNode* node)
{
    return Accepts(filter, parameter, node) ? DOMNodeFilter::FILTER_ACCEPT : DOMNodeFilter::FILTER_SKIP;
}

class CDomCursor::CFilter : public DOMNodeFilter {
public:
    CFilter(EDomFilter filter, std::u16string parameter) : m_filter(filter), m_parameter(std::move(parameter))
    {
    }

    FilterAction acceptNode(const DOMNode* node) const override
    {
        return FilterNode(m_filter, m_parameter, node);
    }

    DOMNodeFilter::ShowType WhatToShow() const
    {
        return m_filter == EDomFilter::NoteText ? (DOMNodeFilter::SHOW_ELEMENT | DOMNodeFilter::SHOW_TEXT)
                                                : DOMNodeFilter::SHOW_ELEMENT;
    }

private:
    EDomFilter m_filter;
    std::u16string m_parameter;
};

CDomCursor::CDomCursor(DOMNode* root, EDomFilter filter, std::u16string parameter)
    : m_pFilter(std::make_unique<CFilter>(filter, std::move(parameter)))
{
    if (!root) {
        return;
    }
    DOMDocument* document = root->getNodeType() == DOMNode::DOCUMENT_NODE ? static_cast<DOMDocument*>(root)
                                                                          : root->getOwnerDocument();
    m_pWalker = document->createTreeWalker(root, m_pFilter->WhatToShow(), m_pFilter.get(), false);
}

CDomCursor::~CDomCursor()
{
    if (m_pWalker) {
        m_pWalker->release();
    }
}

DOMNode* CDomCursor::Next()
{
    return m_pWalker ? m_pWalker->nextNode() : nullptr;
}

DOMNode* CDomCursor::Previous()
{
    return m_pWalker ? m_pWalker->previousNode() : nullptr;
}

DOMNode* CDomCursor::Current() const
{
    return m_pWalker ? m_pWalker->getCurrentNode() : nullptr;
}

void CDomCursor::SetCurrent(DOMNode* node)
{
    if (m_pWalker && node) {
        m_pWalker->setCurrentNode(node);
    }
}
