#pragma once

#include <xercesc/dom/DOMNode.hpp>

#include <cstddef>
#include <functional>
#include <string>

// Writes a DOM subtree as UTF-8 text byte for byte as the XML library's serialiser writes it without
// pretty printing (the same escapes, attributes in the library's order, empty elements as <name/>), for
// the nodes a transcript is made of: elements, attributes with plain values, and text. It does so at a
// fraction of the cost: the library's serialiser asks each node for its implementation through a run-time
// type check, several times per node.
class CDomSerialiser {
public:
    // The text is handed to the sink in pieces of some kilobytes.
    explicit CDomSerialiser(std::function<void(const char*, std::size_t)> sink) : m_sink(std::move(sink)) {}

    // False when the subtree holds a node of another kind (comment, CDATA section, processing instruction,
    // entity reference) or a character XML cannot hold; part of it may have been written by then.
    bool Write(const xercesc::DOMNode* node);

private:
    enum class EEscapes { Text, Attribute };

    bool WriteElement(const xercesc::DOMNode* element);
    bool WriteAttributes(const xercesc::DOMNode* element);
    bool WriteEscaped(const XMLCh* text, EEscapes escapes);
    void Put(char c)
    {
        m_buffer.push_back(c);
        if (m_buffer.size() >= kFlushBytes)
            Flush();
    }
    void Put(const char* text);
    void Flush();

    static constexpr std::size_t kFlushBytes = 64 * 1024;
    std::function<void(const char*, std::size_t)> m_sink;
    std::string m_buffer;
};
