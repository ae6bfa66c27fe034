#pragma once

#include <cstdint>

// One match of one exhibit name in the transcript. A fixed-size record: the exhibit index files and the
// tree items copy it whole.
struct CExhibitHit {
    std::int32_t off = 0;    // non-space characters on the matched line before the match
    std::int32_t line = 0;   // importer line ordinal (body lines only, from 0)
    std::int32_t page = 0;   // page breaks read before the line
    std::int32_t start = 0;  // offset of the first matched character in the matcher's buffer
    std::int32_t end = 0;    // start + length of the name in bytes
    std::int32_t len = 0;    // non-space characters of the matched name
    char lineName[12] = {};  // the line's printed number
    char pageName[12] = {};  // label of the page break that closes the line's page
    char pat[256] = {};      // the matched name in lower case
};

static_assert(sizeof(CExhibitHit) == 304, "CExhibitHit is a 304-byte record");
