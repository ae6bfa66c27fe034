// Settings hives are text files anyone may edit. Parsing must survive any bytes, and whatever it keeps
// must come back unchanged from the text the store writes.
#include "control/CRegistryHive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        CRegistryHive hive = CRegistryHive::Parse(text, root);
        CRegistryHive again = CRegistryHive::Parse(hive.Serialise(), root);
        if (!again.Damage().empty() || again.Keys() != hive.Keys()) {
            std::abort();
        }
    }
    return 0;
}
