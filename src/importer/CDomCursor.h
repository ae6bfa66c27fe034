#pragma once

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <vector>

// What a document-order cursor stops at.
enum class EDomFilter {
    Lines,                 // Line
    LinesAndBreaks,        // Line, pbreak
    PageBreaks,            // pbreak
    PageText,              // Line, header, footer, pbreak
    NonBlankLines,         // Line without Empty
    Annotations,           // Anno, Quickmark
    People,                // Witness, Examiner
    NoteText,              // BR elements and text nodes
    Videos,                // video
    Issues,                // Issue
    Exhibits,              // Exhibit
    ExhibitRefsOf,         // ExhibitRef whose ID is the parameter
    ExhibitRefsAndBreaks,  // ExhibitRef, pbreak
    ByName,                // elements named by the parameter
};

// Walks the nodes below a root in document order, stopping at those the filter accepts. Next and Previous
// make the node found current and return it; at the end they return null and leave the cursor where it is.
// The cursor holds only its current node, so the document may change between steps.
class CDomCursor {
public:
    CDomCursor(xercesc::DOMNode* root, EDomFilter filter, std::u16string parameter = {});
    ~CDomCursor();
    CDomCursor(const CDomCursor&) = delete;
    CDomCursor& operator=(const CDomCursor&) = delete;

    xercesc::DOMNode* Next();
    xercesc::DOMNode* Previous();
    xercesc::DOMNode* Current() const;
    void SetCurrent(xercesc::DOMNode* node);

    // Next and Previous for cursors whose filter accepts elements only.
    xercesc::DOMElement* NextElement() { return static_cast<xercesc::DOMElement*>(Next()); }
    xercesc::DOMElement* PreviousElement() { return static_cast<xercesc::DOMElement*>(Previous()); }

private:
    bool Accepts(const xercesc::DOMNode* node) const;
    xercesc::DOMNode* FollowingInOrder(xercesc::DOMNode* node);

    xercesc::DOMNode* m_pRoot;
    xercesc::DOMNode* m_pCurrent;
    EDomFilter m_filter;
    std::u16string m_szParameter;
    std::vector<xercesc::DOMNode*> m_parents;  // parents met on the way down during one step
};

// The filter's decision for one node, as a free function tests can call.
xercesc::DOMNodeFilter::FilterAction FilterNode(EDomFilter filter, const std::u16string& parameter,
                                                const xercesc::DOMNode* node);
