/*
 * Hands the argument list to the application's logger; nothing is written when the application or
 * its logger is null.
 */
#include "control/AppLog.h"

#include "control/IEXEApp.h"
#include "control/ILogger.h"

void AppLogV(IEXEApp* app, const char* source, const char* format, va_list args)
{
    ILogger* logger = app ? app->GetLogger() : nullptr;
    if (logger) {
        logger->Log(source, format, args);
    }
}
