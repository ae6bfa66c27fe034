#pragma once

#include <string>
#include <vector>

class ITranscriptImporter;

// One page of an imported transcript as the page check sees it.
struct SPageFacts {
    std::string szNumber;  // the page number as printed (the label of the page break that ends the page)
    int iLines = 0;        // the page's lines, blank ones included
};

enum class EPageWarning { Jump, Backwards, Repeat, Missing, Short, Long, CutLines };

// Something about the pages that suggests the importer numbered or split them wrongly: a citation by page
// and line is only as good as the page numbers.
struct SPageWarning {
    EPageWarning eKind;
    std::string szText;  // one sentence without a final full stop, for a person to read
};

// The warnings about a sequence of pages, in one pass over them (each kind once, with its first cases):
// page numbers that jump forward, go back, repeat or are missing, and pages far shorter or longer than the
// usual length. Arabic and roman numbers run as separate sequences (front matter numbered i, ii, iii);
// other labels ("12A") are not compared. The last page may be short.
std::vector<SPageWarning> CheckPageSequence(const std::vector<SPageFacts>& pages);

// The pages of the importer's last import, checked as above, and a warning when source lines were cut at
// the maximum line length.
std::vector<SPageWarning> CheckImportedPages(ITranscriptImporter& importer);

// The pages of the importer's last import.
std::vector<SPageFacts> ImportedPages(ITranscriptImporter& importer);

// A place in words, as pages and lines are named when they carry no number: "1st", "2nd", "3rd", "11th".
std::string Ordinal(std::size_t number);

// "warning" names of the kinds, for reports that machines read: "jump", "backwards", ...
const char* PageWarningKindName(EPageWarning kind);
