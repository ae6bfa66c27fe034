#pragma once

#include <string>
#include <string_view>

// The program's 8-bit text is Windows-1252; the DOM holds every character. These turn the DOM's text into
// 8-bit text one byte for each character, so that columns stay where they were.

// The next character of UTF-16 text at index (a surrogate pair read as one), moving index past it. A lone
// surrogate reads as itself.
char32_t NextCodePoint(std::u16string_view text, std::size_t& index);
void AppendCodePoint(std::u16string& text, char32_t character);

bool HasWindows1252Form(char32_t character);
// The character's Windows-1252 byte; for a character without one the nearest (the letter without its
// accent, a plain hyphen for the other dashes, a straight quote for a prime) or '?'.
char NearestWindows1252(char32_t character);
// The text in Windows-1252, one byte for each character.
std::string ToWindows1252(std::u16string_view text);
int CountWithoutWindows1252Form(std::u16string_view text);

// Replacing the DOM text before (and its 8-bit form) by the 8-bit text after keeps the characters of before
// that have no Windows-1252 form wherever after still holds before's byte for them at the same place: after
// may be a piece of before from its start or to its end, or before with some columns blanked. Returns the
// text to store.
std::u16string KeepCharactersOutsideWindows1252(std::u16string_view before, std::string_view beforeNarrow,
                                                std::string_view after, std::u16string_view afterWide);
