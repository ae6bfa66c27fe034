/*
 * Keeps the process-wide provider in an atomic pointer; GetPtxProvider falls back to one static
 * not-registered provider while none is installed.
 */
#include "formats/IPtxProvider.h"

#include <atomic>

namespace {

std::atomic<IPtxProvider*> g_installedProvider{nullptr};

}  // namespace

IPtxProvider& GetPtxProvider()
{
    static CPtxNotRegisteredProvider notRegistered;
    IPtxProvider* installed = g_installedProvider.load();
    return installed ? *installed : notRegistered;
}

void SetPtxProvider(IPtxProvider* provider)
{
    g_installedProvider.store(provider);
}
