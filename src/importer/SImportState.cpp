/*
 * Records results, lists over-long lines and numbers exhibits for the shared import state.
 */
#include "importer/SImportState.h"

#include "importer/CImportLog.h"

#include <atomic>

void SImportState::SetResult(int code, const char* format, ...)
{
    iResultCode = code;
    va_list args;
    va_start(args, format);
    // The formatted message is cut to the 1023 characters szErrorText allows.
    szErrorText = IImportLog::FormatV(format, args).substr(0, 1023);
    va_end(args);
}

std::string SImportState::OverLongLineNumbers() const
{
    std::string numbers;
    for (int line : overLongLines) {
        numbers += (numbers.empty() ? "" : ", ") + std::to_string(line);
    }
    if (iOverLongLineCount > static_cast<int>(overLongLines.size())) {
        numbers += ", ...";
    }
    return numbers;
}

std::string NextExhibitId()
{
    static std::atomic<int> next{0};
    // Atomic, so concurrent calls never share a number.
    return "Exh" + std::to_string(next++);
}
