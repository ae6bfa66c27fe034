#include "ImportReport.h"

#include "importer/CImporter.h"
#include "importer/DomNames.h"

#include <map>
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
        people.push_back(std::string("  ") + (kind == FETCH_WITNESS ? "Witness   " : "Examiner  ") + id +
                         "  " + (name[0] ? name : "(no name)") +
                         (status[0] ? std::string(", ") + status : std::string()));
    }
    std::fprintf(out, "Witnesses and examinations: %zu\n", people.size());
    for (const std::string& person : people) {
        std::fprintf(out, "%s\n", person.c_str());
    }
}

struct SMentions {
    int iCount = 0;
    std::string szPages;  // in order, each once
};

// Every exhibit's mentions with the numbers of the pages they are on, from one walk over the lines and page
// breaks (a page's number is that of the page break that ends it).
std::map<std::string, SMentions> MentionsByExhibit(CImporter& importer)
{
    const CTranscriptDom& dom = importer.Dom();
    std::vector<std::pair<std::string, std::size_t>> references;  // exhibit, page breaks before it
    std::vector<std::string> breakNumbers;
    CDomCursor cursor(dom.Root(), EDomFilter::LinesAndBreaks);
    while (xercesc::DOMElement* element = cursor.NextElement()) {
        if (std::u16string_view(element->getTagName()) == DOMNAME::PageBreak) {
            breakNumbers.push_back(dom.GetAttribute(element, DOMNAME::Number));
            continue;
        }
        for (auto* child = element->getFirstElementChild(); child; child = child->getNextElementSibling()) {
            if (std::u16string_view(child->getTagName()) == DOMNAME::ExhibitRef) {
                references.emplace_back(dom.GetAttribute(child, DOMNAME::ID), breakNumbers.size());
            }
        }
    }
    std::map<std::string, SMentions> mentions;
    std::map<std::string, std::string> lastPage;
    for (const auto& [exhibit, breaksBefore] : references) {
        const std::string page =
            breaksBefore < breakNumbers.size() ? breakNumbers[breaksBefore] : std::string();
        SMentions& entry = mentions[exhibit];
        ++entry.iCount;
        if (!page.empty() && (entry.iCount == 1 || lastPage[exhibit] != page)) {
            entry.szPages += (entry.szPages.empty() ? "" : ", ") + page;
        }
        lastPage[exhibit] = page;
    }
    return mentions;
}

void PrintExhibits(CImporter& importer, std::FILE* out)
{
    const std::map<std::string, SMentions> mentions = MentionsByExhibit(importer);
    std::vector<std::string> exhibits;
    char id[64], name[kTextLength], file[kTextLength];
    importer.BeginExhibits();
    while (importer.GetNextExhibit(id, sizeof id, name, sizeof name, file, sizeof file) == FETCH_EXHIBIT) {
        auto found = mentions.find(id);
        const SMentions entry = found == mentions.end() ? SMentions{} : found->second;
        exhibits.push_back("  " + std::string(name) + ": " + std::to_string(entry.iCount) +
                           (entry.iCount == 1 ? " mention" : " mentions") +
                           (entry.szPages.empty() ? "" : ", pages " + entry.szPages));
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
