/*
 * Builds the exception from a result code and a printf-style message, cut to fit the fixed buffer.
 */
#include "importer/CException.h"

#include <cstdarg>
#include <cstdio>

namespace IMPORTER {

CException::CException(std::int32_t code, const char* format, ...) : m_iCode(code)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(m_szMessage, sizeof m_szMessage, format, args);
    va_end(args);
}

}  // namespace IMPORTER
