/*
 * Describes each import option once, as a name bound to a bool, int or string member with a range
 * for the numbers, and drives every conversion through that table. Load fills the members from the
 * settings after resetting to defaults, Save writes them all back, Get and Set turn one option to
 * and from text with validation, and ApplyTo hands the resulting choices to a transcript importer.
 */
#include "control/CImportSettings.h"

#include "control/AppLog.h"
#include "control/CRegistry.h"
#include "control/CRegistryHive.h"
#include "control/IEXEApp.h"
#include "control/ITranscriptImporter.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace {

// Strings are limited by the buffer Load reads them into, so Set refuses any pattern that could
// not be read back whole.
constexpr int PATTERN_BUFFER = CRegistry::STRING_BUFFER_BYTES;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppLogV(GetExeApp(), "CImportSettings", format, args);
    va_end(args);
}

bool ParseFlag(std::string text, bool& value)
{
    // Case is ignored, so "Yes" and "ON" are accepted; anything else, an empty text included, is
    // rejected.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "1" || text == "true" || text == "yes" || text == "on") {
        value = true;
        return true;
    }
    if (text == "0" || text == "false" || text == "no" || text == "off") {
        value = false;
        return true;
    }
    return false;
}

bool ParseNumber(const std::string& text, long& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    // strtol accepts leading blanks and a sign; trailing characters ("12x") and values outside
    // long's range (ERANGE) are rejected, and the option's own range is checked by the caller.
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

}  // namespace

const std::vector<CImportSettings::SOption>& CImportSettings::Options()
{
    using C = CImportSettings;
    // Built once on first use; only the int entries carry a range, whose bounds Load and Set both
    // enforce.
    static const std::vector<SOption> options = {
        {"NumberPagesAutomatically", &C::bNumberPagesAutomatically},
        {"NumberPagesFrom", &C::iNumberPagesFrom, -99, 9999},
        {"StripBlankLines", &C::bStripBlankLines},
        {"ShowThisDialogWhenImporting", &C::bShowThisDialogWhenImporting},
        {"LookHarderForPageNumbers", &C::bLookHarderForPageNumbers},
        {"BreakPagesMethod", &C::iBreakPagesMethod, 0, 3},
        {"BreakPagesEvery", &C::iBreakPagesEvery, 5, 200},
        {"BreakPagesAfter", &C::iBreakPagesAfter, 1, 10},
        {"BreakPagesAfterPattern", &C::szBreakPagesAfterPattern},
        {"BreakPagesBefore", &C::iBreakPagesBefore, 1, 10},
        {"BreakPagesBeforePattern", &C::szBreakPagesBeforePattern},
        {"LimitHeaders", &C::bLimitHeaders},
        {"MaxHeaders", &C::iMaxHeaders, 0, 10},
        {"LimitFooters", &C::bLimitFooters},
        {"MaxFooters", &C::iMaxFooters, 0, 10},
    };
    return options;
}

const CImportSettings::SOption* CImportSettings::FindOption(const std::string& name)
{
    for (const SOption& option : Options()) {
        // Names match regardless of case; an unknown name gives nullptr.
        if (EqualsIgnoringCase(option.szName, name)) {
            return &option;
        }
    }
    return nullptr;
}

void CImportSettings::Load(CRegistry& registry)
{
    *this = CImportSettings();
    for (const SOption& option : Options()) {
        if (auto text = std::get_if<std::string CImportSettings::*>(&option.member)) {
            char buffer[PATTERN_BUFFER];
            registry.ReadStringInto(option.szName, buffer, sizeof buffer);
            // get_if yields a pointer to the member pointer, hence the double dereference.
            this->** text = buffer;
            continue;
        }
        int value = 0;
        // A failed read leaves the default in place.
        if (registry.ReadDword(option.szName, value, 0) != 0) {
            continue;
        }
        if (auto flag = std::get_if<bool CImportSettings::*>(&option.member)) {
            this->** flag = value != 0;
            continue;
        }
        // Neither a string nor a flag, the member is taken as the int alternative.
        int CImportSettings::*number = std::get<int CImportSettings::*>(option.member);
        // Example: a stored BreakPagesEvery of 2 is below 5, so it is logged and the default
        // stays.
        if (value < option.iMin || value > option.iMax) {
            Log("The stored import option %s=%d is outside %d..%d; the default %d is used", option.szName,
                value, option.iMin, option.iMax, this->*number);
            continue;
        }
        this->*number = value;
    }
}

bool CImportSettings::Save(CRegistry& registry) const
{
    bool saved = true;
    for (const SOption& option : Options()) {
        // SaveOne comes first so every option is still written after one fails; the result is
        // false if any write failed.
        saved = SaveOne(registry, option) && saved;
    }
    return saved;
}

bool CImportSettings::SaveOne(CRegistry& registry, const SOption& option) const
{
    if (auto text = std::get_if<std::string CImportSettings::*>(&option.member)) {
        return registry.WriteString(option.szName, (this->**text).c_str());
    }
    if (auto flag = std::get_if<bool CImportSettings::*>(&option.member)) {
        return registry.WriteDword(option.szName, this->**flag ? 1 : 0);
    }
    return registry.WriteDword(option.szName, this->*std::get<int CImportSettings::*>(option.member));
}

std::string CImportSettings::Get(const SOption& option) const
{
    if (auto flag = std::get_if<bool CImportSettings::*>(&option.member)) {
        // Flags read back as "1" or "0", a spelling Set accepts.
        return this->**flag ? "1" : "0";
    }
    if (auto number = std::get_if<int CImportSettings::*>(&option.member)) {
        return std::to_string(this->**number);
    }
    return this->*std::get<std::string CImportSettings::*>(option.member);
}

bool CImportSettings::Set(const SOption& option, const std::string& text, std::string& error)
{
    if (auto flag = std::get_if<bool CImportSettings::*>(&option.member)) {
        bool value = false;
        if (!ParseFlag(text, value)) {
            error = std::string(option.szName) + " is a flag: 1 or 0, not '" + text + "'";
            return false;
        }
        this->** flag = value;
        return true;
    }
    if (auto number = std::get_if<int CImportSettings::*>(&option.member)) {
        long value = 0;
        // Example: BreakPagesAfter "12" parses but exceeds 10, so it is refused and the member is
        // unchanged.
        if (!ParseNumber(text, value) || value < option.iMin || value > option.iMax) {
            error = std::string(option.szName) + " is a number from " + std::to_string(option.iMin) + " to " +
                    std::to_string(option.iMax) + ", not '" + text + "'";
            return false;
        }
        // The range check above makes the narrowing to int lossless.
        this->** number = static_cast<int>(value);
        return true;
    }
    // A control character, tab and newline included, gets the text refused.
    bool hasControl =
        std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
    if (hasControl || text.size() >= static_cast<std::size_t>(PATTERN_BUFFER)) {
        error = std::string(option.szName) + " must be one line of fewer than " +
                std::to_string(PATTERN_BUFFER) + " characters";
        return false;
    }
    this->*std::get<std::string CImportSettings::*>(option.member) = text;
    return true;
}

void CImportSettings::ApplyTo(ITranscriptImporter& importer) const
{
    // A fixed first page number is applied only when automatic numbering is off.
    if (!bNumberPagesAutomatically) {
        importer.SetFirstPageNumber(iNumberPagesFrom);
    }
    if (bLimitHeaders) {
        importer.LimitHeaderLines(iMaxHeaders);
    }
    if (bLimitFooters) {
        importer.LimitFooterLines(iMaxFooters);
    }
    if (bLookHarderForPageNumbers) {
        importer.SetLookHarderForPageNumbers(true);
    }
    int method = iBreakPagesMethod;
    // The pattern that belongs to the method is picked; the non-pattern methods do not use it.
    const std::string& pattern =
        method == BREAK_AFTER_PATTERN ? szBreakPagesAfterPattern : szBreakPagesBeforePattern;
    // A pattern method with an empty pattern falls back to automatic breaking, e.g.
    // BREAK_BEFORE_PATTERN with no before pattern.
    if ((method == BREAK_AFTER_PATTERN || method == BREAK_BEFORE_PATTERN) && pattern.empty()) {
        Log("Page breaks by pattern were chosen without a pattern; page breaks are found automatically");
        method = BREAK_AUTOMATIC;
    }
    switch (method) {
        case BREAK_AFTER_PATTERN:
            importer.SetEstimatePageLength(false);
            importer.SetPageBreakPattern(szBreakPagesAfterPattern.c_str(), iBreakPagesAfter);
            break;
        case BREAK_BEFORE_PATTERN:
            importer.SetEstimatePageLength(false);
            // The before count is passed negated, e.g. 2 becomes -2, which sets it apart from the
            // after case using the same call.
            importer.SetPageBreakPattern(szBreakPagesBeforePattern.c_str(), -iBreakPagesBefore);
            break;
        case BREAK_EVERY:
            importer.SetEstimatePageLength(true);
            importer.SetPageLength(iBreakPagesEvery);
            break;
        // Every other method turns page-length estimation off and sets no pattern.
        default:
            importer.SetEstimatePageLength(false);
            break;
    }
}
