#pragma once

#include <string>

class CExhibitList;
class ITranscriptImporter;

// The shown transcript and the exhibits with their hits, as the command line prints them.
std::string DescribeTranscript(ITranscriptImporter& importer, const std::string& path);
std::string DescribeExhibits(CExhibitList& exhibits);

// Where a hit lies, as "page:line" with the printed page and line numbers (the ordinals when unnamed).
std::string HitLocation(const struct CExhibitHit& hit);
