/*
 * Keeps the process-wide application pointer in an atomic for cross-thread access.
 */
#include "control/IEXEApp.h"

#include <atomic>

namespace {
std::atomic<IEXEApp*> g_app{nullptr};
}

IEXEApp* GetExeApp()
{
    return g_app.load();
}

void SetExeApp(IEXEApp* app)
{
    g_app.store(app);
}
