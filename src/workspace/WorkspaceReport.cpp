/*
 * Builds the plain-text reports of the transcript and the exhibit list, locating each hit by its
 * printed page and line names or by its one-based position.
 */
#include "workspace/WorkspaceReport.h"

#include "control/ITranscriptImporter.h"
#include "exhibits/CExhibitList.h"
#include "formats/TextConversion.h"

#include <string>

std::string HitLocation(const CExhibitHit& hit)
{
    std::string page = hit.pageName[0] ? std::string(hit.pageName) : "#" + std::to_string(hit.page + 1);
    std::string line = hit.lineName[0] ? std::string(hit.lineName) : "#" + std::to_string(hit.line + 1);
    return page + ":" + line;
}

std::string DescribeTranscript(ITranscriptImporter& importer, const std::string& path)
{
    std::string text = "Transcript: " + path + "\n";
    std::string name = importer.GetTranscriptName();
    if (!name.empty())
        text += "  name: " + Cp1252ToUtf8(name) + "\n";
    std::string date = importer.GetDate();
    if (!date.empty())
        text += "  date: " + date + "\n";
    text += std::string("  type: ") + importer.GetTypeName() + ", " +
            std::to_string(importer.GetPageCount()) + " pages, " + std::to_string(importer.GetLineCount()) +
            " lines\n";
    return text;
}

std::string DescribeExhibits(CExhibitList& exhibits)
{
    std::string text = "Exhibits: " + std::to_string(exhibits.GetCount()) + "\n";
    // The walk uses the list's own Reset/GetNext cursor rather than a local iterator.
    exhibits.Reset();
    while (CExhibit* exhibit = exhibits.GetNext()) {
        text += "  " + Cp1252ToUtf8(exhibit->GetPrimaryName());
        if (!exhibit->GetAlias().empty())
            text += " (" + Cp1252ToUtf8(exhibit->GetAlias()) + ")";
        text += ": " + exhibit->GetFullPath() + "\n";
        const std::vector<std::string>& names = exhibit->GetNameList();
        // Entry 0 of the name list is skipped here, since the primary name is printed above.
        for (std::size_t i = 1; i < names.size(); ++i) text += "    also: " + Cp1252ToUtf8(names[i]) + "\n";
        text += "    " + std::to_string(exhibit->GetHitCount()) +
                (exhibit->GetHitCount() == 1 ? " hit" : " hits");
        // The first hit follows a colon and the rest follow commas, for example "    2 hits: 3:4,
        // 7:12".
        const char* separator = ": ";
        for (const CExhibitHit& hit : exhibit->GetHits()) {
            text += separator + HitLocation(hit);
            separator = ", ";
        }
        text += "\n";
    }
    return text;
}
