#pragma once

#include <string>
#include <variant>
#include <vector>

class CRegistry;
class ITranscriptImporter;

// The user's import options as stored in the settings, with their defaults and ranges, and how they
// configure the importer before an import. Both programs and the options dialog use this one table.
class CImportSettings {
public:
    enum EBreakPagesMethod {
        BREAK_AUTOMATIC = 0,
        BREAK_EVERY = 1,
        BREAK_AFTER_PATTERN = 2,
        BREAK_BEFORE_PATTERN = 3
    };

    bool bNumberPagesAutomatically = true;
    int iNumberPagesFrom = 1;
    bool bStripBlankLines = true;
    bool bShowThisDialogWhenImporting = false;
    bool bLookHarderForPageNumbers = false;
    int iBreakPagesMethod = BREAK_AUTOMATIC;
    int iBreakPagesEvery = 25;
    int iBreakPagesAfter = 1;
    std::string szBreakPagesAfterPattern;
    int iBreakPagesBefore = 1;
    std::string szBreakPagesBeforePattern;
    bool bLimitHeaders = false;
    int iMaxHeaders = 10;
    bool bLimitFooters = false;
    int iMaxFooters = 10;

    // One stored value: its name, the member it fills, and for numbers the allowed range.
    struct SOption {
        const char* szName;
        std::variant<bool CImportSettings::*, int CImportSettings::*, std::string CImportSettings::*> member;
        int iMin = 0;
        int iMax = 1;
    };
    static const std::vector<SOption>& Options();
    static const SOption* FindOption(const std::string& name);  // ignores case

    // Reads every value; one that is missing or out of its range keeps its default.
    void Load(CRegistry& registry);
    bool Save(CRegistry& registry) const;  // false when any value could not be written
    bool SaveOne(CRegistry& registry, const SOption& option) const;
    void ApplyTo(ITranscriptImporter& importer) const;

    // A value as text ("1"/"0" for flags), and set from text; false with the reason when the text is not
    // a value of the option.
    std::string Get(const SOption& option) const;
    bool Set(const SOption& option, const std::string& text, std::string& error);

    bool operator==(const CImportSettings&) const = default;
};
