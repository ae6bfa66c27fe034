#pragma once

#include "importer/CTextTranscoder.h"

#include <xercesc/dom/DOM.hpp>

#include <string>
#include <string_view>

class CImportLog;

// The main elements of the transcript DOM, set when the skeleton is built or an XML source is loaded.
struct SDomShortcuts {
    xercesc::DOMElement* pRoot = nullptr;
    xercesc::DOMElement* pInformation = nullptr;
    xercesc::DOMElement* pVideos = nullptr;
    xercesc::DOMElement* pExhibits = nullptr;
    xercesc::DOMElement* pCaseInfo = nullptr;
    xercesc::DOMElement* pComment = nullptr;
    xercesc::DOMElement* pIssues = nullptr;
    xercesc::DOMElement* pAnnotations = nullptr;
};

// The transcript DOM document with the helpers every reader and stage uses: creating elements, 8-bit
// attribute and text access through the Windows-1252 transcoder, and tree edits that report DOM failures
// into the import log. Operations given a null element do nothing and return empty text or the default.
class CTranscriptDom {
public:
    explicit CTranscriptDom(CImportLog& log);
    ~CTranscriptDom();
    CTranscriptDom(const CTranscriptDom&) = delete;
    CTranscriptDom& operator=(const CTranscriptDom&) = delete;

    // Document lifecycle
    void NewDocument();  // releases the old one; a fresh root Transcript
    void AdoptDocument(
        xercesc::DOMDocument* document);  // an XML source's parsed document; root shortcut only
    void Release();
    void BuildSkeleton(int lineCount);
    bool HasDocument() const { return m_pDocument != nullptr; }
    xercesc::DOMDocument* Document() const { return m_pDocument; }
    SDomShortcuts& Shortcuts() { return m_shortcuts; }
    const SDomShortcuts& Shortcuts() const { return m_shortcuts; }
    xercesc::DOMElement* Root() const { return m_shortcuts.pRoot; }
    xercesc::DOMElement* Body() const;         // TranscriptBody
    xercesc::DOMElement* FrontMatter() const;  // TranscriptBody/FrontMatter
    xercesc::DOMElement* Proceedings() const;  // TranscriptBody/Proceedings
    xercesc::DOMElement* Speech() const;       // TranscriptBody/Proceedings/Speech
    CImportLog& Log() const { return m_log; }

    // Creating nodes
    xercesc::DOMElement* CreateElement(const XMLCh* name);
    xercesc::DOMText* CreateText(std::string_view text);
    xercesc::DOMText* CreateText(std::u16string_view text);
    xercesc::DOMElement* CreateTextElement(const XMLCh* name, std::string_view text);  // element + text child
    xercesc::DOMElement* CreateLine(std::string_view text) { return CreateTextElement(u"Line", text); }
    xercesc::DOMElement* CreateLine(std::u16string_view text);
    // A new Line with the text, appended to parent. It is attached before its text is, which spares the XML
    // library a check of every ancestor of parent.
    xercesc::DOMElement* AppendLine(xercesc::DOMNode* parent, std::u16string_view text);

    // Attributes
    void SetAttribute(xercesc::DOMElement* element, const XMLCh* name, std::string_view value);
    void SetIntAttribute(xercesc::DOMElement* element, const XMLCh* name, int value);
    void SetNumberAttribute(xercesc::DOMElement* element, const XMLCh* name, std::string_view digits);
    std::string GetAttribute(const xercesc::DOMElement* element, const XMLCh* name) const;
    int GetIntAttribute(const xercesc::DOMElement* element, const XMLCh* name, int fallback) const;
    static bool HasAttribute(const xercesc::DOMElement* element, const XMLCh* name);
    // The text node that holds an attribute's value, or null when the value is not one text node. Reading
    // and changing it costs the XML library a fraction of going through the attribute, which asks every
    // node for its implementation with a run-time type check.
    static xercesc::DOMText* ValueText(const xercesc::DOMAttr* attribute);

    // Text: an element's text is its first child when that is a text node. Setting it keeps the characters
    // without a Windows-1252 form that the new text still holds in their places.
    std::string GetText(const xercesc::DOMNode* element) const;
    void SetText(xercesc::DOMElement* element, std::string_view text);
    static xercesc::DOMText* TextChild(const xercesc::DOMNode* element);
    std::string ToNarrow(const XMLCh* wide) const;  // the whole text, however long
    std::u16string ToWide(std::string_view narrow) const { return m_transcoder.ToWide(narrow); }
    // Copies into a caller's buffer of length bytes (at most length - 1 characters, always terminated).
    void CopyOut(const std::string& value, char* buffer, int length) const;

    // Tree edits. Insert and append return null after logging a DOM failure; Remove throws
    // IMPORTER::CException 20 when the node cannot be removed.
    static xercesc::DOMElement* FirstChildElement(const xercesc::DOMNode* parent, const XMLCh* name);
    xercesc::DOMNode* Append(xercesc::DOMNode* parent, xercesc::DOMNode* child);
    xercesc::DOMNode* InsertBefore(xercesc::DOMNode* node, xercesc::DOMNode* reference);
    xercesc::DOMNode* InsertAfter(xercesc::DOMNode* node, xercesc::DOMNode* reference);
    void Remove(xercesc::DOMNode* node);

private:
    void LogDomException(const xercesc::DOMException& error) const;
    xercesc::DOMNode* InsertAt(xercesc::DOMNode* node, xercesc::DOMNode* parent, xercesc::DOMNode* before);
    static void SetWideAttribute(xercesc::DOMElement* element, const XMLCh* name,
                                 const std::u16string& value);

    CImportLog& m_log;
    CTextTranscoder m_transcoder;
    xercesc::DOMDocument* m_pDocument = nullptr;
    SDomShortcuts m_shortcuts;
};

// Digit text without its leading zeros ("007" -> "7", "000" -> "0", "" -> "").
std::string WithoutLeadingZeros(std::string_view digits);

// The integer an attribute value reads as, or fallback when it is empty or not a number.
int ParseIntOr(std::string_view text, int fallback);
