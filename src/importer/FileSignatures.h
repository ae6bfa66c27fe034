#pragma once

#include <string_view>

// What the first bytes of a file show it to be, for files that are not transcripts: "a ZIP archive", "a
// program (ELF executable)", "a PNG image", ..., or null when they show no known kind of file. PDF files,
// ZIP archives and text are not named here (PDF and Word 2007 documents are transcripts).
const char* KnownNonTranscriptKind(std::string_view head);

bool LooksLikePdf(std::string_view head);  // "%PDF-" within the first 1024 bytes
bool LooksLikeZip(std::string_view head);

// Bytes that are no text in any 8-bit code page: a zero byte, or more than one control character in ten.
bool LooksLikeBinaryData(std::string_view head);
