#pragma once

#include "workspace/PageWarnings.h"

#include <string>
#include <vector>

struct SCitationReport;

// What a report says besides the citations: the transcript's file, the stored import options that differ
// from their defaults (null in JSON when they were ignored) and the warnings about the pages.
struct SReportSource {
    std::string szFile;
    bool bStoredOptionsUsed = true;
    std::vector<std::string> changedOptions;
    std::vector<SPageWarning> warnings;
};

// The report for a person to read (UTF-8).
std::string ReportText(const SCitationReport& report, const SReportSource& source);
// The report for scripts: one JSON object; a value that is not known is null.
std::string ReportJson(const SCitationReport& report, const SReportSource& source);
// One row per mention of an attached exhibit: exhibit, name matched, page, line, text. UTF-8 with a byte
// order mark and CR LF line ends, as spreadsheets expect.
std::string ReportCsv(const SCitationReport& report);
// A page that prints on A4 and on Letter: the mentions in tables that break between rows.
std::string ReportHtml(const SCitationReport& report, const SReportSource& source);
