/*
 * Maps Windows-1252 bytes to UTF-16 and shows each C0 control character and DEL as a space.
 */
#include "transcript/ui/Cp1252Text.h"

#include "formats/TextConversion.h"

QString Cp1252ToDisplay(std::string_view bytes)
{
    std::u16string wide = Cp1252ToUtf16(bytes);
    for (char16_t& c : wide) {
        if (c < 0x20 || c == 0x7F) {
            c = u' ';
        }
    }
    return QString::fromStdU16String(wide);
}
