// Any bytes as a transcript file: type assessment, the plain-text, Timaro, ATF and New South Wales readers,
// the analysis stages, the DOM writer and the reading operations.
#include "FuzzWorkFolder.h"
#include "importer/CImporter.h"
#include "importer/CXercesSession.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void ReadEverything(CImporter& importer)
{
    char text[256], number[16], stamp[16];
    importer.BeginLines();
    while (importer.GetNextLine(text, sizeof text, number, sizeof number, stamp, sizeof stamp) !=
           FETCH_NO_MORE_LINES) {
    }
    for (int page = 0; page <= importer.GetPageCount(); ++page) {
        int lines = 0;
        importer.GetPageInfo(page, &lines, number, sizeof number);
    }
    int start = 0, duration = 0, first = 0, last = 0;
    while (importer.GetNextVideo(text, sizeof text, &start, &duration, &first, &last) == FETCH_VIDEO) {
    }
    importer.WriteBodyText("/dev/null");
}

// The options that steer the heuristic stages, chosen by the control byte's top bits.
void ApplyHeuristicOptions(CImporter& importer, std::uint8_t control)
{
    switch (control >> 6) {
        case 1:
            importer.SetPageBreakPattern("Page", -1);
            importer.SetInheritLineNumbers(true);
            break;
        case 2:
            importer.SetFirstPageNumber(5);
            importer.SetPageLength(20);
            importer.SetAcceptAnyFirstLineNumber(true);
            break;
        case 3:
            importer.SetLookHarderForPageNumbers(true);
            importer.SetEstimatePageLength(false);
            importer.LimitHeaderLines(2);
            break;
        default:
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    static CXercesSession xerces;  // keeps the XML library up between runs
    static const char* const kExtensions[] = {".txt", ".pts", ".atf", ".txt"};
    const std::uint8_t control = data[0];
    std::string path = WriteFuzzInput("import_text_fuzz", std::string("input") + kExtensions[control & 3],
                                      data + 1, size - 1);
    if (path.empty()) {
        return 0;
    }

    CImporter importer;
    importer.SetWrapLongLines((control & 4) != 0);
    importer.SetMaxLineLength((control & 8) ? 20 : 127);
    importer.SetShowBlankLines((control >> 4) % 3);
    ApplyHeuristicOptions(importer, control);
    importer.AssessType(path.c_str());
    if (importer.Import(path.c_str(), "/dev/null", "", "", nullptr, nullptr) == 0) {
        ReadEverything(importer);
    }
    return 0;
}
