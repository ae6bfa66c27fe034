#pragma once

#include <xercesc/util/TransService.hpp>

#include <memory>
#include <string>
#include <string_view>

// Converts between the program's 8-bit Windows-1252 text and the DOM's 16-bit text, one character for
// one character. A character without a Windows-1252 form becomes the nearest one or "?". Never throws:
// should the library's transcoder fail, bytes map to the code points of the same value.
class CTextTranscoder {
public:
    CTextTranscoder();
    ~CTextTranscoder();
    CTextTranscoder(const CTextTranscoder&) = delete;
    CTextTranscoder& operator=(const CTextTranscoder&) = delete;

    std::u16string ToWide(std::string_view narrow) const;
    std::string ToNarrow(std::u16string_view wide) const;

private:
    std::unique_ptr<xercesc::XMLTranscoder> m_pTranscoder;
};
