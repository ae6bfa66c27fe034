#include "importer/stages/StageSupport.h"

#include "importer/CTranscriptDom.h"
#include "importer/DomNames.h"

#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

std::vector<DOMElement*> CollectElements(DOMNode* root, EDomFilter filter)
{
    // The same nodes, in the same order, as a CDomCursor with this filter stops at; walked directly, since
    // the library's tree walker costs several times more per node.
    std::vector<DOMElement*> elements;
    if (!root) {
        return elements;
    }
    const std::u16string noParameter;
    DOMNode* node = root->getFirstChild();
    while (node) {
        if (node->getNodeType() == DOMNode::ELEMENT_NODE &&
            FilterNode(filter, noParameter, node) == DOMNodeFilter::FILTER_ACCEPT) {
            elements.push_back(static_cast<DOMElement*>(node));
        }
        if (DOMNode* child = node->getFirstChild()) {
            node = child;
            continue;
        }
        while (node != root && !node->getNextSibling()) {
            node = node->getParentNode();
        }
        node = node == root ? nullptr : node->getNextSibling();
    }
    return elements;
}

bool IsElementNamed(const DOMNode* node, const XMLCh* name)
{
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
