/*
 * Prints a summary of an imported transcript and counts its lines. PrintImportReport queries the
 * importer in a fixed order. It prints the page-number range, the text columns, encoding and
 * over-long lines, header and footer sizes, the people, and then the exhibits with their mentions.
 * The people, exhibit and mention listings each start a Begin…/GetNext… cursor on the importer
 * before reading it. MentionsOf starts a fresh mention cursor for each exhibit, after all exhibits
 * have been collected. CountTranscriptLines counts lines either from the workspace's line map or
 * by walking the importer's lines.
 */
#include "ImportReport.h"

#include "control/ITranscriptImporter.h"
#include "workspace/CWorkspace.h"

#include <string>
#include <vector>

namespace {

// The buffer size for the names, statuses, descriptions and line texts fetched from the importer.
constexpr int kTextLength = 1024;

// `page` counts from 0; a failed GetPageInfo or an empty number gives "(unnumbered)".
std::string PageNumber(ITranscriptImporter& importer, int page)
{
    char number[64] = "";
    int lines = 0;
    if (importer.GetPageInfo(page, &lines, number, sizeof number) != 0 || number[0] == '\0') {
        return "(unnumbered)";
    }
    return number;
}

void PrintColumns(std::FILE* out, const STextColumns& state)
{
    if (state.bHasLineNumbers) {
        std::fprintf(out, "Line numbers: column %d\n", state.iLineNumberColumn);
    } else {
        std::fprintf(out, "Line numbers: none found\n");
    }
    if (state.iTimestampColumn >= 0) {
        std::fprintf(out, "Timestamps: column %d, %d characters wide\n", state.iTimestampColumn,
                     state.iTimestampWidth);
    } else {
        std::fprintf(out, "Timestamps: none found\n");
    }
}

void PrintPeople(ITranscriptImporter& importer, std::FILE* out)
{
    std::vector<std::string> people;
    char id[64], name[kTextLength], status[kTextLength];
    importer.BeginPeople();
    // Reading stops at the first result that is neither a witness nor an examiner.
    for (int kind; (kind = importer.GetNextPerson(id, sizeof id, name, sizeof name, status, sizeof status)) ==
                       FETCH_WITNESS ||
                   kind == FETCH_EXAMINER;) {
        // Builds a line such as "  Witness   W1  Jane Roe, sworn", with "(no name)" for an empty
        // name and no comma for an empty status.
        people.push_back(std::string("  ") + (kind == FETCH_WITNESS ? "Witness   " : "Examiner  ") + id +
                         "  " + (name[0] ? name : "(no name)") +
                         (status[0] ? std::string(", ") + status : std::string()));
    }
    // People are collected first so their count can be printed above the list.
    std::fprintf(out, "Witnesses and examinations: %zu\n", people.size());
    for (const std::string& person : people) {
        std::fprintf(out, "%s\n", person.c_str());
    }
}

struct SMentions {
    int iCount = 0;
    std::string szPages;  // in order, each once
};

// One exhibit's mentions with the numbers of the pages they are on (a page's number is that of the page
// break that ends it).
SMentions MentionsOf(ITranscriptImporter& importer, const char* exhibitId)
{
    SMentions mentions;
    std::string lastPage;
    char description[kTextLength], page[64];
    importer.BeginExhibitReferences(exhibitId);
    while (importer.GetNextExhibitReference(description, sizeof description, page, sizeof page) ==
           FETCH_EXHIBIT_REFERENCE) {
        ++mentions.iCount;
        // A page is added only when it differs from the previous mention's page, so mentions on
        // pages 4, 4, 7, 4 give "4, 7, 4". A mention with an empty page is counted but adds no
        // number.
        if (page[0] != '\0' && (mentions.iCount == 1 || lastPage != page)) {
            mentions.szPages += (mentions.szPages.empty() ? "" : ", ") + std::string(page);
        }
        lastPage = page;
    }
    return mentions;
}

void PrintExhibits(ITranscriptImporter& importer, std::FILE* out)
{
    std::vector<std::pair<std::string, std::string>> found;  // identifier, name
    char id[64], name[kTextLength], file[kTextLength];
    importer.BeginExhibits();
    // All exhibits are collected before any mentions are read, so the count line comes before the
    // per-exhibit lines.
    while (importer.GetNextExhibit(id, sizeof id, name, sizeof name, file, sizeof file) == FETCH_EXHIBIT) {
        found.emplace_back(id, name);
    }
    std::fprintf(out, "Exhibits mentioned: %zu\n", found.size());
    for (const auto& [exhibitId, exhibitName] : found) {
        const SMentions entry = MentionsOf(importer, exhibitId.c_str());
        const std::string pages = entry.szPages.empty() ? "" : ", pages " + entry.szPages;
        // Chooses "mention" for exactly one and "mentions" otherwise, including zero.
        std::fprintf(out, "  %s: %d %s%s\n", exhibitName.c_str(), entry.iCount,
                     entry.iCount == 1 ? "mention" : "mentions", pages.c_str());
    }
}

// How the source's text was read: its character set, characters the 8-bit copies cannot hold, cut lines.
void PrintTextNotes(std::FILE* out, const ITranscriptImporter& importer)
{
    const STextSource source = importer.GetTextSource();
    // A null encoding omits the line entirely.
    if (source.szEncoding) {
        std::fprintf(out, "Text encoding: %s\n", source.szEncoding);
    }
    if (source.iCharactersOutside1252 > 0) {
        std::fprintf(
            out,
            "Characters outside Windows-1252: %d (the text shown, PTF and the package have the nearest character or '?')\n",
            source.iCharactersOutside1252);
    }
    // With no over-long lines the wrapped or cut note is left out.
    const int overLong = importer.GetFormFeedCount();
    if (overLong == 0) {
        return;
    }
    std::string lines;
    // Form-feed lines are numbered from 1, and the list stops at the first non-positive result; a
    // count above 7 appends ", ..." after those listed.
    for (int k = 1; importer.GetFormFeedLine(k) > 0; ++k) {
        lines += (lines.empty() ? "" : ", ") + std::to_string(importer.GetFormFeedLine(k));
    }
    if (overLong > 7) {
        lines += ", ...";
    }
    // One less than the importer's line buffer length.
    const int longest = importer.GetLineBufferLength() - 1;
    // A form-feed line count of 0 selects the wrapped message; any other value selects the cut
    // message with its advice.
    if (importer.GetFormFeedLineCount() == 0) {
        std::fprintf(out, "Wrapped lines: %d longer than %d characters (source lines %s)\n", overLong,
                     longest, lines.c_str());
    } else {
        std::fprintf(
            out,
            "Cut lines: %d longer than %d characters (source lines %s); import with --wrap or a larger --max-line-length to keep their ends\n",
            overLong, longest, lines.c_str());
    }
}

}  // namespace

void PrintImportReport(ITranscriptImporter& importer, std::FILE* out)
{
    // With no pages the range line is left out; otherwise the first number comes from page 0 and
    // the last from page pages - 1.
    const int pages = importer.GetPageCount();
    if (pages > 0) {
        std::fprintf(out, "Page numbers: %s to %s\n", PageNumber(importer, 0).c_str(),
                     PageNumber(importer, pages - 1).c_str());
    }
    PrintColumns(out, importer.GetTextColumns());
    PrintTextNotes(out, importer);
    std::fprintf(out, "Header lines per page: %d\nFooter lines per page: %d\n", importer.GetMaxHeaderLines(),
                 importer.GetMaxFooterLines());
    PrintPeople(importer, out);
    PrintExhibits(importer, out);
}

int CountTranscriptLines(ITranscriptImporter& importer)
{
    char text[kTextLength], number[64], stamp[64];
    int lines = 0;
    importer.BeginLines();
    for (int item; (item = importer.GetNextLine(text, sizeof text, number, sizeof number, stamp,
                                                sizeof stamp)) != FETCH_NO_MORE_LINES;) {
        // Only FETCH_LINE items are counted; any other item the importer returns is skipped.
        lines += item == FETCH_LINE ? 1 : 0;
    }
    return lines;
}

int CountTranscriptLines(CWorkspace& workspace)
{
    ITranscriptImporter& importer = *workspace.Importer();
    // The workspace's line map is used only when its text exists and its blank-line mode equals
    // the importer's. Otherwise the importer's own lines are counted.
    if (workspace.GetText() != nullptr && importer.GetShowBlankLines() == workspace.GetBlankLineMode()) {
        return static_cast<int>(workspace.GetLines().ImporterToPane().size());
    }
    return CountTranscriptLines(importer);
}
