/*
 * Converts between the program's Windows-1252 narrow text and UTF-16. Text whose bytes all lie
 * where Windows-1252 matches Latin-1 is widened byte by byte without a table; other text goes
 * through a Xerces windows-1252 transcoder in blocks, and any failure of that transcoder, or its
 * absence, falls back to widening by value. Narrowing copies Latin-1-compatible units directly and
 * passes the rest to ToWindows1252.
 */
#include "importer/CTextTranscoder.h"

#include "importer/Windows1252Text.h"

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>

#include <vector>

using namespace xercesc;

namespace {

// Both the transcoder's block size and the most bytes handed to one transcodeFrom call.
constexpr XMLSize_t kBlockSize = 4096;

std::u16string ToWideByValue(std::string_view narrow)
{
    std::u16string wide(narrow.size(), u'\0');
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        // The cast through unsigned char keeps bytes from 0x80 upward from sign-extending, e.g.
        // 0xE9 becomes U+00E9.
        wide[i] = static_cast<unsigned char>(narrow[i]);
    }
    return wide;
}

// Windows-1252 agrees with Latin-1 outside 0x80..0x9F, so text without those codes needs no table.
bool SameAsLatin1(unsigned value)
{
    return value < 0x80 || (value >= 0xA0 && value <= 0xFF);
}

bool AllSameAsLatin1(std::string_view narrow)
{
    for (char c : narrow) {
        if (!SameAsLatin1(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

bool AllSameAsLatin1(std::u16string_view wide)
{
    for (char16_t c : wide) {
        if (!SameAsLatin1(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

CTextTranscoder::CTextTranscoder()
{
    XMLTransService::Codes code = XMLTransService::Ok;
    try {
        // An exception or a non-Ok code leaves the transcoder null, so ToWide then always widens
        // by value.
        m_pTranscoder.reset(
            XMLPlatformUtils::fgTransService->makeNewTranscoderFor("windows-1252", code, kBlockSize));
    } catch (const XMLException&) {
        m_pTranscoder.reset();
    }
    if (code != XMLTransService::Ok) {
        m_pTranscoder.reset();
    }
}

CTextTranscoder::~CTextTranscoder() = default;

std::u16string CTextTranscoder::ToWide(std::string_view narrow) const
{
    if (!m_pTranscoder || AllSameAsLatin1(narrow)) {
        return ToWideByValue(narrow);
    }
    // One byte gives one UTF-16 unit in this code page, so output is sized to the input and each
    // block writes at the offset it reads from.
    std::u16string wide(narrow.size(), u'\0');
    std::vector<unsigned char> sizes(kBlockSize);
    const auto* bytes = reinterpret_cast<const XMLByte*>(narrow.data());
    try {
        std::size_t done = 0;
        while (done < narrow.size()) {
            XMLSize_t eaten = 0;
            XMLSize_t count = std::min<XMLSize_t>(narrow.size() - done, kBlockSize);
            XMLSize_t made = m_pTranscoder->transcodeFrom(bytes + done, count, wide.data() + done, count,
                                                          eaten, sizes.data());
            // No progress, or a count of units that differs from bytes consumed, breaks the
            // one-to-one offsets, so the whole text is redone by value.
            if (eaten == 0 || made != eaten) {
                return ToWideByValue(narrow);
            }
            done += eaten;
        }
    } catch (const XMLException&) {
        return ToWideByValue(narrow);
    }
    return wide;
}

std::string CTextTranscoder::ToNarrow(std::u16string_view wide) const
{
    if (AllSameAsLatin1(wide)) {
        // Each unit is below 0x100 here, so it is copied as one byte.
        return std::string(wide.begin(), wide.end());
    }
    return ToWindows1252(wide);
}
