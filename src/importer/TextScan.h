#pragma once

#include <string_view>

// Reads integers from text the way sscanf reads them with a format made only of "%d" conversions (an
// optional width, as in "%4d"), blanks and literal characters: a blank in the format matches any run of
// blanks, a conversion skips blanks and reads an optional sign and at least one digit, a literal must
// match exactly. Values are held to the range of int. Returns how many values were read before the first
// mismatch; values not reached are left as they were.
int ScanInts(std::string_view text, std::string_view format, int* values, int count);

// The text without the white space (as isspace sees it) at both ends.
std::string_view TrimWhiteSpace(std::string_view text);
