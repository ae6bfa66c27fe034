#pragma once

#include "exhibits/CExhibitHit.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CTranscriptLineToSegmentMap;
class ISegmentPane;

// Steps from column `from` over `count` characters that are not white space, passing the white space before
// each; returns the column after the last one and leaves in `count` what the text could not supply.
std::size_t StepOverNonSpace(const std::string& text, std::size_t from, int& count);

// Turns one hit into hyperlink segments on the pane's lines: the mention starts `off` non-space characters
// into the hit's line and runs for `len` non-space characters, continuing on the following lines when it
// wraps. Each line that receives a segment is redrawn.
void SegmentsFromHit(const CExhibitHit& hit, std::int32_t exhibit, ISegmentPane& pane,
                     CTranscriptLineToSegmentMap& map);
