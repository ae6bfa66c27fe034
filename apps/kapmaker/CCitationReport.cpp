/*
 * Gathers a report on one imported transcript. The constructor copies the name, date and page
 * count from the importer. It then lists three groups: the attached exhibits with each hit turned
 * into a citation; the importer's exhibits that match no name of any attached file, with their
 * references; and the witnesses and examiners with the line where each appears.
 * CTranscriptCitations maps lines to page and line: hits use its ordinal lookup, while importer
 * references and people use its absolute lookup. Unmentioned and MentionCount read only the
 * attached list.
 */
#include "CCitationReport.h"

#include "control/ITranscriptImporter.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"

namespace {

// Size of the name, file, status and description buffers the importer fills.
constexpr int kTextLength = 1024;

bool AnyExhibitNamed(CExhibitList& exhibits, const std::string& name)
{
    for (const CExhibit& exhibit : exhibits.GetExhibits())
        if (exhibit.HasName(name))
            return true;
    return false;
}

}  // namespace

CCitationReport::CCitationReport(ITranscriptImporter& importer, CExhibitList& exhibits,
                                 const CTranscriptCitations& lines)
    : szTranscriptName(importer.GetTranscriptName()),
      szDate(importer.GetDate()),
      iPages(importer.GetPageCount())
{
    CollectAttached(exhibits, lines);
    CollectWithoutFile(importer, exhibits, lines);
    CollectPeople(importer, lines);
}

void CCitationReport::CollectAttached(CExhibitList& exhibits, const CTranscriptCitations& lines)
{
    // Reset rewinds the list's cursor so GetNext walks from the first exhibit.
    exhibits.Reset();
    while (CExhibit* exhibit = exhibits.GetNext()) {
        SReportedExhibit reported{exhibit->GetNameList(), exhibit->GetFullPath(), {}};
        for (const CExhibitHit& hit : exhibit->GetHits()) {
            const SCitation* citation = lines.AtOrdinal(hit.line);
            // A hit whose ordinal falls outside the citation list is dropped, so an exhibit can
            // end up with no mentions and appear in Unmentioned.
            if (citation)
                reported.mentions.push_back(SMention{*citation, exhibit_text::FixedText(hit.pat)});
        }
        attached.push_back(std::move(reported));
    }
}

void CCitationReport::CollectWithoutFile(ITranscriptImporter& importer, CExhibitList& exhibits,
                                         const CTranscriptCitations& lines)
{
    std::vector<std::pair<std::string, std::string>> records;  // identifier, name
    char id[64], name[kTextLength], file[kTextLength];
    importer.BeginExhibits();
    // All identifiers and names are gathered before any reference is read, so the exhibit walk
    // ends before BeginExhibitReferences starts another walk.
    while (importer.GetNextExhibit(id, sizeof id, name, sizeof name, file, sizeof file) == FETCH_EXHIBIT)
        if (!AnyExhibitNamed(exhibits, name))
            records.emplace_back(id, name);
    char description[kTextLength], page[64];
    for (const auto& [exhibitId, exhibitName] : records) {
        // These exhibits have no file: the path stays empty and the name list holds only the
        // importer's name.
        SReportedExhibit reported{{exhibitName}, "", {}};
        importer.BeginExhibitReferences(exhibitId.c_str());
        while (importer.GetNextExhibitReference(description, sizeof description, page, sizeof page) ==
               FETCH_EXHIBIT_REFERENCE) {
            // A reference on a skipped line cites the next body line; one past the last body line
            // is dropped.
            if (const SCitation* citation = lines.AtAbsolute(importer.GetLineOfLastExhibitReference()))
                reported.mentions.push_back(SMention{*citation, exhibitName});
        }
        withoutFile.push_back(std::move(reported));
    }
}

void CCitationReport::CollectPeople(ITranscriptImporter& importer, const CTranscriptCitations& lines)
{
    char id[64], name[kTextLength], status[kTextLength];
    importer.BeginPeople();
    // The walk stops at the first result that is neither a witness nor an examiner.
    for (int kind; (kind = importer.GetNextPerson(id, sizeof id, name, sizeof name, status, sizeof status)) ==
                       FETCH_WITNESS ||
                   kind == FETCH_EXAMINER;) {
        // The citation is null when the person's line lies past the last body line.
        people.push_back(SReportedPerson{kind == FETCH_WITNESS, name, status,
                                         lines.AtAbsolute(importer.GetLineOfLastPerson())});
    }
}

std::vector<const SReportedExhibit*> CCitationReport::Unmentioned() const
{
    std::vector<const SReportedExhibit*> unmentioned;
    // The pointers refer into attached and stay valid only while the report lives and attached is
    // unchanged.
    for (const SReportedExhibit& exhibit : attached)
        if (exhibit.mentions.empty())
            unmentioned.push_back(&exhibit);
    return unmentioned;
}

int CCitationReport::MentionCount() const
{
    int count = 0;
    // Counts only the attached exhibits' mentions; references in withoutFile are not included.
    for (const SReportedExhibit& exhibit : attached) count += static_cast<int>(exhibit.mentions.size());
    return count;
}
