/*
 * Reads and writes typed values in the settings hives, one file-backed hive per root. A read loads
 * the whole hive of the root, checks that the key exists, and copies the value when its type and
 * size fit. If that fails on HKEY_CURRENT_USER and fallback is asked for, the same read runs on
 * HKEY_LOCAL_MACHINE. Every read method on the object's own key asks for fallback;
 * ReadStringFromRoot does not. A write hands one change to CHiveFile::Update. Damage found while
 * loading is logged only while the run log is on, and once per root for each hive stamp, tracked
 * in m_reportedDamage under m_lock.
 */
#include "control/CRegistry.h"

#include "control/AppLog.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

// Caps the damage lines logged one by one; LoadHive and WriteValue report the rest in a single
// summary line.
constexpr std::size_t MAX_DAMAGE_LINES_LOGGED = 10;

// Null names and paths are treated as empty; for a value name, empty means the key's default
// value.
const char* Text(const char* name)
{
    return name ? name : "";
}

// Example: "  abc\t" gives "abc". A value made only of blanks gives an empty string.
std::string Trimmed(const char* text)
{
    const char* blanks = " \t\r\n\v\f";
    std::string value(text);
    std::size_t first = value.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return "";
    }
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

// Stored string data keeps its terminating zero, the same form in which the hive parser stores
// quoted strings.
std::string StringData(const char* text)
{
    return std::string(Text(text)) + '\0';
}

// Little-endian order: 0x12345678 becomes the bytes 78 56 34 12, the order CopyNumber reads back.
std::string DwordData(std::uint32_t value)
{
    return {static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
            static_cast<char>(value >> 24)};
}

}  // namespace

// A key path longer than MAX_KEY_PATH (127) characters is cut to that length, not refused.
CRegistry::CRegistry(IEXEApp* app, HKEY root, const char* keyPath)
    : m_pApp(app), m_root(root), m_szKeyPath(std::string(Text(keyPath)).substr(0, MAX_KEY_PATH))
{
}

const char* CRegistry::RootKeyName(HKEY root)
{
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return "HKClassesRoot";
        case HKEY_CURRENT_USER:
            return "HKCU";
        case HKEY_LOCAL_MACHINE:
            return "HKLM";
        case HKEY_USERS:
            return "HKUsers";
    }
    return "(unknown HKEY)";
}

void CRegistry::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppLogV(m_pApp, "CRegistry", format, args);
    va_end(args);
}

std::string CRegistry::ErrorText(int error)
{
    // Without an app or a logger, the error text is empty.
    ILogger* logger = m_pApp ? m_pApp->GetLogger() : nullptr;
    return logger ? logger->GetSystemErrorText(static_cast<std::uint32_t>(error)) : "";
}

// Gives an empty string when the value is missing, too long or not a string, because
// ReadStringValue clears the buffer and a failed copy never writes to it.
std::string CRegistry::ReadString(const char* name)
{
    char buffer[STRING_BUFFER_BYTES];
    ReadStringValue(m_root, m_szKeyPath.c_str(), name, buffer, sizeof buffer, true);
    return Trimmed(buffer);
}

bool CRegistry::ReadStringInto(const char* name, char* buffer, int size)
{
    return ReadStringValue(m_root, m_szKeyPath.c_str(), name, buffer, size, true);
}

// Example: a missing value with default 10 stores 10 in value and returns -1.
int CRegistry::ReadDword(const char* name, int& value, int defaultValue)
{
    std::uint32_t number = 0;
    bool ok = ReadDwordValue(m_root, m_szKeyPath.c_str(), name, number,
                             static_cast<std::uint32_t>(defaultValue), true);
    value = static_cast<int>(number);
    return ok ? 0 : -1;
}

bool CRegistry::ReadBytes(const char* name, void* buffer, int size, int* length)
{
    return ReadBytesValue(m_root, m_szKeyPath.c_str(), name, buffer, size, length, true);
}

bool CRegistry::WriteString(const char* name, const char* text)
{
    return WriteStringValue(m_root, m_szKeyPath.c_str(), name, text);
}

bool CRegistry::WriteDword(const char* name, int value)
{
    return WriteDwordValue(m_root, m_szKeyPath.c_str(), name, static_cast<std::uint32_t>(value));
}

bool CRegistry::WriteBytes(const char* name, const void* data, int length)
{
    return WriteBytesValue(m_root, m_szKeyPath.c_str(), name, data, length);
}

std::string CRegistry::ReadStringFromRoot(HKEY root, const char* name)
{
    char buffer[STRING_BUFFER_BYTES];
    ReadStringValue(root, m_szKeyPath.c_str(), name, buffer, sizeof buffer, false);
    return Trimmed(buffer);
}

bool CRegistry::WriteStringToRoot(HKEY root, const char* name, const char* text)
{
    return WriteStringValue(root, m_szKeyPath.c_str(), name, text);
}

bool CRegistry::ReadStringValue(HKEY root, const char* keyPath, const char* name, char* buffer, int size,
                                bool fallback)
{
    if (!buffer || size <= 0) {
        return false;
    }
    // Clearing the first byte means callers see an empty string on every failure, on both roots.
    buffer[0] = '\0';
    return ReadValue(root, keyPath, name, EKind::STRING, buffer, size, nullptr, fallback);
}

bool CRegistry::ReadDwordValue(HKEY root, const char* keyPath, const char* name, std::uint32_t& value,
                               std::uint32_t defaultValue, bool fallback)
{
    if (ReadValue(root, keyPath, name, EKind::DWORD, &value, sizeof value, nullptr, fallback)) {
        return true;
    }
    // The default is stored only after every root tried has failed, because a failed copy leaves
    // value untouched.
    value = defaultValue;
    return false;
}

bool CRegistry::ReadBytesValue(HKEY root, const char* keyPath, const char* name, void* buffer, int size,
                               int* length, bool fallback)
{
    // length reads 0 after any failure. A size of 0 still succeeds for an empty stored value.
    if (length) {
        *length = 0;
    }
    return buffer && size >= 0 &&
           ReadValue(root, keyPath, name, EKind::BYTES, buffer, size, length, fallback);
}

bool CRegistry::ReadValue(HKEY root, const char* keyPath, const char* name, EKind kind, void* destination,
                          int size, int* length, bool fallback)
{
    if (FindValue(root, keyPath, name, kind, destination, size, length)) {
        return true;
    }
    // The fallback stops after one step, because the second call runs on HKEY_LOCAL_MACHINE, which
    // is never followed by another root.
    if (fallback && root == HKEY_CURRENT_USER) {
        return ReadValue(HKEY_LOCAL_MACHINE, keyPath, name, kind, destination, size, length, fallback);
    }
    return false;
}

// Opens the key and copies the value into the destination when it fits: a number of exactly four bytes of
// any type, a string of the string types with room for its terminator, a byte block of any type.
bool CRegistry::FindValue(HKEY root, const char* keyPath, const char* name, EKind kind, void* destination,
                          int size, int* length)
{
    keyPath = Text(keyPath);
    name = Text(name);
    CRegistryHive hive(root);
    int error = LoadHive(root, hive);
    // A hive that holds no such key is logged like a hive that cannot be read, with ENOENT as its
    // error text. A missing value in an existing key reaches the copy step as null.
    if (!error && !hive.HasKey(keyPath)) {
        error = ENOENT;
    }
    if (error) {
        Log("Failed to open key %s %s %s (error code %d, '%s')", RootKeyName(root), keyPath, name, error,
            ErrorText(error).c_str());
        return false;
    }
    const SRegValue* value = hive.FindValue(keyPath, name);
    // Number reads return without a success or failure line; string and byte reads log one either
    // way.
    if (kind == EKind::DWORD) {
        return CopyNumber(root, name, value, *static_cast<std::uint32_t*>(destination));
    }
    bool found = kind == EKind::STRING ? CopyString(root, name, value, static_cast<char*>(destination), size)
                                       : CopyBytes(value, destination, size, length);
    const char* what = kind == EKind::STRING ? "entry" : "Registry entry";
    Log(found ? "Successfully read %s %s from %s" : "Failed to read %s %s from %s", what, name,
        RootKeyName(root));
    return found;
}

bool CRegistry::CopyNumber(HKEY root, const char* name, const SRegValue* value, std::uint32_t& number)
{
    // A missing number is not logged here; one stored with another size than four bytes is logged
    // and fails.
    if (value && value->data.size() != 4) {
        Log("Entry %s in %s holds %zu bytes, not a 4-byte number", name, RootKeyName(root),
            value->data.size());
    }
    if (!value || value->data.size() != 4) {
        return false;
    }
    number = 0;
    // The bytes are combined from the last to the first, so 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i) {
        number = (number << 8) | static_cast<unsigned char>(value->data[static_cast<std::size_t>(i)]);
    }
    return true;
}

bool CRegistry::CopyString(HKEY root, const char* name, const SRegValue* value, char* buffer, int size)
{
    if (!value) {
        return false;
    }
    // Both REG_SZ and REG_EXPAND_SZ count as strings. The text up to its first zero is copied with
    // the terminator, and the whole stored data must also fit. Example: with size 1024, the data
    // "abc\0" copies four bytes, while 1025 bytes of data fail even when the text is short.
    bool isString = value->uType == REG_SZ || value->uType == REG_EXPAND_SZ;
    std::size_t textLength = std::strlen(value->data.c_str());
    bool fits =
        value->data.size() <= static_cast<std::size_t>(size) && textLength < static_cast<std::size_t>(size);
    if (!isString) {
        Log("Entry %s in %s is not a string (type %u)", name, RootKeyName(root), value->uType);
    } else if (!fits) {
        Log("Entry %s in %s is longer than the %d-byte buffer", name, RootKeyName(root), size);
    }
    if (!isString || !fits) {
        return false;
    }
    std::memcpy(buffer, value->data.c_str(), textLength + 1);
    return true;
}

bool CRegistry::CopyBytes(const SRegValue* value, void* buffer, int size, int* length)
{
    // Any value type is accepted as bytes. Data larger than size fails and leaves the buffer
    // untouched.
    if (!value || value->data.size() > static_cast<std::size_t>(size)) {
        return false;
    }
    std::memcpy(buffer, value->data.data(), value->data.size());
    if (length) {
        *length = static_cast<int>(value->data.size());
    }
    return true;
}

int CRegistry::LoadHive(HKEY root, CRegistryHive& hive)
{
    CHiveFile file(root);
    SHiveStamp stamp;
    bool truncated = false;
    int error = file.Read(hive, stamp, truncated);
    ILogger* logger = m_pApp ? m_pApp->GetLogger() : nullptr;
    // A read error is returned for FindValue to log. Damage or truncation is reported only when
    // the run log is on, so it is not marked as reported while it cannot be written.
    if (error || (hive.Damage().empty() && !truncated) || !logger || !logger->IsLoggingOn()) {
        return error;  // damage is reported once the run log can take it
    }
    {
        // The lock covers only the check and the record. If another read with the same stamp
        // happens later, it returns quietly, so each damaged file is reported once per root.
        std::lock_guard<std::mutex> guard(m_lock);
        auto reported = m_reportedDamage.find(root);
        if (reported != m_reportedDamage.end() && reported->second == stamp) {
            return 0;
        }
        m_reportedDamage[root] = stamp;
    }
    if (truncated) {
        Log("The settings hive '%s' is larger than %lld bytes; only that much of it is read",
            file.Path().c_str(), static_cast<long long>(CHiveFile::MAX_HIVE_BYTES));
    }
    ReportDamage(file.Path(), hive.Damage());
    return 0;
}

void CRegistry::ReportDamage(const std::string& path, const std::vector<SHiveDamage>& damage)
{
    for (std::size_t i = 0; i < damage.size() && i < MAX_DAMAGE_LINES_LOGGED; ++i) {
        Log("The settings hive '%s' is damaged at line %d (%s); the line is ignored", path.c_str(),
            damage[i].iLine, damage[i].szReason.c_str());
    }
    // Example: 13 damaged lines give lines for the first 10, then one line saying 3 more.
    if (damage.size() > MAX_DAMAGE_LINES_LOGGED) {
        Log("The settings hive '%s' has %zu more damaged lines", path.c_str(),
            damage.size() - MAX_DAMAGE_LINES_LOGGED);
    }
}

bool CRegistry::WriteStringValue(HKEY root, const char* keyPath, const char* name, const char* text)
{
    return WriteValue(root, keyPath, name, REG_SZ, StringData(text));
}

bool CRegistry::WriteDwordValue(HKEY root, const char* keyPath, const char* name, std::uint32_t value)
{
    return WriteValue(root, keyPath, name, REG_DWORD, DwordData(value));
}

bool CRegistry::WriteBytesValue(HKEY root, const char* keyPath, const char* name, const void* data,
                                int length)
{
    std::string bytes;
    // A null pointer or a length of zero or less writes an empty byte value instead of failing.
    if (data && length > 0) {
        bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(length));
    }
    return WriteValue(root, keyPath, name, REG_BINARY, std::move(bytes));
}

bool CRegistry::WriteValue(HKEY root, const char* keyPath, const char* name, std::uint32_t type,
                           std::string data)
{
    keyPath = Text(keyPath);
    name = Text(name);
    // Names and paths holding control characters are refused before the file is touched, because a
    // newline or similar in a key or value name would break the hive's line-based text. The logged
    // reason is the text for EINVAL.
    if (!IsStorableKeyPath(keyPath)) {
        Log("RegCreateKeyEx %s %s failed: %s", RootKeyName(root), keyPath, ErrorText(EINVAL).c_str());
        return false;
    }
    if (!IsStorableValueName(name)) {
        Log("RegSetValueEx %s %s failed: %s", RootKeyName(root), name, ErrorText(EINVAL).c_str());
        return false;
    }
    CHiveFile file(root);
    // The lambda runs inside Update on the loaded hive. The data is moved into the hive, which is
    // why WriteValue takes its own copy by value.
    SHiveWrite result =
        file.Update([&](CRegistryHive& hive) { hive.SetValue(keyPath, name, type, std::move(data)); });
    // Damage found while loading the hive for this write is reported only when the rewrite
    // succeeded, together with where the damaged old text was kept.
    if (!result.damage.empty() && result.eFailedAt == SHiveWrite::DONE) {
        ReportDamage(file.Path(), result.damage);
        Log("The damaged settings hive '%s' is rewritten; its old text is kept in '%s'", file.Path().c_str(),
            result.szDamagedCopy.c_str());
    }
    // Failures are told apart by the step that failed: opening or creating the key, or setting the
    // value.
    if (result.eFailedAt == SHiveWrite::OPEN_KEY) {
        Log("RegCreateKeyEx %s %s failed: %s", RootKeyName(root), keyPath, ErrorText(result.iError).c_str());
    } else if (result.eFailedAt == SHiveWrite::SET_VALUE) {
        Log("RegSetValueEx %s %s failed: %s", RootKeyName(root), name, ErrorText(result.iError).c_str());
    }
    return result.eFailedAt == SHiveWrite::DONE;
}
