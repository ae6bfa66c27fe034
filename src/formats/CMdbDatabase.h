#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// One field of a row read from an Access table: null, a whole number, a real number or text in
// Windows-1252.
using MdbValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using MdbRow = std::vector<MdbValue>;

// What one read of a table may bring back, so that a huge or hostile table cannot take all the memory: at
// most iMaxRows rows (0: all), every text cut to iMaxTextBytes (0: whole). Both apply while reading.
struct SMdbReadLimits {
    std::size_t iMaxRows = 0;
    std::size_t iMaxTextBytes = 0;
};

// An Access database (Jet 3 or Jet 4) read through libmdb. Numbers are read from their stored bytes, text is
// converted to Windows-1252, date/time fields become text such as "3/4/2005 10:30:00". libmdb runs in a
// child process for every read, since a damaged file can make it fault; such a file then fails to open or to
// read, with a message.
class CMdbDatabase {
public:
    bool Open(const std::string& path, std::string& error);
    void Close() { m_szPath.clear(); }
    bool IsOpen() const { return !m_szPath.empty(); }

    // The named columns (matched ignoring case) of every row of a table, in storage order, within the limits.
    bool ReadTable(const std::string& table, const std::vector<std::string>& columns,
                   std::vector<MdbRow>& rows, std::string& error, const SMdbReadLimits& limits = {});

    // Every read runs libmdb in this process from now on (for the fuzz target, which must see a fault in it
    // and the paths it takes), or again in a child process.
    static void ReadInThisProcess(bool inThisProcess);

private:
    std::string m_szPath;
};

// True when the first bytes of a file are those of an Access database.
bool HasAccessSignature(const std::string& path);
