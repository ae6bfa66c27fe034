/*
 * Tests the rules that tie import settings to the form's input fields. They cover which fields
 * take input under each numbering, page-break and limit choice, and when the choices may be
 * accepted given which fields are empty. They also check that each field maps to a stored option
 * of the right kind, with its range.
 */
#include "control/ImportOptionFields.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using F = EImportField;

// The fields that take input with the choices: "sequential" numbering, a page-break method, limits.
std::set<F> Enabled(bool sequential, int method, bool limitHeaders, bool limitFooters)
{
    // Collects every field, over kImportFields, that IsImportFieldEnabled allows for these
    // choices.
    CImportSettings settings;
    // The first page number field goes with numbering that is not automatic, hence the negation.
    settings.bNumberPagesAutomatically = !sequential;
    settings.iBreakPagesMethod = method;
    settings.bLimitHeaders = limitHeaders;
    settings.bLimitFooters = limitFooters;
    std::set<F> enabled;
    for (F field : kImportFields) {
        if (IsImportFieldEnabled(settings, field)) {
            enabled.insert(field);
        }
    }
    return enabled;
}

TEST(ImportOptionFields, EachFieldTakesInputOnlyWithItsChoice)
{
    // Methods 0 to 3 enable, in turn, no break field, BREAK_EVERY, the two "after" fields and the
    // two "before" fields; the limits add MAX_HEADERS and MAX_FOOTERS.
    EXPECT_EQ(Enabled(false, 0, false, false), std::set<F>{});
    EXPECT_EQ(Enabled(true, 0, false, false), std::set<F>{F::FIRST_PAGE_NUMBER});
    EXPECT_EQ(Enabled(false, 1, false, false), std::set<F>{F::BREAK_EVERY});
    EXPECT_EQ(Enabled(false, 2, false, false), (std::set<F>{F::BREAK_AFTER_COUNT, F::BREAK_AFTER_PATTERN}));
    EXPECT_EQ(Enabled(false, 3, false, false), (std::set<F>{F::BREAK_BEFORE_COUNT, F::BREAK_BEFORE_PATTERN}));
    EXPECT_EQ(Enabled(false, 0, true, false), std::set<F>{F::MAX_HEADERS});
    EXPECT_EQ(Enabled(true, 3, true, true),
              (std::set<F>{F::FIRST_PAGE_NUMBER, F::BREAK_BEFORE_COUNT, F::BREAK_BEFORE_PATTERN,
                           F::MAX_HEADERS, F::MAX_FOOTERS}));
}

TEST(ImportOptionFields, ChoicesAreAcceptedOnlyWhenTheirFieldsHoldSomething)
{
    const struct {
        int method;
        bool limitHeaders;
        std::set<F> empty;
        bool accepted;
    } cases[] = {
        {0,
         false,
         {F::BREAK_EVERY, F::BREAK_AFTER_PATTERN, F::MAX_HEADERS},
         true},  // unused fields may be empty
        {1, false, {F::BREAK_EVERY}, false},
        {2, false, {F::BREAK_AFTER_PATTERN}, false},
        {2, false, {F::BREAK_AFTER_COUNT}, false},
        {2, false, {F::BREAK_BEFORE_PATTERN}, true},
        {3, false, {F::BREAK_BEFORE_PATTERN}, false},
        {3, false, {}, true},
        {0, true, {F::MAX_HEADERS}, false},
        {0, true, {F::MAX_FOOTERS}, true},
    };
    for (const auto& each : cases) {
        CImportSettings settings;
        settings.iBreakPagesMethod = each.method;
        settings.bLimitHeaders = each.limitHeaders;
        // The lambda reports a field as empty when the case lists it. Acceptance fails only when
        // an enabled field is empty, so a "before" field empty under method 2 is accepted. So is
        // MAX_FOOTERS empty while the footer limit keeps its default.
        EXPECT_EQ(CanAcceptImportOptions(settings, [&](F field) { return each.empty.count(field) > 0; }),
                  each.accepted)
            << "method " << each.method << (each.limitHeaders ? " with a header limit" : "");
    }
}

TEST(ImportOptionFields, EveryFieldHoldsAStoredOption)
{
    for (F field : kImportFields) {
        const CImportSettings::SOption& option = ImportFieldOption(field);
        // Pattern fields hold a string member; every other field holds a different alternative.
        EXPECT_EQ(std::holds_alternative<std::string CImportSettings::*>(option.member),
                  IsImportPatternField(field))
            << option.szName;
    }
    // Spot checks of the stored ranges: -99 as the lowest first page number and 10 as the highest
    // "before" count.
    EXPECT_EQ(ImportFieldOption(F::FIRST_PAGE_NUMBER).iMin, -99);
    EXPECT_EQ(ImportFieldOption(F::BREAK_BEFORE_COUNT).iMax, 10);
}

}  // namespace
