#pragma once

#include "control/CImportSettings.h"

#include <functional>

// The entry fields of the import options: the numbers and patterns that go with a choice.
enum class EImportField {
    FIRST_PAGE_NUMBER,
    BREAK_EVERY,
    BREAK_AFTER_COUNT,
    BREAK_AFTER_PATTERN,
    BREAK_BEFORE_COUNT,
    BREAK_BEFORE_PATTERN,
    MAX_HEADERS,
    MAX_FOOTERS,
};

inline constexpr EImportField kImportFields[] = {
    EImportField::FIRST_PAGE_NUMBER,   EImportField::BREAK_EVERY,        EImportField::BREAK_AFTER_COUNT,
    EImportField::BREAK_AFTER_PATTERN, EImportField::BREAK_BEFORE_COUNT, EImportField::BREAK_BEFORE_PATTERN,
    EImportField::MAX_HEADERS,         EImportField::MAX_FOOTERS,
};

// The stored option a field holds.
const CImportSettings::SOption& ImportFieldOption(EImportField field);
bool IsImportPatternField(EImportField field);

// A field takes input only while its choice is made: sequential page numbers, its page-break method, its
// header or footer limit.
bool IsImportFieldEnabled(const CImportSettings& settings, EImportField field);

// The choices can be saved, or imported with, only when every field they use holds something.
bool CanAcceptImportOptions(const CImportSettings& settings,
                            const std::function<bool(EImportField)>& isEmpty);
