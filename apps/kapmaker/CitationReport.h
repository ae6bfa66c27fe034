#pragma once

#include "CTranscriptCitations.h"

#include <string>
#include <vector>

class CExhibitList;
class ITranscriptImporter;

// One mention of an exhibit: where it stands and the name that was matched there.
struct SMention {
    SCitation citation;
    std::string szName;  // Windows-1252
};

// An exhibit with its mentions: one the user attached (with its file and names) or one the importer found
// mentioned that no attached exhibit is named as (no file).
struct SReportedExhibit {
    std::vector<std::string> names;  // Windows-1252; the first is the primary name
    std::string szFile;              // as the file system holds it; empty for an exhibit without a file
    std::vector<SMention> mentions;
};

struct SReportedPerson {
    bool bWitness = true;          // else an examination
    std::string szName, szStatus;  // Windows-1252
    const SCitation* pCitation = nullptr;
};

// Every citation a paralegal needs from one transcript and its exhibits: each exhibit's mentions by page
// and line, the exhibits mentioned without a file, the attached exhibits never mentioned, and the witnesses
// and examinations.
struct SCitationReport {
    std::string szTranscriptName, szDate;  // Windows-1252; empty when the transcript has none
    int iPages = 0;
    std::vector<SReportedExhibit> attached;
    std::vector<SReportedExhibit> withoutFile;
    std::vector<SReportedPerson> people;  // their citations point into the lines the report was built from

    std::vector<const SReportedExhibit*> Unmentioned() const;
    int MentionCount() const;
};

// The report of the shown transcript and its matched exhibits.
SCitationReport BuildCitationReport(ITranscriptImporter& importer, CExhibitList& exhibits,
                                    const CTranscriptCitations& lines);
