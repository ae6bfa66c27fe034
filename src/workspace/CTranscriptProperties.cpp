/*
 * Connects the properties dialog's fields to the importer. Names come back as "Untitled" when
 * empty, and dates fall back to the local clock. Write sets the trimmed name first, then parses
 * the date and time with the regional format and hands them to the importer only when both are
 * valid.
 */
#include "workspace/CTranscriptProperties.h"

#include "control/ILogger.h"
#include "control/ITranscriptImporter.h"
#include "exhibits/ExhibitText.h"

#include <cstdarg>

CTranscriptProperties::CTranscriptProperties(ITranscriptImporter& importer, ILogger* logger)
    : m_importer(importer), m_pLogger(logger)
{
}

void CTranscriptProperties::Log(const char* format, ...)
{
    if (!m_pLogger) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_pLogger->Log("CTranscriptPropertiesDlg", format, args);
    va_end(args);
}

std::string CTranscriptProperties::ReadName()
{
    std::string name = m_importer.GetTranscriptName();
    return name.empty() ? kUntitledTranscript : name;
}

STranscriptDate CTranscriptProperties::ReadDate(std::time_t now)
{
    STranscriptDate date;
    // A return of 0 means the importer supplied all five parts.
    if (m_importer.GetDateParts(&date.iYear, &date.iMonth, &date.iDay, &date.iHour, &date.iMinute) == 0) {
        Log("Read creation time from importer");
        return date;
    }
    // Otherwise the current local time is shown; if it cannot be converted, the fixed defaults of
    // STranscriptDate are used.
    std::tm local = {};
    if (!localtime_r(&now, &local)) {
        return STranscriptDate();
    }
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

CTranscriptProperties::SOutcome CTranscriptProperties::Write(const std::string& name, const std::string& date,
                                                             const std::string& time, bool pm,
                                                             const CRegionalDateFormat& format)
{
    std::string trimmed = exhibit_text::Trim(name);
    // The name is set before any check, so a refused date still keeps the new name.
    m_importer.SetTranscriptName(trimmed.c_str());
    SOutcome outcome;
    STranscriptDate entered;
    EDateEntry dateEntry = format.ParseDate(date, entered, outcome.szWarning);
    // Only an unreadable entry is logged; an out-of-range one returns its warning without logging.
    if (dateEntry == EDateEntry::UNREADABLE) {
        Log("Failed to extract date from field (%s)", date.c_str());
    }
    if (dateEntry != EDateEntry::VALID) {
        outcome.eField = DATE;
        return outcome;
    }
    EDateEntry timeEntry = format.ParseTime(time, pm, entered, outcome.szWarning);
    if (timeEntry == EDateEntry::UNREADABLE) {
        Log("Failed to extract time from field (%s)", time.c_str());
    }
    if (timeEntry != EDateEntry::VALID) {
        outcome.eField = TIME;
        return outcome;
    }
    m_importer.SetDate(entered.iYear, entered.iMonth, entered.iDay, entered.iHour, entered.iMinute);
    // The date is already written when an empty name is refused, so only the name has to be
    // entered again.
    if (trimmed.empty()) {
        outcome.eField = NAME;
        outcome.szWarning = "Please enter a name for the transcript";
    }
    return outcome;
}

void CTranscriptProperties::NameUntitledIfEmpty()
{
    if (m_importer.GetTranscriptName().empty()) {
        m_importer.SetTranscriptName(kUntitledTranscript);
    }
}
