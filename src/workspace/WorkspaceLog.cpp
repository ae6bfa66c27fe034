/*
 * Forwards the workspace's log lines and alerts to the logger under one source name, doing nothing
 * when there is no logger.
 */
#include "workspace/WorkspaceLog.h"

#include "control/ILogger.h"

#include <cstdarg>
#include <cstdio>

namespace {
constexpr char kSource[] = "CExhibitWnd";
}

void WorkspaceLog(ILogger* logger, const char* format, ...)
{
    if (logger == nullptr)
        return;
    va_list args;
    va_start(args, format);
    logger->Log(kSource, format, args);
    va_end(args);
}

void WorkspaceAlert(ILogger* logger, const char* format, ...)
{
    if (logger == nullptr)
        return;
    char text[2048];
    va_list args;
    va_start(args, format);
    // Longer alerts are cut at 2047 characters. The text is then passed as a %s argument, so any %
    // it contains is not read as a format.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    logger->LogF(kSource, "Alert: %s", text);
    logger->ShowWarning(text);
}
