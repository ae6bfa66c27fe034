#pragma once

#include <cstdarg>

class IEXEApp;

// Writes one run-log line through the application's logger, when there is one. Each class's own
// logging method passes its class name as the source.
void AppLogV(IEXEApp* app, const char* source, const char* format, va_list args)
    __attribute__((format(printf, 3, 0)));
