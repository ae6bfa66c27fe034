/*
 * Maps each entry field of the import options to the stored option it edits, found by name, and
 * decides from the current settings whether the field takes input. CanAcceptImportOptions puts the
 * two together: it walks kImportFields and asks the caller's emptiness test only about fields that
 * are enabled.
 */
#include "control/ImportOptionFields.h"

#include <algorithm>

namespace {

// The switch covers every enumerator, so the return after it is reached only by a value outside
// the enum.
const char* OptionName(EImportField field)
{
    switch (field) {
        case EImportField::FIRST_PAGE_NUMBER:
            return "NumberPagesFrom";
        case EImportField::BREAK_EVERY:
            return "BreakPagesEvery";
        case EImportField::BREAK_AFTER_COUNT:
            return "BreakPagesAfter";
        case EImportField::BREAK_AFTER_PATTERN:
            return "BreakPagesAfterPattern";
        case EImportField::BREAK_BEFORE_COUNT:
            return "BreakPagesBefore";
        case EImportField::BREAK_BEFORE_PATTERN:
            return "BreakPagesBeforePattern";
        case EImportField::MAX_HEADERS:
            return "MaxHeaders";
        case EImportField::MAX_FOOTERS:
            return "MaxFooters";
    }
    return "";
}

}  // namespace

// The option is looked up under the name OptionName gives, so each of those names must be one that
// CImportSettings::FindOption knows.
const CImportSettings::SOption& ImportFieldOption(EImportField field)
{
    return *CImportSettings::FindOption(OptionName(field));
}

bool IsImportPatternField(EImportField field)
{
    return field == EImportField::BREAK_AFTER_PATTERN || field == EImportField::BREAK_BEFORE_PATTERN;
}

// A count and its pattern share one break method. For example, BREAK_AFTER_COUNT and
// BREAK_AFTER_PATTERN are both on only while iBreakPagesMethod is BREAK_AFTER_PATTERN.
// FIRST_PAGE_NUMBER is on only while automatic numbering is off.
bool IsImportFieldEnabled(const CImportSettings& settings, EImportField field)
{
    switch (field) {
        case EImportField::FIRST_PAGE_NUMBER:
            return !settings.bNumberPagesAutomatically;
        case EImportField::BREAK_EVERY:
            return settings.iBreakPagesMethod == CImportSettings::BREAK_EVERY;
        case EImportField::BREAK_AFTER_COUNT:
        case EImportField::BREAK_AFTER_PATTERN:
            return settings.iBreakPagesMethod == CImportSettings::BREAK_AFTER_PATTERN;
        case EImportField::BREAK_BEFORE_COUNT:
        case EImportField::BREAK_BEFORE_PATTERN:
            return settings.iBreakPagesMethod == CImportSettings::BREAK_BEFORE_PATTERN;
        case EImportField::MAX_HEADERS:
            return settings.bLimitHeaders;
        case EImportField::MAX_FOOTERS:
            return settings.bLimitFooters;
    }
    return false;
}

bool CanAcceptImportOptions(const CImportSettings& settings, const std::function<bool(EImportField)>& isEmpty)
{
    // True when no enabled field is empty. Disabled fields are ignored, and the && means isEmpty
    // is never called for them. With the method BREAK_EVERY, an empty BREAK_AFTER_PATTERN still
    // lets the options be accepted.
    return std::none_of(std::begin(kImportFields), std::end(kImportFields), [&](EImportField field) {
        return IsImportFieldEnabled(settings, field) && isEmpty(field);
    });
}
