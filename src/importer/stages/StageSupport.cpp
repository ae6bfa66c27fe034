/*
 * Helpers that stages share for listing the elements a cursor visits and for testing element
 * names. CollectElements keeps only element nodes, and LineTexts returns texts at the same indices
 * as the elements it is given, so the two vectors can be read side by side.
 */
#include "importer/stages/StageSupport.h"

#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"

#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

std::vector<DOMElement*> CollectElements(DOMNode* root, EDomFilter filter)
{
    std::vector<DOMElement*> elements;
    CDomCursor cursor(root, filter);
    while (DOMNode* node = cursor.Next()) {
        if (node->getNodeType() == DOMNode::ELEMENT_NODE) {
            elements.push_back(static_cast<DOMElement*>(node));
        }
    }
    return elements;
}

bool IsElementNamed(const DOMNode* node, const XMLCh* name)
{
    // A null node or a non-element never matches.
    return node && node->getNodeType() == DOMNode::ELEMENT_NODE &&
           XMLString::equals(node->getNodeName(), name);
}

bool IsLine(const DOMNode* node)
{
    return IsElementNamed(node, DOMNAME::Line);
}

bool IsPageBreak(const DOMNode* node)
{
    return IsElementNamed(node, DOMNAME::PageBreak);
}

std::vector<std::string> LineTexts(const CTranscriptDom& dom, const std::vector<DOMElement*>& lines)
{
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const DOMElement* line : lines) {
        texts.push_back(dom.GetText(line));
    }
    return texts;
}
