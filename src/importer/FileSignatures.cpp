/*
 * Recognises files that are not transcripts from their first bytes. KnownNonTranscriptKind walks a
 * table of signatures, each at a fixed offset, and returns the description of the first row that
 * matches. Rows that text could also begin with count only when LooksLikeBinaryData agrees, and
 * rows at offset 8 also need "RIFF" at the start.
 */
#include "importer/FileSignatures.h"

#include <algorithm>

namespace {

// LooksLikePdf cuts a longer head to this many bytes before searching it.
constexpr std::size_t kPdfHeaderWindow = 1024;

struct SSignature {
    std::size_t iOffset;
    std::string_view bytes;
    const char* szKind;
    bool bOnlyInBinaryData = false;  // a short signature that text could begin with as well
};

using namespace std::string_view_literals;

// Rows are tried in this order and the first match wins; rows that share a description cover
// variant signatures of one kind.
const SSignature kSignatures[] = {
    {0,
     "\x7F"
     "ELF"sv,
     "a program (ELF executable)"},
    {0, "MZ"sv, "a program (Windows executable)", true},
    {0, "\xCF\xFA\xED\xFE"sv, "a program (Mach-O executable)"},
    {0, "\xCE\xFA\xED\xFE"sv, "a program (Mach-O executable)"},
    {0, "\xCA\xFE\xBA\xBE"sv, "a program (Mach-O or Java class file)"},
    {0, "#!/"sv, "a script"},
    {0, "\x89PNG\r\n\x1A\n"sv, "a PNG image"},
    {0, "\xFF\xD8\xFF"sv, "a JPEG image"},
    {0, "GIF87a"sv, "a GIF image"},
    {0, "GIF89a"sv, "a GIF image"},
    {0, "II*\0"sv, "a TIFF image"},
    {0, "MM\0*"sv, "a TIFF image"},
    {8, "WEBP"sv, "a WebP image"},
    {0, "\x1F\x8B"sv, "a gzip archive"},
    {0, "BZh"sv, "a bzip2 archive", true},
    {0,
     "\xFD"
     "7zXZ\0"sv,
     "an xz archive"},
    {0, "7z\xBC\xAF\x27\x1C"sv, "a 7-Zip archive"},
    {0, "Rar!\x1A\x07"sv, "a RAR archive"},
    {0, "\x28\xB5\x2F\xFD"sv, "a Zstandard archive"},
    {257, "ustar"sv, "a tar archive"},
    {0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv,
     "an older Microsoft Office file (a Word 97-2003 document needs the extension .doc)"},
    {0, "{\\rtf"sv, "an RTF document (save it as .docx, PDF or plain text)"},
    {0, "%!PS"sv, "a PostScript file"},
    {0, "SQLite format 3\0"sv, "an SQLite database"},
    {4, "Standard Jet DB"sv, "an Access database (a Sanction database needs the extension .mdb)"},
    {4, "Standard ACE DB"sv, "an Access database (a Sanction database needs the extension .mdb)"},
    {0, "ID3"sv, "an MP3 sound file", true},
    {8, "WAVE"sv, "a WAVE sound file"},
    {8, "AVI "sv, "an AVI video"},
    {4, "ftyp"sv, "an MP4 or QuickTime video", true},
    {0, "\x1A\x45\xDF\xA3"sv, "a Matroska or WebM video"},
    {0, "OggS"sv, "an Ogg sound or video file"},
    {0, "fLaC"sv, "a FLAC sound file"},
    {0, "\0\0\x01\xBA"sv, "an MPEG video"},
    {0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv, "a Windows Media file"},
};

bool IsControlCharacter(unsigned char c)
{
    // Bytes below 32 count as controls except tab, line feed, carriage return, form feed, vertical
    // tab, backspace and the two codes listed by number; bytes from 32 up never count.
    return c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A &&
           c != 0x1B && c != '\b';
}

}  // namespace

const char* KnownNonTranscriptKind(std::string_view head)
{
    for (const SSignature& signature : kSignatures) {
        // The length check comes first, so a head too short to reach past the signature never
        // matches instead of reading past its end.
        if (head.size() >= signature.iOffset + signature.bytes.size() &&
            head.substr(signature.iOffset, signature.bytes.size()) == signature.bytes) {
            // Every row at offset 8 also needs "RIFF" as the first four bytes; without it the
            // match is dropped and the scan goes on to later rows.
            const bool riffMissing = signature.iOffset == 8 && head.substr(0, 4) != "RIFF";
            if (!riffMissing && (!signature.bOnlyInBinaryData || LooksLikeBinaryData(head))) {
                return signature.szKind;
            }
        }
    }
    return nullptr;
}

bool LooksLikePdf(std::string_view head)
{
    return head.substr(0, kPdfHeaderWindow).find("%PDF-") != std::string_view::npos;
}

bool LooksLikeZip(std::string_view head)
{
    return head.substr(0, 4) == "PK\x03\x04" || head.substr(0, 4) == "PK\x05\x06";
}

bool LooksLikeBinaryData(std::string_view head)
{
    if (head.find('\0') != std::string_view::npos) {
        return true;
    }
    const auto controls = std::count_if(
        head.begin(), head.end(), [](char c) { return IsControlCharacter(static_cast<unsigned char>(c)); });
    // More than one byte in ten: a 100-byte head with 11 controls is binary, one with 10 is not,
    // and an empty head never is.
    return static_cast<std::size_t>(controls) * 10 > head.size();
}
