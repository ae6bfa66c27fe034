#pragma once

#include <xercesc/util/TransService.hpp>

#include <memory>
#include <string>
#include <string_view>

// Converts between the program's 8-bit Windows-1252 text and the DOM's 16-bit text, one character for
// one character. Never throws: should the library's transcoder fail, bytes map to the code points of the
// same value and characters without an 8-bit form become "?".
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
