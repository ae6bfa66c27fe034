#pragma once

#include "importer/CSingleByteCodePage.h"
#include "importer/TextEncoding.h"

#include <string_view>

// Turns the bytes of a text transcript into its characters, block by block: a character cut at the end
// of a block is finished by the next. A byte-order mark at the start is dropped, and a malformed sequence
// becomes U+FFFD.
class CTextDecoder {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    CTextDecoder(ETextEncoding encoding, const CSingleByteCodePage& codePage)
        : m_eEncoding(encoding), m_codePage(codePage)
    {
    }

    // Calls put(char32_t) for every character the bytes finish.
    template <class TPut>
    void Decode(std::string_view bytes, TPut&& put)
    {
        for (char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            switch (m_eEncoding) {
                case ENCODING_UTF8:
                    Utf8Byte(byte, put);
                    break;
                case ENCODING_UTF16LE:
                case ENCODING_UTF16BE:
                    Utf16Byte(byte, put);
                    break;
                default:
                    put(m_codePage.Decode(byte));
                    break;
            }
        }
    }

    // The end of the input: a character left unfinished becomes U+FFFD.
    template <class TPut>
    void Finish(TPut&& put)
    {
        if (m_iPendingBytes > 0 || m_iHalf >= 0 || m_iHighSurrogate != 0) {
            put(kReplacement);
        }
        m_iPendingBytes = 0;
        m_iHalf = -1;
        m_iHighSurrogate = 0;
    }

private:
    template <class TPut>
    void Deliver(char32_t character, TPut&& put)
    {
        const bool first = m_bFirst;
        m_bFirst = false;
        if (!(first && character == 0xFEFF)) {
            put(character);
        }
    }

    template <class TPut>
    void Utf8Byte(unsigned char byte, TPut&& put)
    {
        if (m_iPendingBytes > 0 && (byte & 0xC0) == 0x80) {
            m_cCharacter = (m_cCharacter << 6) | (byte & 0x3F);
            if (--m_iPendingBytes == 0) {
                const bool overLong = m_cCharacter < m_cMinimum;
                const bool surrogate = m_cCharacter >= 0xD800 && m_cCharacter < 0xE000;
                Deliver(overLong || surrogate || m_cCharacter > 0x10FFFF ? kReplacement : m_cCharacter, put);
            }
            return;
        }
        if (m_iPendingBytes > 0) {
            m_iPendingBytes = 0;
            Deliver(kReplacement, put);
        }
        if (byte < 0x80) {
            Deliver(byte, put);
        } else if ((byte & 0xE0) == 0xC0) {
            Start(byte & 0x1F, 1, 0x80);
        } else if ((byte & 0xF0) == 0xE0) {
            Start(byte & 0x0F, 2, 0x800);
        } else if ((byte & 0xF8) == 0xF0) {
            Start(byte & 0x07, 3, 0x10000);
        } else {
            Deliver(kReplacement, put);
        }
    }

    void Start(char32_t bits, int following, char32_t minimum)
    {
        m_cCharacter = bits;
        m_iPendingBytes = following;
        m_cMinimum = minimum;
    }

    template <class TPut>
    void Utf16Byte(unsigned char byte, TPut&& put)
    {
        if (m_iHalf < 0) {
            m_iHalf = byte;
            return;
        }
        const char16_t unit = m_eEncoding == ENCODING_UTF16LE ? static_cast<char16_t>(m_iHalf | (byte << 8))
                                                              : static_cast<char16_t>((m_iHalf << 8) | byte);
        m_iHalf = -1;
        if (m_iHighSurrogate != 0) {
            const char16_t high = m_iHighSurrogate;
            m_iHighSurrogate = 0;
            if (unit >= 0xDC00 && unit < 0xE000) {
                Deliver(0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (unit - 0xDC00), put);
                return;
            }
            Deliver(kReplacement, put);
        }
        if (unit >= 0xD800 && unit < 0xDC00) {
            m_iHighSurrogate = unit;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            Deliver(kReplacement, put);
        } else {
            Deliver(unit, put);
        }
    }

    const ETextEncoding m_eEncoding;
    const CSingleByteCodePage& m_codePage;
    bool m_bFirst = true;
    // UTF-8: the character so far, the continuation bytes it still needs, its smallest valid value
    char32_t m_cCharacter = 0;
    int m_iPendingBytes = 0;
    char32_t m_cMinimum = 0;
    // UTF-16: the first byte of a unit, and a high surrogate waiting for its low half
    int m_iHalf = -1;
    char16_t m_iHighSurrogate = 0;
};
