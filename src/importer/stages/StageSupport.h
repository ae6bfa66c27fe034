#pragma once

#include "importer/CDomCursor.h"

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <vector>

class CTranscriptDom;

// The elements below root that a cursor with this filter stops at, in document order. Stages take such a
// list once and work on it, so that no stage walks the document more than a fixed number of times.
std::vector<xercesc::DOMElement*> CollectElements(xercesc::DOMNode* root, EDomFilter filter);

bool IsElementNamed(const xercesc::DOMNode* node, const XMLCh* name);
bool IsLine(const xercesc::DOMNode* node);
bool IsPageBreak(const xercesc::DOMNode* node);

// The Line elements and, separately, their texts.
std::vector<std::string> LineTexts(const CTranscriptDom& dom, const std::vector<xercesc::DOMElement*>& lines);
