/*
 * Reads and writes one settings hive as the text of a .reg export limited to one root. Parse
 * splits the text into lines and joins hex lines continued by a backslash. It skips the header,
 * blank lines and comments, then hands key lines to ParseSection and all other lines to
 * ParseValueLine. A line that cannot be read is recorded as damage with its number and otherwise
 * ignored, so one bad line never loses the rest. ParseSection passes the index of the current key
 * to later value lines through current; -1 turns them into damage. Serialise writes keys and
 * values back in stored order. Paths and names match regardless of ASCII case.
 */
#include "control/CRegistryHive.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

// Either header is accepted on the first line; Serialise always writes the ANSI one.
constexpr std::string_view HEADER_ANSI = "REGEDIT4";
constexpr std::string_view HEADER_UNICODE = "Windows Registry Editor Version 5.00";
// Serialise breaks hex data after every 25 bytes, with a backslash, a newline and two spaces of
// indent.
constexpr int HEX_BYTES_PER_LINE = 25;

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Every byte below space counts as a control character, and so does DEL; bytes from 0x80 up count
// as ordinary characters.
bool IsControl(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// Only spaces and tabs are trimmed; the CR of a CRLF line end is removed by NextLine instead.
std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = LowerAscii(c);
    return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// Parses 1 to maxDigits hex digits that make up the whole of text.
bool ParseHexNumber(std::string_view text, std::size_t maxDigits, std::uint32_t& value)
{
    // Example: "1A" with maxDigits 2 gives 26, while "" and "123" fail. At most 8 digits are ever
    // allowed, so the value cannot overflow 32 bits.
    if (text.empty() || text.size() > maxDigits) {
        return false;
    }
    value = 0;
    for (char c : text) {
        int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

// Reads a quoted string starting at text[0] == '"'. Backslash escapes a quote or a backslash; any other
// backslash stands for itself. Returns the length consumed, or 0 when the closing quote is missing.
std::size_t ReadQuoted(std::string_view text, std::string& out)
{
    // Example: the text "a\"b"=1 gives out a"b and returns 6, the index just past the closing
    // quote.
    out.clear();
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            return i + 1;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) {
            c = text[++i];
        }
        out.push_back(c);
    }
    return 0;
}

// Does the reverse of ReadQuoted: only backslash and quote get a backslash, so every quoted name
// or string reads back unchanged.
std::string Quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// Example: "01, ff,0a" gives three bytes. A trailing comma, as in "01,02,", is accepted, but an
// empty entry in the middle, as in "01,,02", fails. Blank text gives zero bytes.
bool ParseHexBytes(std::string_view text, std::string& bytes)
{
    bytes.clear();
    text = TrimBlanks(text);
    if (text.empty()) {
        return true;
    }
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view token = TrimBlanks(text.substr(0, comma));
        std::uint32_t value = 0;
        bool lastAndEmpty = comma == std::string_view::npos && token.empty();
        if (!lastAndEmpty) {
            if (!ParseHexNumber(token, 2, value)) {
                return false;
            }
            bytes.push_back(static_cast<char>(value));
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

// Parses the data after "Name=": a quoted string, dword:, hex: or hex(n):.
bool ParseData(std::string_view text, std::uint32_t& type, std::string& data, std::string& reason)
{
    // Nothing but blanks may follow the closing quote. The added zero makes every parsed REG_SZ
    // value end in one, which IsPlainString expects.
    if (!text.empty() && text.front() == '"') {
        std::size_t used = ReadQuoted(text, data);
        if (used == 0 || !TrimBlanks(text.substr(used)).empty()) {
            reason = "the string value is not closed by a quote";
            return false;
        }
        data.push_back('\0');
        type = REG_SZ;
        return true;
    }
    // Example: dword:ff is stored as the bytes ff 00 00 00.
    if (StartsWithIgnoringCase(text, "dword:")) {
        std::uint32_t value = 0;
        if (!ParseHexNumber(TrimBlanks(text.substr(6)), 8, value)) {
            reason = "the dword value is not 1 to 8 hex digits";
            return false;
        }
        data.assign({static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                     static_cast<char>(value >> 24)});
        type = REG_DWORD;
        return true;
    }
    // hex: gives REG_BINARY. hex(n): takes n, read as hex, as the type, so hex(2):41,00 keeps type
    // 2 with those two bytes.
    if (StartsWithIgnoringCase(text, "hex")) {
        std::string_view rest = text.substr(3);
        type = REG_BINARY;
        if (!rest.empty() && rest.front() == '(') {
            std::size_t close = rest.find(')');
            if (close == std::string_view::npos || !ParseHexNumber(rest.substr(1, close - 1), 8, type)) {
                reason = "the hex type number is damaged";
                return false;
            }
            rest.remove_prefix(close + 1);
        }
        if (rest.empty() || rest.front() != ':' || !ParseHexBytes(rest.substr(1), data)) {
            reason = "the hex bytes are damaged";
            return false;
        }
        return true;
    }
    // A "-" value, which is a deletion, and any form not handled above are both refused as damage.
    reason = text == "-" ? "value deletions are not applied in a hive" : "the value's type is not known";
    return false;
}

// Example: for 26 bytes, the comma after the 25th pair is followed by the line break, and then the
// last pair is written with no comma.
std::string HexLines(std::string_view bytes)
{
    std::string out;
    char pair[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        out += pair;
        if (i + 1 < bytes.size()) {
            out += ',';
            if ((i + 1) % HEX_BYTES_PER_LINE == 0) {
                out += "\\\n  ";
            }
        }
    }
    return out;
}

// Only REG_SZ data that ends in a zero and holds no control character other than tab is written as
// a quoted string. Anything else goes out as hex, so it reads back with the same type and bytes.
bool IsPlainString(const SRegValue& value)
{
    if (value.uType != REG_SZ || value.data.empty() || value.data.back() != '\0') {
        return false;
    }
    std::string_view text(value.data.data(), value.data.size() - 1);
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return c != '\t' && IsControl(static_cast<unsigned char>(c)); });
}

std::string DataText(const SRegValue& value)
{
    if (IsPlainString(value)) {
        return Quote(std::string_view(value.data.data(), value.data.size() - 1));
    }
    // A DWORD is written as dword: only when it holds exactly 4 bytes; any other size falls
    // through to the typed hex form.
    if (value.uType == REG_DWORD && value.data.size() == 4) {
        std::uint32_t number = 0;
        for (int i = 3; i >= 0; --i) {
            number = (number << 8) | static_cast<unsigned char>(value.data[static_cast<std::size_t>(i)]);
        }
        char text[24];
        std::snprintf(text, sizeof text, "dword:%08x", number);
        return text;
    }
    // REG_BINARY uses plain hex:; every other type writes its number in lowercase hex inside
    // hex(...).
    std::string head = "hex:";
    if (value.uType != REG_BINARY) {
        char typed[24];
        std::snprintf(typed, sizeof typed, "hex(%x):", value.uType);
        head = typed;
    }
    return head + HexLines(value.data);
}

// Only a line containing hex: or hex( is joined with the next line, so a name or string that ends
// in a backslash on its own is not.
bool IsLineContinued(std::string_view line)
{
    std::string_view trimmed = TrimBlanks(line);
    return !trimmed.empty() && trimmed.back() == '\\' &&
           (trimmed.find("hex:") != std::string_view::npos || trimmed.find("hex(") != std::string_view::npos);
}

// Takes the line and its newline off the front of text; the last line may have no newline.
// Dropping a trailing CR makes CRLF files read like LF ones.
std::string_view NextLine(std::string_view& text)
{
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

// Only ASCII letters are folded; every other byte must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

const char* RootFullName(HKEY root)
{
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return "HKEY_CLASSES_ROOT";
        case HKEY_CURRENT_USER:
            return "HKEY_CURRENT_USER";
        case HKEY_LOCAL_MACHINE:
            return "HKEY_LOCAL_MACHINE";
        case HKEY_USERS:
            return "HKEY_USERS";
    }
    return "";
}

// Any name without control characters can be stored, including the empty name, which is the
// default value.
bool IsStorableValueName(std::string_view name)
{
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return IsControl(static_cast<unsigned char>(c)); });
}

// Example: "Software\App" passes, and so does the empty path, which is the root itself. "\App",
// "App\" and "A\\B" fail because each has an empty part.
bool IsStorableKeyPath(std::string_view path)
{
    if (!IsStorableValueName(path)) {
        return false;
    }
    if (path.empty()) {
        return true;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t end = path.find('\\', start);
        if (end == start || start == path.size()) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

CRegistryHive CRegistryHive::Parse(std::string_view text, HKEY root)
{
    CRegistryHive hive(root);
    // A UTF-8 byte order mark is skipped. UTF-16 text is not decoded: the hive comes back with no
    // keys and a single damage entry.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    } else if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        hive.AddDamage(1, "the hive is UTF-16 text, which is not read");
        return hive;
    }
    // current is the index in m_keys of the key that value lines go to; it is -1 before any key
    // line and after a bad one.
    int lineNumber = 0;
    int current = -1;
    while (!text.empty()) {
        int firstLine = ++lineNumber;
        std::string joined(NextLine(text));
        // A continued line loses its last backslash, and the next line is appended without its
        // leading blanks. Damage is reported under the number of the first joined line.
        while (IsLineContinued(joined) && !text.empty()) {
            joined.erase(joined.find_last_of('\\'));
            joined += TrimBlanks(NextLine(text));
            ++lineNumber;
        }
        std::string_view line = TrimBlanks(joined);
        // A header on any later line is not skipped and ends up as damage.
        if (firstLine == 1 && (line == HEADER_ANSI || line == HEADER_UNICODE)) {
            continue;
        }
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            hive.ParseSection(line, firstLine, current);
        } else {
            hive.ParseValueLine(line, firstLine, current);
        }
    }
    return hive;
}

void CRegistryHive::ParseSection(std::string_view line, int lineNumber, int& current)
{
    current = -1;
    // The last closing bracket ends the key name, and anything after it is ignored. Example: for
    // the root HKEY_CURRENT_USER, "[HKEY_CURRENT_USER\Software\App]" selects Software\App,
    // "[HKEY_CURRENT_USER]" selects the root key with an empty path, and any other root is damage.
    std::size_t close = line.find_last_of(']');
    if (close == std::string_view::npos) {
        AddDamage(lineNumber, "the key line has no closing bracket");
        return;
    }
    std::string_view name = line.substr(1, close - 1);
    if (name.starts_with('-')) {
        AddDamage(lineNumber, "key deletions are not applied in a hive");
        return;
    }
    std::size_t slash = name.find('\\');
    std::string_view rootName = name.substr(0, slash);
    std::string_view path = slash == std::string_view::npos ? std::string_view() : name.substr(slash + 1);
    if (!EqualsIgnoringCase(rootName, RootFullName(m_root))) {
        AddDamage(lineNumber, "the key does not belong to " + std::string(RootFullName(m_root)));
        return;
    }
    if (!IsStorableKeyPath(path)) {
        AddDamage(lineNumber, "the key path is not valid");
        return;
    }
    // An index is kept instead of a pointer, because adding a key to m_keys may move its elements.
    current = static_cast<int>(&KeyFor(path) - m_keys.data());
}

void CRegistryHive::ParseValueLine(std::string_view line, int lineNumber, int current)
{
    if (current < 0) {
        AddDamage(lineNumber, "the line is not inside a key of this hive");
        return;
    }
    std::string name;
    std::size_t used = 0;
    // @ stands for the default value, which is kept with an empty name. If the same name appears
    // on a later line, SetValue replaces the earlier value.
    if (line.front() == '@') {
        used = 1;
    } else if (line.front() == '"') {
        used = ReadQuoted(line, name);
    }
    std::string_view rest = used ? TrimBlanks(line.substr(used)) : std::string_view();
    if (used == 0 || rest.empty() || rest.front() != '=') {
        AddDamage(lineNumber, "the line is neither a key nor a value");
        return;
    }
    std::uint32_t type = REG_NONE;
    std::string data;
    std::string reason;
    if (!ParseData(TrimBlanks(rest.substr(1)), type, data, reason)) {
        AddDamage(lineNumber, reason);
        return;
    }
    SetValue(m_keys[static_cast<std::size_t>(current)].szPath, name, type, std::move(data));
}

void CRegistryHive::AddDamage(int lineNumber, std::string reason)
{
    m_damage.push_back({lineNumber, std::move(reason)});
}

// Every key gets its own key line even when it has no values, so an empty key survives being
// written and read back. A value with an empty name is written as @.
std::string CRegistryHive::Serialise() const
{
    std::string out(HEADER_ANSI);
    out += "\n";
    for (const SRegKey& key : m_keys) {
        out += "\n[";
        out += RootFullName(m_root);
        if (!key.szPath.empty()) {
            out += "\\" + key.szPath;
        }
        out += "]\n";
        for (const SRegValue& value : key.values) {
            std::string name = value.szName.empty() ? "@" : Quote(value.szName);
            out += name + "=" + DataText(value) + "\n";
        }
    }
    return out;
}

const SRegKey* CRegistryHive::FindKey(std::string_view path) const
{
    auto found = std::find_if(m_keys.begin(), m_keys.end(),
                              [&](const SRegKey& key) { return EqualsIgnoringCase(key.szPath, path); });
    return found == m_keys.end() ? nullptr : &*found;
}

// Reuses the const search and casts the result back, so both searches stay the same.
SRegKey* CRegistryHive::FindKey(std::string_view path)
{
    return const_cast<SRegKey*>(std::as_const(*this).FindKey(path));
}

// A key exists when it has a line of its own or when a key below it does.
bool CRegistryHive::HasKey(std::string_view path) const
{
    // The empty path is the root and always exists. Example: with only A\B stored, HasKey("A") is
    // true through the key below it, but HasKey("AB") is false, because the character after the
    // prefix must be a backslash.
    if (path.empty() || FindKey(path)) {
        return true;
    }
    return std::any_of(m_keys.begin(), m_keys.end(), [&](const SRegKey& key) {
        return key.szPath.size() > path.size() && key.szPath[path.size()] == '\\' &&
               EqualsIgnoringCase(std::string_view(key.szPath).substr(0, path.size()), path);
    });
}

const SRegValue* CRegistryHive::FindValue(std::string_view keyPath, std::string_view name) const
{
    const SRegKey* key = FindKey(keyPath);
    if (!key) {
        return nullptr;
    }
    auto found = std::find_if(key->values.begin(), key->values.end(),
                              [&](const SRegValue& value) { return EqualsIgnoringCase(value.szName, name); });
    return found == key->values.end() ? nullptr : &*found;
}

// A missing key is created and appended, so keys are serialised in the order they were first seen
// or set.
SRegKey& CRegistryHive::KeyFor(std::string_view path)
{
    if (SRegKey* key = FindKey(path)) {
        return *key;
    }
    m_keys.push_back({std::string(path), {}});
    return m_keys.back();
}

void CRegistryHive::SetValue(std::string_view keyPath, std::string_view name, std::uint32_t type,
                             std::string data)
{
    SRegKey& key = KeyFor(keyPath);
    auto found = std::find_if(key.values.begin(), key.values.end(),
                              [&](const SRegValue& value) { return EqualsIgnoringCase(value.szName, name); });
    // A name that matches in any case is overwritten in place, keeping its stored spelling and
    // position; a new name is appended.
    if (found == key.values.end()) {
        key.values.push_back({std::string(name), type, std::move(data)});
        return;
    }
    found->uType = type;
    found->data = std::move(data);
}
