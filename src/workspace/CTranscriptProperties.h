#pragma once

#include "workspace/CRegionalDateFormat.h"

#include <ctime>
#include <string>

class ILogger;
class ITranscriptImporter;

// The name a transcript takes when nobody gave it one.
inline constexpr char kUntitledTranscript[] = "Untitled";

// The transcript's name, date and time as the user edits them, read from and written into the shown
// importer's transcript. The importer takes the date only when it exists; the name is written at once.
class CTranscriptProperties {
public:
    // The field a refused entry sends the user back to, with the warning to show.
    enum EField { NONE, NAME, DATE, TIME };
    struct SOutcome {
        EField eField = NONE;
        std::string szWarning;
        bool Accepted() const { return eField == NONE; }
    };

    CTranscriptProperties(ITranscriptImporter& importer, ILogger* logger);

    // The transcript's name, "Untitled" when it has none.
    std::string ReadName();
    // The transcript's date and time; the local time of now when the transcript has none.
    STranscriptDate ReadDate(std::time_t now);
    // Writes the name without surrounding white space (also when the rest is refused), then the date and time
    // when both are valid; a transcript must have a name.
    SOutcome Write(const std::string& name, const std::string& date, const std::string& time, bool pm,
                   const CRegionalDateFormat& format);
    // Leaving without writing: a transcript without a name is called "Untitled".
    void NameUntitledIfEmpty();

private:
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    ITranscriptImporter& m_importer;
    ILogger* m_pLogger;
};
