/*
 * Builds a citation report from one imported transcript and its exhibit list. The header fields
 * come from the importer. Each listed exhibit's hits are cited by line ordinal. Exhibits the
 * importer knows by a name that no listed exhibit has are cited by absolute line. The people the
 * importer lists come last. Each list walk starts its own cursor (Reset, BeginExhibits,
 * BeginExhibitReferences, BeginPeople), so the walks share no position. The people's citation
 * pointers point into the CTranscriptCitations passed in, so those lines must outlive the report.
 */
#include "CitationReport.h"

#include "control/ITranscriptImporter.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"

namespace {

constexpr int kTextLength = 1024;

// Linear scan that stops at the first exhibit whose HasName accepts the name; an empty list gives
// false.
bool AnyExhibitNamed(CExhibitList& exhibits, const std::string& name)
{
    for (const CExhibit& exhibit : exhibits.GetExhibits())
        if (exhibit.HasName(name))
            return true;
    return false;
}

// A hit whose line ordinal has no citation is dropped, so an exhibit can end with fewer mentions
// than hits. Each kept mention carries the matched pattern text, not the exhibit's primary name.
std::vector<SReportedExhibit> Attached(CExhibitList& exhibits, const CTranscriptCitations& lines)
{
    std::vector<SReportedExhibit> attached;
    // Rewinds the shared list cursor so the walk starts at the first exhibit whatever an earlier
    // walk left.
    exhibits.Reset();
    while (CExhibit* exhibit = exhibits.GetNext()) {
        SReportedExhibit reported{exhibit->GetNameList(), exhibit->GetFullPath(), {}};
        for (const CExhibitHit& hit : exhibit->GetHits()) {
            const SCitation* citation = lines.AtOrdinal(hit.line);
            if (citation)
                reported.mentions.push_back(SMention{*citation, exhibit_text::FixedText(hit.pat)});
        }
        attached.push_back(std::move(reported));
    }
    return attached;
}

// Works in two passes: all importer exhibits are read first, then references are fetched per
// collected identifier. This keeps the exhibit walk and the reference walks from interleaving on
// the same importer.
std::vector<SReportedExhibit> WithoutFile(ITranscriptImporter& importer, CExhibitList& exhibits,
                                          const CTranscriptCitations& lines)
{
    std::vector<SReportedExhibit> withoutFile;
    std::vector<std::pair<std::string, std::string>> records;  // identifier, name
    char id[64], name[kTextLength], file[kTextLength];
    importer.BeginExhibits();
    while (importer.GetNextExhibit(id, sizeof id, name, sizeof name, file, sizeof file) == FETCH_EXHIBIT)
        if (!AnyExhibitNamed(exhibits, name))
            records.emplace_back(id, name);
    char description[kTextLength], page[64];
    for (const auto& [exhibitId, exhibitName] : records) {
        // A single name and an empty file path mark an exhibit without a file. Mentions here carry
        // the exhibit's name rather than matched text.
        SReportedExhibit reported{{exhibitName}, "", {}};
        importer.BeginExhibitReferences(exhibitId.c_str());
        while (importer.GetNextExhibitReference(description, sizeof description, page, sizeof page) ==
               FETCH_EXHIBIT_REFERENCE) {
            // References on a line the citations do not hold are skipped.
            if (const SCitation* citation = lines.AtAbsolute(importer.GetLineOfLastExhibitReference()))
                reported.mentions.push_back(SMention{*citation, exhibitName});
        }
        withoutFile.push_back(std::move(reported));
    }
    return withoutFile;
}

// Collects people while GetNextPerson returns a witness or an examiner; any other result ends the
// walk. The citation pointer stays null when the person's line is not among the citations.
std::vector<SReportedPerson> People(ITranscriptImporter& importer, const CTranscriptCitations& lines)
{
    std::vector<SReportedPerson> people;
    char id[64], name[kTextLength], status[kTextLength];
    importer.BeginPeople();
    // The fetch result is stored in the condition so both comparisons test the same call.
    for (int kind; (kind = importer.GetNextPerson(id, sizeof id, name, sizeof name, status, sizeof status)) ==
                       FETCH_WITNESS ||
                   kind == FETCH_EXAMINER;) {
        // bWitness is true only for FETCH_WITNESS, so every examiner is recorded as an
        // examination.
        people.push_back(SReportedPerson{kind == FETCH_WITNESS, name, status,
                                         lines.AtAbsolute(importer.GetLineOfLastPerson())});
    }
    return people;
}

}  // namespace

// Fills the header fields, then the attached, without-file and people lists in that order.
SCitationReport BuildCitationReport(ITranscriptImporter& importer, CExhibitList& exhibits,
                                    const CTranscriptCitations& lines)
{
    SCitationReport report;
    report.szTranscriptName = importer.GetTranscriptName();
    report.szDate = importer.GetDate();
    report.iPages = importer.GetPageCount();
    report.attached = Attached(exhibits, lines);
    report.withoutFile = WithoutFile(importer, exhibits, lines);
    report.people = People(importer, lines);
    return report;
}

// Returns pointers into the attached list, which stay valid only while that vector is unchanged
// and the report lives. Exhibits without a file are never included.
std::vector<const SReportedExhibit*> SCitationReport::Unmentioned() const
{
    std::vector<const SReportedExhibit*> unmentioned;
    for (const SReportedExhibit& exhibit : attached)
        if (exhibit.mentions.empty())
            unmentioned.push_back(&exhibit);
    return unmentioned;
}

// Sums mentions of attached exhibits only; the mentions of exhibits without a file are not
// counted.
int SCitationReport::MentionCount() const
{
    int count = 0;
    for (const SReportedExhibit& exhibit : attached) count += static_cast<int>(exhibit.mentions.size());
    return count;
}
