/*
 * Converts between the program's narrow strings and Qt strings: text is decoded as UTF-8 when
 * valid and byte by byte otherwise, and chosen paths are encoded in the file system's own bytes.
 */
#include "control/ui/QtText.h"

#include <QByteArray>
#include <QFile>

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kHighControls[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString FromProgramText(const std::string& text)
{
    QByteArray bytes = QByteArray::fromStdString(text);
    if (bytes.isValidUtf8()) {
        return QString::fromUtf8(bytes);
    }
    QString decoded;
    decoded.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Each byte becomes one character: 0x80 to 0x9F through the table, every other byte as the
        // code point of the same value, so 0x41 gives 'A'.
        decoded.append(byte >= 0x80 && byte < 0xA0 ? QChar(kHighControls[byte - 0x80]) : QChar(byte));
    }
    return decoded;
}

std::string ToProgramPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}
