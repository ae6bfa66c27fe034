/*
 * Decides by node kind and name whether a DOM node matches a filter, and walks a subtree in
 * document order stopping only at matching nodes. The free Accepts holds each filter's test and
 * serves both FilterNode and the cursor. Next goes down through first children and climbs through
 * FollowingInOrder, which uses the parents stack that Next fills; Previous goes the reverse way
 * through previous siblings, last children and parents.
 */
#include "importer/CDomCursor.h"

#include "importer/DomNames.h"

#include <xercesc/util/XMLString.hpp>

using namespace xercesc;

namespace {

// getNodeName gives the qualified name, so a prefixed name does not match its bare form.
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

// Text nodes match only NoteText, and every other node that is not an element matches nothing. The
// parameter is used only by ExhibitRefsOf, against the ID attribute, and by ByName.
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
            // Any Empty attribute, whatever its value, makes the line blank.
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
        case EDomFilter::ExhibitRefsAndBreaks:
            return NameIsOneOf(node, {ExhibitRef, PageBreak});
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

namespace {

// Entity references are walked over, not into, as the library's own tree walker does.
DOMNode* FirstChildToWalk(const DOMNode* node)
{
    return node->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE ? nullptr : node->getFirstChild();
}

DOMNode* LastChildToWalk(const DOMNode* node)
{
    return node->getNodeType() == DOMNode::ENTITY_REFERENCE_NODE ? nullptr : node->getLastChild();
}

}  // namespace

// The cursor starts at the root, so the first Next looks at the root's first child.
CDomCursor::CDomCursor(DOMNode* root, EDomFilter filter, std::u16string parameter)
    : m_pRoot(root), m_pCurrent(root), m_filter(filter), m_szParameter(std::move(parameter))
{
}

CDomCursor::~CDomCursor() = default;

bool CDomCursor::Accepts(const DOMNode* node) const
{
    return ::Accepts(m_filter, m_szParameter, node);
}

// Document order: a node's children, then its following siblings, then those of its ancestors. Asking a
// node for its parent is by far the dearest step of the library (a run-time type check), so the parents met
// on the way down are remembered and only the ancestors of the starting node are asked for.
DOMNode* CDomCursor::Next()
{
    // The stack holds only the parents met in this step, so it is emptied first; ancestors above
    // the starting node are asked of the library instead.
    DOMNode* node = m_pCurrent;
    if (!node) {
        return nullptr;
    }
    m_parents.clear();
    for (;;) {
        if (DOMNode* child = FirstChildToWalk(node)) {
            m_parents.push_back(node);
            node = child;
        } else {
            node = FollowingInOrder(node);
            if (!node) {
                return nullptr;
            }
        }
        if (Accepts(node)) {
            m_pCurrent = node;
            return node;
        }
    }
}

// The next sibling of the node or of its nearest ancestor that has one, staying below the root.
DOMNode* CDomCursor::FollowingInOrder(DOMNode* node)
{
    // Climbing stops at the root, so the walk never leaves the subtree; at the root's last
    // descendant the step ends with null.
    while (node != m_pRoot) {
        if (DOMNode* sibling = node->getNextSibling()) {
            return sibling;
        }
        // An empty stack means the node is the starting node or one of its ancestors, whose parent
        // was never seen on the way down.
        if (m_parents.empty()) {
            node = node->getParentNode();
        } else {
            node = m_parents.back();
            m_parents.pop_back();
        }
        if (!node) {
            return nullptr;
        }
    }
    return nullptr;
}

// Reverse document order: the previous sibling's deepest last descendant, else the parent. The
// parent step can reach the root itself, which is then tested like any other node.
DOMNode* CDomCursor::Previous()
{
    DOMNode* node = m_pCurrent;
    while (node && node != m_pRoot) {
        if (DOMNode* sibling = node->getPreviousSibling()) {
            node = sibling;
            while (DOMNode* last = LastChildToWalk(node)) {
                node = last;
            }
        } else {
            node = node->getParentNode();
        }
        if (node && Accepts(node)) {
            m_pCurrent = node;
            return node;
        }
    }
    return nullptr;
}

DOMNode* CDomCursor::Current() const
{
    return m_pCurrent;
}

// A null node is ignored, and so is any node when the root is null, so the current node stays
// where it was.
void CDomCursor::SetCurrent(DOMNode* node)
{
    if (m_pRoot && node) {
        m_pCurrent = node;
    }
}
