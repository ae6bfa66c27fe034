// The exhibit index readers over arbitrary bytes: the plain EXH scanner, the EEX path (Base64, the
// cipher, the scanner) and the comments scanner.
#include "package/CCommentsFile.h"
#include "package/CUtils.h"
#include "package/ExhibitIndexText.h"
#include "package/PackageNames.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& input : {text, CUtils::DecodeString(text, ENCODING_BASE64, KEY_EEX)}) {
        SExhIndex index = ParseExhibitIndex(input);
        for (const SExhDocument& document : index.documents) {
            if (document.names.empty() || ReducePackageName(document.szPackageName) != document.szPackageName)
                std::abort();
        }
    }
    ScanCommentsElements(text);
    CUtils::DecodeBase32(text);
    CUtils::DecodeHex(text);
    return 0;
}
