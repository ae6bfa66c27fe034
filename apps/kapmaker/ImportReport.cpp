#include "ImportReport.h"

#include "importer/CImporter.h"

#include <string>
#include <vector>

namespace {

constexpr int kTextLength = 1024;

std::string PageNumber(CImporter& importer, int page)
{
    char number[64] = "";
    int lines = 0;
    if (importer.GetPageInfo(page, &lines, number, sizeof number) != 0 || number[0] == '\0') {
        return "(unnumbered)";
    }
    return number;
}

void PrintColumns(std::FILE* out, const SImportState& state)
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

void PrintPeople(CImporter& importer, std::FILE* out)
{
    std::vector<std::string> people;
    char id[64], name[kTextLength], status[kTextLength];
    importer.BeginPeople();
    for (int kind; (kind = importer.GetNextPerson(id, sizeof id, name, sizeof name, status, sizeof status)) ==
                       FETCH_WITNESS ||
                   kind == FETCH_EXAMINER;) {
        people.push_back(std::string("  ") + (kind == FETCH_WITNESS ? "Witness   " : "Examiner  ") + id + "  " +
                         (name[0] ? name : "(no name)") + (status[0] ? std::string(", ") + status : std::string()));
    }
    std::fprintf(out, "Witnesses and examinations: %zu\n", people.size());
    for (const std::string& person : people) {
        std::fprintf(out, "%s\n", person.c_str());
    }
}

// The pages an exhibit is mentioned on, in order, each once.
std::string MentionPages(CImporter& importer, const char* exhibitId, int& mentions)
{
    std::string pages;
    std::string lastPage;
    char description[kTextLength], page[64];
    importer.BeginExhibitReferences(exhibitId);
    mentions = 0;
    while (importer.GetNextExhibitReference(description, sizeof description, page, sizeof page) ==
           FETCH_EXHIBIT_REFERENCE) {
        ++mentions;
        if (page != lastPage) {
            pages += (pages.empty() ? "" : ", ") + std::string(page);
            lastPage = page;
        }
    }
    return pages;
}

void PrintExhibits(CImporter& importer, std::FILE* out)
{
    std::vector<std::string> exhibits;
    char id[64], name[kTextLength], file[kTextLength];
    importer.BeginExhibits();
    while (importer.GetNextExhibit(id, sizeof id, name, sizeof name, file, sizeof file) == FETCH_EXHIBIT) {
        int mentions = 0;
        const std::string pages = MentionPages(importer, id, mentions);
        exhibits.push_back("  " + std::string(name) + ": " + std::to_string(mentions) +
                           (mentions == 1 ? " mention" : " mentions") + (pages.empty() ? "" : ", pages " + pages));
    }
    std::fprintf(out, "Exhibits mentioned: %zu\n", exhibits.size());
    for (const std::string& exhibit : exhibits) {
        std::fprintf(out, "%s\n", exhibit.c_str());
    }
}

}  // namespace

void PrintImportReport(CImporter& importer, std::FILE* out)
{
    const int pages = importer.GetPageCount();
    if (pages > 0) {
        std::fprintf(out, "Page numbers: %s to %s\n", PageNumber(importer, 0).c_str(),
                     PageNumber(importer, pages - 1).c_str());
    }
    PrintColumns(out, importer.State());
    std::fprintf(out, "Header lines per page: %d\nFooter lines per page: %d\n", importer.GetMaxHeaderLines(),
                 importer.GetMaxFooterLines());
    PrintPeople(importer, out);
    PrintExhibits(importer, out);
}
