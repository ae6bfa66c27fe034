/*
 * Tests the import settings: a plain set of fields that can be loaded from and saved to the
 * registry, set and read as text by option name, and applied to a transcript importer as a series
 * of option calls. A recording importer turns each call into text with its value as a number, so a
 * test can compare the exact calls and their order. Load resets every field to its default before
 * reading. Stored values outside their range therefore leave the default in place, and the
 * rejection is logged.
 */
#include "control/CImportSettings.h"

#include "ServicesFixture.h"
#include "control/CRegistry.h"
#include "formats/FakeTranscriptImporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Records the option calls the stored settings make on the importer.
class OptionRecordingImporter : public kaptest::FakeTranscriptImporter {
public:
    std::vector<std::string> calls;
    void SetFirstPageNumber(int number) override { Record("first page", number); }
    void SetEstimatePageLength(bool estimate) override { Record("estimate", estimate); }
    void SetPageLength(int lines) override { Record("page length", lines); }
    void SetPageBreakPattern(const char* pattern, int offset) override
    {
        Record(std::string("pattern '") + pattern + "'", offset);
    }
    void LimitHeaderLines(int lines) override { Record("headers", lines); }
    void LimitFooterLines(int lines) override { Record("footers", lines); }
    bool SetLookHarderForPageNumbers(bool lookHarder) override
    {
        Record("look harder", lookHarder);
        return true;
    }

private:
    // Bools arrive through the int parameter, so they are recorded as 0 or 1.
    void Record(const std::string& name, int value) { calls.push_back(name + " " + std::to_string(value)); }
};

// Applies the settings to a fresh recorder and returns only the calls those settings made.
std::vector<std::string> Applied(const CImportSettings& settings)
{
    OptionRecordingImporter importer;
    settings.ApplyTo(importer);
    return importer.calls;
}

class ImportSettingsTest : public kaptest::ServicesTest {
protected:
    void SetUp() override { StartApp(); }
    CRegistry& Registry() { return *m_app->GetRegistry(); }
};

TEST(ImportSettings, DefaultsApplyOnlyAutomaticPageBreaks)
{
    // Default settings make a single call, which turns page-length estimation off.
    EXPECT_THAT(Applied(CImportSettings()), ElementsAre("estimate 0"));
}

TEST(ImportSettings, MappingOntoTheImporter)
{
    CImportSettings settings;
    settings.bNumberPagesAutomatically = false;
    settings.iNumberPagesFrom = -5;
    settings.bLimitHeaders = true;
    settings.iMaxHeaders = 3;
    settings.bLimitFooters = true;
    settings.iMaxFooters = 0;
    settings.bLookHarderForPageNumbers = true;
    settings.iBreakPagesMethod = CImportSettings::BREAK_EVERY;
    settings.iBreakPagesEvery = 40;
    // The calls come in a fixed order. First page is set only when automatic numbering is off.
    // Header and footer limits follow when enabled, even a limit of 0, then look-harder, then the
    // break method. Breaking every 40 lines turns estimation on and sets that page length.
    EXPECT_THAT(Applied(settings), ElementsAre("first page -5", "headers 3", "footers 0", "look harder 1",
                                               "estimate 1", "page length 40"));

    CImportSettings after;
    after.iBreakPagesMethod = CImportSettings::BREAK_AFTER_PATTERN;
    after.szBreakPagesAfterPattern = "CERTIFICATE";
    after.iBreakPagesAfter = 2;
    // A break-after pattern passes its count as a positive offset.
    EXPECT_THAT(Applied(after), ElementsAre("estimate 0", "pattern 'CERTIFICATE' 2"));

    CImportSettings before;
    before.iBreakPagesMethod = CImportSettings::BREAK_BEFORE_PATTERN;
    before.szBreakPagesBeforePattern = "Page";
    before.iBreakPagesBefore = 3;
    // A break-before pattern passes its count negated, so 3 becomes -3.
    EXPECT_THAT(Applied(before), ElementsAre("estimate 0", "pattern 'Page' -3"));

    before.szBreakPagesBeforePattern.clear();  // a pattern method without its pattern
    // With the pattern empty, no pattern call is made and only estimation is set.
    EXPECT_THAT(Applied(before), ElementsAre("estimate 0"));
}

TEST_F(ImportSettingsTest, SavedSettingsLoadBackAndMissingOnesKeepDefaults)
{
    CImportSettings loaded;
    loaded.iMaxFooters = 3;
    // Load starts from the defaults, so the 3 set beforehand is gone when nothing is stored.
    loaded.Load(Registry());
    EXPECT_EQ(loaded, CImportSettings());

    CImportSettings saved;
    saved.bNumberPagesAutomatically = false;
    saved.iNumberPagesFrom = 9999;
    saved.bStripBlankLines = false;
    saved.bShowThisDialogWhenImporting = true;
    saved.iBreakPagesMethod = 3;
    // Leading and trailing spaces and embedded quotes in a pattern must survive the round trip.
    saved.szBreakPagesBeforePattern = "  Page \"x\" ";
    saved.bLimitHeaders = true;
    saved.iMaxHeaders = 0;
    ASSERT_TRUE(saved.Save(Registry()));
    loaded.Load(Registry());
    EXPECT_EQ(loaded, saved);
    int stored = -1;
    Registry().ReadDword("StripBlankLines", stored, -1);
    // Bools are stored as numbers, with false stored as 0.
    EXPECT_EQ(stored, 0);
}

TEST_F(ImportSettingsTest, StoredValuesOutsideTheirRangeKeepTheDefault)
{
    // Method 7 and a page length of 4 are out of range, so the defaults 0 and 25 are kept. -99 is
    // within range. A stored 5 for a bool loads as true.
    Registry().WriteDword("BreakPagesMethod", 7);
    Registry().WriteDword("BreakPagesEvery", 4);
    Registry().WriteDword("NumberPagesFrom", -99);
    Registry().WriteDword("LimitHeaders", 5);
    CImportSettings loaded;
    loaded.Load(Registry());
    EXPECT_EQ(loaded.iBreakPagesMethod, 0);
    EXPECT_EQ(loaded.iBreakPagesEvery, 25);
    EXPECT_EQ(loaded.iNumberPagesFrom, -99);
    EXPECT_TRUE(loaded.bLimitHeaders);
    EXPECT_TRUE(Logged("The stored import option BreakPagesMethod=7 is outside 0..3; the default 0 is used"));
}

TEST(ImportSettings, SettingFromText)
{
    struct {
        const char* name;
        const char* text;
        bool accepted;
        const char* after;
    } cases[] = {
        {"BreakPagesMethod", "1", true, "1"},
        {"breakpagesmethod", "3", true, "3"},
        {"BreakPagesMethod", "4", false, "0"},
        {"BreakPagesMethod", "1x", false, "0"},
        {"BreakPagesMethod", "", false, "0"},
        {"NumberPagesFrom", "-99", true, "-99"},
        {"NumberPagesFrom", "-100", false, "1"},
        {"BreakPagesEvery", "200", true, "200"},
        {"MaxHeaders", "11", false, "10"},
        {"StripBlankLines", "no", true, "0"},
        {"LimitFooters", "TRUE", true, "1"},
        {"LimitFooters", "2", false, "0"},
        {"BreakPagesAfterPattern", "Page -", true, "Page -"},
        {"BreakPagesAfterPattern", "two\nlines", false, ""},
    };
    // Names match regardless of case, and numbers must be whole text within range. Bools accept
    // words such as no and TRUE but reject 2, and patterns may not span lines. A rejected value
    // fills error and leaves the default, which Get shows as text.
    for (const auto& c : cases) {
        CImportSettings settings;
        const CImportSettings::SOption* option = CImportSettings::FindOption(c.name);
        ASSERT_NE(option, nullptr) << c.name;
        std::string error;
        EXPECT_EQ(settings.Set(*option, c.text, error), c.accepted) << c.name << "=" << c.text;
        EXPECT_EQ(error.empty(), c.accepted) << c.name << "=" << c.text;
        EXPECT_EQ(settings.Get(*option), c.after) << c.name << "=" << c.text;
    }
    EXPECT_EQ(CImportSettings::FindOption("NoSuchOption"), nullptr);
    // Fifteen options are defined in all.
    EXPECT_EQ(CImportSettings::Options().size(), 15u);
}

}  // namespace
