#pragma once

#include "control/CRegistryHive.h"

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// What identifies one version of a hive file: a replaced hive is a new file.
struct SHiveStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const SHiveStamp&) const = default;
};

// The outcome of changing a hive.
struct SHiveWrite {
    enum EStage { DONE, OPEN_KEY, SET_VALUE };
    EStage eFailedAt = DONE;
    int iError = 0;                   // errno of the failure
    std::vector<SHiveDamage> damage;  // damage of the hive that was replaced
    std::string szDamagedCopy;        // where that hive's old text was kept
};

// The file behind one root of the settings store. HKEY_CURRENT_USER lies in
// $XDG_CONFIG_HOME/kapmaker/HKCU.reg, the other roots in /etc/kapmaker (HKLM.reg, HKCR.reg, HKU.reg);
// $KAPMAKER_REGISTRY_DIR puts all four in one folder.
//
// A change runs under an advisory lock on "<hive>.lock", re-reads the hive, and replaces it by a
// complete new file (written beside it, synced, renamed), so that concurrent writers keep each other's
// values and a crash leaves the old hive whole.
class CHiveFile {
public:
    static constexpr off_t MAX_HIVE_BYTES = 8 * 1024 * 1024;

    explicit CHiveFile(HKEY root);

    static std::string PathFor(HKEY root);
    const std::string& Path() const { return m_szPath; }

    // Reads and parses the hive. Returns 0 or an errno (ENOENT when there is no hive). A hive larger than
    // MAX_HIVE_BYTES is read up to that size, and truncated is set.
    int Read(CRegistryHive& hive, SHiveStamp& stamp, bool& truncated) const;

    SHiveWrite Update(const std::function<void(CRegistryHive&)>& change) const;

private:
    int LockExclusive(int& lockFd) const;
    int WriteReplacing(const std::string& target, const std::string& text, mode_t mode) const;

    HKEY m_root;
    std::string m_szPath;
};
