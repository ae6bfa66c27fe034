#pragma once

class ILogger;

// The exhibit window's own log lines and alerts, shared by its toolkit-free flows. An alert is logged as
// "Alert: %s" and shown as a warning.
void WorkspaceLog(ILogger* logger, const char* format, ...) __attribute__((format(printf, 2, 3)));
void WorkspaceAlert(ILogger* logger, const char* format, ...) __attribute__((format(printf, 2, 3)));
