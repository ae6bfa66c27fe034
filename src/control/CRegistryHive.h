#pragma once

#include "control/RegistryTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One named value: its type and its raw bytes (a string's bytes end with its terminating zero).
struct SRegValue {
    std::string szName;
    std::uint32_t uType = REG_NONE;
    std::string data;
    bool operator==(const SRegValue&) const = default;
};

struct SRegKey {
    std::string szPath;
    std::vector<SRegValue> values;
    bool operator==(const SRegKey&) const = default;
};

// A line of a hive that could not be read, with the reason.
struct SHiveDamage {
    int iLine = 0;
    std::string szReason;
};

// The keys and values of one root's hive in its ".reg" text form:
//   REGEDIT4
//   [HKEY_CURRENT_USER\Software\Verbatix\ActiveKAPMaker\Settings]
//   "TranscriptPath"="/home/ann/depos/"
//   "Column0Width"=dword:000001f4
//   "Blob"=hex:01,02
// Key paths and value names compare without regard to ASCII case. Lines that do not parse are skipped
// and listed as damage; everything else in the text is kept.
class CRegistryHive {
public:
    explicit CRegistryHive(HKEY root = HKEY_CURRENT_USER) : m_root(root) {}

    static CRegistryHive Parse(std::string_view text, HKEY root);
    std::string Serialise() const;

    bool HasKey(std::string_view path) const;
    const SRegValue* FindValue(std::string_view keyPath, std::string_view name) const;
    void SetValue(std::string_view keyPath, std::string_view name, std::uint32_t type, std::string data);

    HKEY Root() const { return m_root; }
    const std::vector<SRegKey>& Keys() const { return m_keys; }
    const std::vector<SHiveDamage>& Damage() const { return m_damage; }

private:
    SRegKey* FindKey(std::string_view path);
    const SRegKey* FindKey(std::string_view path) const;
    SRegKey& KeyFor(std::string_view path);
    void ParseSection(std::string_view line, int lineNumber, int& current);
    void ParseValueLine(std::string_view line, int lineNumber, int current);
    void AddDamage(int lineNumber, std::string reason);

    HKEY m_root;
    std::vector<SRegKey> m_keys;
    std::vector<SHiveDamage> m_damage;
};

// The root's name as a hive's key lines spell it, "HKEY_CURRENT_USER" and so on.
const char* RootFullName(HKEY root);
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// True when a key path or value name can be stored: no control characters (and, for key paths, no
// empty component between backslashes).
bool IsStorableKeyPath(std::string_view path);
bool IsStorableValueName(std::string_view name);
