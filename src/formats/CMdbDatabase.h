#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

// One field of a row read from an Access table: null, a whole number, a real number or text in
// Windows-1252.
using MdbValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using MdbRow = std::vector<MdbValue>;

// An Access database (Jet 3 or Jet 4) opened read-only through libmdb. Numbers are read from their
// stored bytes, text is converted to Windows-1252, date/time fields become text such as "3/4/2005
// 10:30:00".
class CMdbDatabase {
public:
    CMdbDatabase();
    ~CMdbDatabase();
    CMdbDatabase(const CMdbDatabase&) = delete;
    CMdbDatabase& operator=(const CMdbDatabase&) = delete;

    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const;

    // The named columns (matched ignoring case) of every row of a table, in storage order.
    bool ReadTable(const std::string& table, const std::vector<std::string>& columns,
                   std::vector<MdbRow>& rows, std::string& error);

private:
    struct SHandle;
    std::unique_ptr<SHandle> m_pHandle;
};

// True when the first bytes of a file are those of an Access database.
bool HasAccessSignature(const std::string& path);
