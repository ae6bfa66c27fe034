#include "formats/CMdbDatabase.h"

#include "formats/TextConversion.h"

// glib must come first: mdbtools.h uses its types without including it.
#include <glib.h>
#include <mdbtools.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

struct CMdbDatabase::SHandle {
    MdbHandle* pMdb = nullptr;
};

namespace {

constexpr std::size_t kSignatureOffset = 4;
constexpr char kJetSignature[] = "Standard Jet DB";
constexpr char kAceSignature[] = "Standard ACE DB";

struct STableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, STableCloser>;

// Whether the value's bytes lie inside the page that libmdb has just read the row from.
bool FitsInPage(const MdbHandle* mdb, const MdbColumn* column, int size)
{
    return column->cur_value_start >= 0 && size <= column->cur_value_len &&
           column->cur_value_start + size <= static_cast<int>(mdb->fmt->pg_size);
}

std::string DateText(double stored)
{
    struct tm parts {};
    if (!(stored >= 0.0 && stored <= 1e6)) {
        return {};
    }
    mdb_date_to_tm(stored, &parts);
    char text[64];
    int length =
        std::snprintf(text, sizeof text, "%d/%d/%04d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
    if (parts.tm_hour != 0 || parts.tm_min != 0 || parts.tm_sec != 0) {
        std::snprintf(text + length, sizeof text - length, " %d:%02d:%02d", parts.tm_hour, parts.tm_min,
                      parts.tm_sec);
    }
    return text;
}

std::string TextOf(MdbHandle* mdb, const MdbColumn* column)
{
    char* utf8 =
        mdb_col_to_string(mdb, mdb->pg_buf, column->cur_value_start, column->col_type, column->cur_value_len);
    std::string text = utf8 ? Utf8ToCp1252(utf8) : std::string();
    g_free(utf8);
    return text;
}

// Bytes that a fixed-size field of the type occupies; 0 for the types this reader does not take.
int StoredSize(int type)
{
    switch (type) {
        case MDB_BYTE:
            return 1;
        case MDB_INT:
            return 2;
        case MDB_LONGINT:
        case MDB_COMPLEX:
        case MDB_FLOAT:
            return 4;
        case MDB_DOUBLE:
        case MDB_MONEY:
        case MDB_DATETIME:
            return 8;
        default:
            return 0;
    }
}

MdbValue FixedValue(MdbHandle* mdb, const MdbColumn* column)
{
    int size = StoredSize(column->col_type);
    if (size == 0 || !FitsInPage(mdb, column, size)) {
        return std::monostate{};
    }
    void* page = mdb->pg_buf;
    int at = column->cur_value_start;
    switch (column->col_type) {
        case MDB_BYTE:
            return std::int64_t{mdb_get_byte(page, at)};
        case MDB_INT:
            return std::int64_t{static_cast<std::int16_t>(mdb_get_int16(page, at))};
        case MDB_LONGINT:
        case MDB_COMPLEX:
            return std::int64_t{static_cast<std::int32_t>(mdb_get_int32(page, at))};
        case MDB_FLOAT:
            return double{mdb_get_single(page, at)};
        case MDB_DOUBLE:
            return mdb_get_double(page, at);
        case MDB_MONEY: {
            std::int64_t tenThousandths = 0;
            std::memcpy(&tenThousandths, mdb->pg_buf + at, sizeof tenThousandths);
            return static_cast<double>(tenThousandths) / 10000.0;
        }
        default:
            return DateText(mdb_get_double(page, at));
    }
}

MdbValue ValueOf(MdbHandle* mdb, const MdbColumn* column)
{
    if (column->col_type == MDB_BOOL) {
        // libmdb keeps a yes/no value in the null mask: a clear bit means yes.
        return std::int64_t{column->cur_value_len == 0 ? -1 : 0};
    }
    if (column->cur_value_len == 0) {
        return std::monostate{};
    }
    if (column->col_type == MDB_TEXT || column->col_type == MDB_MEMO) {
        if (!FitsInPage(mdb, column, column->cur_value_len)) {
            return std::monostate{};
        }
        return TextOf(mdb, column);
    }
    return FixedValue(mdb, column);
}

int FindColumn(GPtrArray* columns, const std::string& name)
{
    for (guint i = 0; i < columns->len; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(columns, i));
        if (g_ascii_strcasecmp(column->name, name.c_str()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

bool HasAccessSignature(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[kSignatureOffset + sizeof kJetSignature - 1] = {};
    if (!in.read(head, sizeof head)) {
        return false;
    }
    static const char kMagic[kSignatureOffset] = {0, 1, 0, 0};
    const char* signature = head + kSignatureOffset;
    std::size_t length = sizeof kJetSignature - 1;
    return std::memcmp(head, kMagic, kSignatureOffset) == 0 &&
           (std::memcmp(signature, kJetSignature, length) == 0 ||
            std::memcmp(signature, kAceSignature, length) == 0);
}

CMdbDatabase::CMdbDatabase() : m_pHandle(std::make_unique<SHandle>()) {}

CMdbDatabase::~CMdbDatabase()
{
    Close();
}

bool CMdbDatabase::IsOpen() const
{
    return m_pHandle->pMdb != nullptr;
}

bool CMdbDatabase::Open(const std::string& path, std::string& error)
{
    Close();
    if (!HasAccessSignature(path)) {
        error = "'" + path + "' is not a Microsoft Access database";
        return false;
    }
    MdbHandle* mdb = mdb_open(path.c_str(), MDB_NOFLAGS);
    if (!mdb) {
        error = "Cannot open the Microsoft Access database '" + path + "'";
        return false;
    }
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        mdb_close(mdb);
        error = "Cannot read the list of tables of '" + path + "'";
        return false;
    }
    m_pHandle->pMdb = mdb;
    return true;
}

void CMdbDatabase::Close()
{
    if (m_pHandle->pMdb) {
        mdb_close(m_pHandle->pMdb);
        m_pHandle->pMdb = nullptr;
    }
}

bool CMdbDatabase::ReadTable(const std::string& tableName, const std::vector<std::string>& columnNames,
                             std::vector<MdbRow>& rows, std::string& error)
{
    rows.clear();
    MdbHandle* mdb = m_pHandle->pMdb;
    if (!mdb) {
        error = "The database is not open";
        return false;
    }
    TablePtr table(mdb_read_table_by_name(mdb, const_cast<gchar*>(tableName.c_str()), MDB_TABLE));
    if (!table || !mdb_read_columns(table.get())) {
        error = "The database has no table '" + tableName + "'";
        return false;
    }
    std::vector<MdbColumn*> columns;
    for (const std::string& name : columnNames) {
        int index = FindColumn(table->columns, name);
        if (index < 0) {
            error = "The table '" + tableName + "' has no column '" + name + "'";
            return false;
        }
        columns.push_back(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index)));
    }
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        MdbRow& row = rows.emplace_back();
        row.reserve(columns.size());
        for (const MdbColumn* column : columns) {
            row.push_back(ValueOf(mdb, column));
        }
    }
    return true;
}
