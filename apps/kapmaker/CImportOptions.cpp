/*
 * Holds the transcript-import options of a subcommand. Configure binds them, and Request builds an
 * import request whose overrideOptions callback applies them to the importer. ChangedStoredOptions
 * and StoredOptionsLine report the stored settings that differ from their defaults. The optional
 * fields stay unset when not given, so Apply writes only those settings, while the wrap,
 * inherit-line-numbers and any-first-line-number flags are always written.
 */
#include "CImportOptions.h"

#include "control/CImportSettings.h"
#include "control/ITranscriptImporter.h"

namespace {

// Upper bound for the four header and footer line counts.
constexpr int kLongestHeader = 50;

}  // namespace

void CImportOptions::Configure(CLI::App& sub)
{
    sub.add_option("--support-dir", m_szSupportDirectory, "Folder with the importer's support files");
    sub.add_option(
           "--blank-lines", m_blankLines,
           "Blank lines when reading: 0 keep all, 1 skip them when lines are numbered, 2 skip all (default: 1 when the stored StripBlankLines is 1, else 0)")
        ->check(CLI::Range(0, 2));
    sub.add_option("--max-line-length", m_maxLineLength, "Longest source line in characters (default 130)")
        ->check(CLI::Range(10, 1000));
    sub.add_flag("--wrap", m_bWrap, "Split over-long source lines at a space instead of cutting them");
    sub.add_option("--first-page", m_firstPage, "Number pages in order from this number")
        ->check(CLI::Range(-99, 9999));
    sub.add_option("--page-length", m_pageLength, "Every page has this many lines (default: estimated)")
        ->check(CLI::Range(5, 200));
    sub.add_flag("--no-page-length-estimate", m_bNoEstimate, "Neither estimate nor adjust page lengths");
    sub.add_option("--page-break-pattern", m_pageBreakPattern, "Text that marks a page break");
    sub.add_option("--page-break-offset", m_pageBreakOffset,
                   "Break this many lines after (positive) or before (negative) the pattern line (default 0)")
        ->check(CLI::Range(-10, 10));
    sub.add_option("--max-header-lines", m_maxHeaderLines, "Most header lines a page may have (default 12)")
        ->check(CLI::Range(0, kLongestHeader));
    sub.add_option("--max-footer-lines", m_maxFooterLines, "Most footer lines a page may have (default 12)")
        ->check(CLI::Range(0, kLongestHeader));
    sub.add_option("--header-lines", m_headerLines, "Every page has exactly this many header lines")
        ->check(CLI::Range(0, kLongestHeader));
    sub.add_option("--footer-lines", m_footerLines, "Every page has exactly this many footer lines")
        ->check(CLI::Range(0, kLongestHeader));
    sub.add_flag("--look-harder", m_bLookHarder, "Search harder for page numbers");
    sub.add_flag("--inherit-line-numbers", m_bInherit,
                 "A line without a line number takes the number of the line before it");
    sub.add_flag("--any-first-line-number", m_bAnyFirst, "The first line number need not be 1");
    sub.add_flag("--no-stored-options", m_bNoStoredOptions,
                 "Ignore the import options stored with 'kapmaker options' (options given here always win)");
}

STranscriptImportRequest CImportOptions::Request(const std::string& path) const
{
    STranscriptImportRequest request(path);
    request.bUseStoredOptions = !m_bNoStoredOptions;
    // The callback captures this, so the CImportOptions must outlive every use of the request.
    request.overrideOptions = [this](ITranscriptImporter& importer) { Apply(importer); };
    // Also set on the importer by Apply through SetShowBlankLines; when unset, the request keeps
    // its own default.
    request.blankLineMode = m_blankLines;
    request.szSupportDirectory = m_szSupportDirectory;
    return request;
}

std::vector<std::string> CImportOptions::ChangedStoredOptions(CRegistry* registry) const
{
    std::vector<std::string> changed;
    // The list is empty both when stored options are ignored and when no registry is given;
    // StoredOptionsLine handles the first case itself.
    if (m_bNoStoredOptions || !registry)
        return changed;
    CImportSettings stored;
    stored.Load(*registry);
    // Default-constructed settings supply the defaults, and values are compared as text. For
    // example, a stored value "150" against a default "130" yields "NAME=150 (default 130)".
    const CImportSettings defaults;
    for (const CImportSettings::SOption& option : CImportSettings::Options()) {
        const std::string value = stored.Get(option);
        const std::string usual = defaults.Get(option);
        if (value != usual)
            changed.push_back(std::string(option.szName) + "=" + value + " (default " + usual + ")");
    }
    return changed;
}

std::string CImportOptions::StoredOptionsLine(CRegistry* registry) const
{
    if (m_bNoStoredOptions)
        return "Stored import options: ignored\n";
    std::string line;
    for (const std::string& option : ChangedStoredOptions(registry))
        line += (line.empty() ? "" : ", ") + option;
    return "Stored import options: " + (line.empty() ? std::string("all at their defaults") : line) + "\n";
}

void CImportOptions::Apply(ITranscriptImporter& importer) const
{
    // Each optional setter runs only when that option was given, so an unset option keeps what the
    // stored options or the importer already hold.
    if (m_blankLines)
        importer.SetShowBlankLines(*m_blankLines);
    if (m_maxLineLength)
        importer.SetMaxLineLength(*m_maxLineLength);
    // Written unconditionally: without --wrap, long-line wrapping is turned off even if the stored
    // options turned it on; the same holds for the last two calls.
    importer.SetWrapLongLines(m_bWrap);
    if (m_firstPage)
        importer.SetFirstPageNumber(*m_firstPage);
    if (m_pageLength) {
        importer.SetEstimatePageLength(true);  // a fixed page length takes effect in the page-length stages
        importer.SetPageLength(*m_pageLength);
    }
    // This comes after the page-length block, so --no-page-length-estimate wins over the
    // estimating that --page-length turns on.
    if (m_bNoEstimate)
        importer.SetEstimatePageLength(false);
    // Either part alone sets both: a missing pattern becomes empty text and a missing offset
    // becomes 0.
    if (m_pageBreakPattern || m_pageBreakOffset)
        importer.SetPageBreakPattern(m_pageBreakPattern.value_or("").c_str(), m_pageBreakOffset.value_or(0));
    if (m_maxHeaderLines)
        importer.LimitHeaderLines(*m_maxHeaderLines);
    if (m_maxFooterLines)
        importer.LimitFooterLines(*m_maxFooterLines);
    // Exact header and footer counts are set after the limits.
    if (m_headerLines)
        importer.SetHeaderLines(*m_headerLines);
    if (m_footerLines)
        importer.SetFooterLines(*m_footerLines);
    // This only ever turns the setting on; without the flag the stored value stays.
    if (m_bLookHarder)
        importer.SetLookHarderForPageNumbers(true);
    importer.SetInheritLineNumbers(m_bInherit);
    importer.SetAcceptAnyFirstLineNumber(m_bAnyFirst);
}
