#pragma once

#include "control/CHiveFile.h"
#include "control/RegistryTypes.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class IEXEApp;
struct SRegValue;

// The settings store: named values under one key of one root, kept in the file-backed hives of
// CHiveFile. Reads on HKEY_CURRENT_USER fall back to HKEY_LOCAL_MACHINE, so an installer can preset
// values for every user. Every failure goes to the run log only; callers get an empty string, their
// default or false.
class CRegistry {
public:
    static constexpr int STRING_BUFFER_BYTES = 1024;
    static constexpr std::size_t MAX_KEY_PATH = 127;

    CRegistry(IEXEApp* app, HKEY root, const char* keyPath);
    virtual ~CRegistry() = default;

    // On the object's own root and key.
    std::string ReadString(const char* name);
    bool ReadStringInto(const char* name, char* buffer, int size);
    int ReadDword(const char* name, int& value, int defaultValue);  // 0, or -1 with the default stored
    bool ReadBytes(const char* name, void* buffer, int size, int* length = nullptr);
    bool WriteString(const char* name, const char* text);
    bool WriteDword(const char* name, int value);
    bool WriteBytes(const char* name, const void* data, int length);
    std::string ReadStringFromRoot(HKEY root, const char* name);
    bool WriteStringToRoot(HKEY root, const char* name, const char* text);
    static const char* RootKeyName(HKEY root);

    HKEY Root() const { return m_root; }
    const std::string& KeyPath() const { return m_szKeyPath; }

    // With an explicit root and key path. An empty value name is the key's default value.
    bool ReadStringValue(HKEY root, const char* keyPath, const char* name, char* buffer, int size,
                         bool fallback);
    bool ReadDwordValue(HKEY root, const char* keyPath, const char* name, std::uint32_t& value,
                        std::uint32_t defaultValue, bool fallback);
    bool ReadBytesValue(HKEY root, const char* keyPath, const char* name, void* buffer, int size, int* length,
                        bool fallback);
    bool WriteStringValue(HKEY root, const char* keyPath, const char* name, const char* text);
    bool WriteDwordValue(HKEY root, const char* keyPath, const char* name, std::uint32_t value);
    bool WriteBytesValue(HKEY root, const char* keyPath, const char* name, const void* data, int length);

private:
    enum class EKind { STRING, DWORD, BYTES };

    bool ReadValue(HKEY root, const char* keyPath, const char* name, EKind kind, void* destination, int size,
                   int* length, bool fallback);
    bool FindValue(HKEY root, const char* keyPath, const char* name, EKind kind, void* destination, int size,
                   int* length);
    bool CopyNumber(HKEY root, const char* name, const SRegValue* value, std::uint32_t& number);
    bool CopyString(HKEY root, const char* name, const SRegValue* value, char* buffer, int size);
    static bool CopyBytes(const SRegValue* value, void* buffer, int size, int* length);
    int LoadHive(HKEY root, CRegistryHive& hive);
    void ReportDamage(const std::string& path, const std::vector<SHiveDamage>& damage);
    bool WriteValue(HKEY root, const char* keyPath, const char* name, std::uint32_t type, std::string data);
    std::string ErrorText(int error);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    IEXEApp* m_pApp;
    HKEY m_root;
    std::string m_szKeyPath;
    std::mutex m_lock;
    std::map<HKEY, SHiveStamp> m_reportedDamage;
};
