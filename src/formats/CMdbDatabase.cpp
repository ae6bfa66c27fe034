/*
 * Reads the rows of tables in Microsoft Access files through libmdb. Each read is a DatabaseRead
 * run in a child process unless ReadInThisProcess was set. Its output comes back as one status
 * byte, kOk or kError, followed either by the rows as tagged values or by a message. ParseRows
 * decodes those values into MdbRow vectors of the requested width. Open checks the file's
 * signature and that its table catalog can be read, then keeps the path; ReadTable needs that path
 * and opens the file anew for each read.
 */
#include "formats/CMdbDatabase.h"

#include "formats/ChildProcess.h"
#include "formats/TextConversion.h"

// glib must come first: mdbtools.h uses its types without including it.
#include <glib.h>
#include <mdbtools.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>

namespace {

// The signature text follows a four-byte prefix; both signatures have the same length, so one
// length serves for either.
constexpr std::size_t kSignatureOffset = 4;
constexpr char kJetSignature[] = "Standard Jet DB";
constexpr char kAceSignature[] = "Standard ACE DB";
constexpr std::chrono::milliseconds kReadTimeLimit = std::chrono::minutes(2);

struct STableCloser {
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using TablePtr = std::unique_ptr<MdbTableDef, STableCloser>;

// Whether the value's bytes lie inside the page that libmdb has just read the row from.
bool FitsInPage(const MdbHandle* mdb, const MdbColumn* column, int size)
{
    // All offsets are in page bytes: with a 4096-byte page, a value starting at 4090 fits only if
    // it needs at most 6 bytes.
    return column->cur_value_start >= 0 && size <= column->cur_value_len &&
           column->cur_value_start + size <= static_cast<int>(mdb->fmt->pg_size);
}

std::string DateText(double stored)
{
    struct tm parts {};
    // The negated test also turns away NaN, since every comparison with NaN is false.
    if (!(stored >= 0.0 && stored <= 1e6)) {
        return {};
    }
    mdb_date_to_tm(stored, &parts);
    char text[64];
    int length =
        std::snprintf(text, sizeof text, "%d/%d/%04d", parts.tm_mon + 1, parts.tm_mday, parts.tm_year + 1900);
    // The time is appended only when it is not midnight, so a whole day is written as
    // month/day/year alone.
    if (parts.tm_hour != 0 || parts.tm_min != 0 || parts.tm_sec != 0) {
        std::snprintf(text + length, sizeof text - length, " %d:%02d:%02d", parts.tm_hour, parts.tm_min,
                      parts.tm_sec);
    }
    return text;
}

std::string TextOf(MdbHandle* mdb, const MdbColumn* column)
{
    // libmdb returns UTF-8 text allocated with glib; it is converted to cp1252 and freed here, and
    // a null result gives empty text.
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
            // The 16- and 32-bit reads are cast back to signed widths, so stored negatives stay
            // negative in the 64-bit result.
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
            // Money is stored as a 64-bit count of ten-thousandths, read in the host's byte order:
            // 123456 gives 12.3456.
            std::int64_t tenThousandths = 0;
            std::memcpy(&tenThousandths, mdb->pg_buf + at, sizeof tenThousandths);
            return static_cast<double>(tenThousandths) / 10000.0;
        }
        default:
            // MDB_DATETIME is the only type left here, because StoredSize gave 0 for every type
            // not handled above; it becomes date text.
            return DateText(mdb_get_double(page, at));
    }
}

MdbValue ValueOf(MdbHandle* mdb, const MdbColumn* column)
{
    // Booleans are tested before the empty check because an empty value is how a yes is marked;
    // yes gives -1 and no gives 0.
    if (column->col_type == MDB_BOOL) {
        // libmdb keeps a yes/no value in the null mask: a clear bit means yes.
        return std::int64_t{column->cur_value_len == 0 ? -1 : 0};
    }
    if (column->cur_value_len == 0) {
        return std::monostate{};
    }
    // Text and memo values that reach outside the current page are read as null and not followed
    // further.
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
    // Compares names ignoring ASCII case and returns the first match's index, or -1.
    for (guint i = 0; i < columns->len; ++i) {
        auto* column = static_cast<MdbColumn*>(g_ptr_array_index(columns, i));
        if (g_ascii_strcasecmp(column->name, name.c_str()) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct SMdbCloser {
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
using MdbPtr = std::unique_ptr<MdbHandle, SMdbCloser>;

constexpr char kOk = 'R';
constexpr char kError = 'E';
// Every value goes out as one of these tags followed by its bytes.
enum EValueTag : char { TAG_NULL = 'n', TAG_WHOLE = 'i', TAG_REAL = 'd', TAG_TEXT = 's' };

MdbPtr OpenWithCatalog(const std::string& path, std::string& error)
{
    // SMdbCloser closes the handle on every return that drops it.
    MdbPtr mdb(mdb_open(path.c_str(), MDB_NOFLAGS));
    if (!mdb) {
        error = "Cannot open the Microsoft Access database '" + path + "'";
        return nullptr;
    }
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        error = "Cannot read the list of tables of '" + path + "'";
        return nullptr;
    }
    return mdb;
}

template <typename T>
void AppendRaw(std::string& out, T value)
{
    // Raw host bytes, so the writer and TakeRaw must agree in width and byte order.
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
bool TakeRaw(std::string_view& in, T& value)
{
    // A short input is left untouched and reported as false.
    if (in.size() < sizeof value) {
        return false;
    }
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}

void AppendValue(std::string& out, const MdbValue& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        out.push_back(TAG_WHOLE);
        AppendRaw(out, *whole);
    } else if (const auto* real = std::get_if<double>(&value)) {
        out.push_back(TAG_REAL);
        AppendRaw(out, *real);
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        out.push_back(TAG_TEXT);
        // Text carries a 32-bit length before its bytes: "abc" is 's', then 3 as four bytes, then
        // abc.
        AppendRaw(out, static_cast<std::uint32_t>(text->size()));
        out += *text;
    } else {
        out.push_back(TAG_NULL);
    }
}

bool TakeValue(std::string_view& in, MdbValue& value)
{
    if (in.empty()) {
        return false;
    }
    char tag = in.front();
    in.remove_prefix(1);
    switch (tag) {
        case TAG_NULL:
            value = std::monostate{};
            return true;
        case TAG_WHOLE: {
            std::int64_t whole = 0;
            // The alternative is set first so that std::get names the member TakeRaw fills.
            value = whole;
            return TakeRaw(in, std::get<std::int64_t>(value));
        }
        case TAG_REAL: {
            value = 0.0;
            return TakeRaw(in, std::get<double>(value));
        }
        case TAG_TEXT: {
            std::uint32_t length = 0;
            if (!TakeRaw(in, length) || in.size() < length) {
                return false;
            }
            value = std::string(in.substr(0, length));
            in.remove_prefix(length);
            return true;
        }
        default:
            return false;
    }
}

// Where a read puts its results; false when no more are wanted.
using ResultSink = std::function<bool(const std::string&)>;
// A read of the database: its results go to the sink; false with a message when it fails.
using DatabaseRead = std::function<bool(const ResultSink&, std::string&)>;

// Process-wide switch read by RunReader; it is atomic so that a value set on one thread is seen by
// reads on others.
std::atomic<bool> g_readInThisProcess{false};

// The rows of a table, read in this process: the part that runs in the child.
bool ReadTableHere(const std::string& path, const std::string& tableName,
                   const std::vector<std::string>& columnNames, const SMdbReadLimits& limits,
                   const ResultSink& sink, std::string& error)
{
    MdbPtr mdb = OpenWithCatalog(path, error);
    if (!mdb) {
        return false;
    }
    // libmdb takes a non-const name, hence the cast. A missing table and an unreadable column list
    // give the same message.
    TablePtr table(mdb_read_table_by_name(mdb.get(), const_cast<gchar*>(tableName.c_str()), MDB_TABLE));
    if (!table || !mdb_read_columns(table.get())) {
        error = "The database has no table '" + tableName + "'";
        return false;
    }
    std::vector<MdbColumn*> columns;
    // Columns are resolved in the requested order, which is the order of the values in each row;
    // any missing name fails the read before anything is sent.
    for (const std::string& name : columnNames) {
        int index = FindColumn(table->columns, name);
        if (index < 0) {
            error = "The table '" + tableName + "' has no column '" + name + "'";
            return false;
        }
        columns.push_back(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, index)));
    }
    std::string out(1, kOk);
    mdb_rewind_table(table.get());
    // A limit of 0 means no limit on rows, and likewise on text bytes below.
    for (std::size_t rows = 0; (limits.iMaxRows == 0 || rows < limits.iMaxRows) && mdb_fetch_row(table.get());
         ++rows) {
        for (const MdbColumn* column : columns) {
            MdbValue value = ValueOf(mdb.get(), column);
            auto* text = std::get_if<std::string>(&value);
            if (text && limits.iMaxTextBytes != 0 && text->size() > limits.iMaxTextBytes) {
                text->resize(limits.iMaxTextBytes);
            }
            AppendValue(out, value);
        }
        // Output goes out in chunks of just over 64 KiB, and only the first chunk starts with the
        // status byte. A sink that refuses a chunk ends the read as a success with the rows
        // already sent.
        if (out.size() > 65536) {
            if (!sink(out)) {
                return true;
            }
            out.clear();
        }
    }
    // The last chunk may be the bare status byte when the table has no rows.
    sink(out);
    return true;
}

bool ParseRows(std::string_view in, std::size_t columnCount, std::vector<MdbRow>& rows)
{
    // Each row needs a value for every column, so output that ends inside a row fails the parse;
    // empty results give no rows.
    while (!in.empty()) {
        MdbRow& row = rows.emplace_back(columnCount);
        for (MdbValue& value : row) {
            if (!TakeValue(in, value)) {
                return false;
            }
        }
    }
    return true;
}

// The read's output: kOk and its results, or kError and a message.
void ReadInto(const DatabaseRead& read, const ResultSink& sink)
{
    std::string failure;
    // The reads shown fail only before sending anything, so a failed read's output is kError
    // followed by the message alone.
    if (!read(sink, failure)) {
        sink(kError + failure);
    }
}

bool TakeOutput(const std::string& output, std::string& results, std::string& error)
{
    if (output.empty() || output.front() == kError) {
        error = output.empty() ? "The database could not be read" : output.substr(1);
        return false;
    }
    results = output.substr(1);
    return true;
}

// Runs libmdb on the file in a child process; a damaged file may make it fail in ways that must not reach
// this process.
bool RunReader(const DatabaseRead& read, std::string& results, std::string& error)
{
    // In this process every part is gathered into one string before the status byte is checked.
    if (g_readInThisProcess) {
        std::string output;
        ReadInto(read, [&output](const std::string& part) {
            output += part;
            return true;
        });
        return TakeOutput(output, results, error);
    }
    SChildOutcome outcome = RunInChildProcess(
        [&read](int fd) {
            // libmdb tells of damage on the error output; the message below says it once, for the caller.
            int quiet = ::open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                ::dup2(quiet, STDERR_FILENO);
                ::close(quiet);
            }
            // Each part goes to the descriptor whole; a failed write makes the sink return false,
            // which ends a table read early.
            ReadInto(read, [fd](const std::string& part) { return WriteAll(fd, part); });
        },
        kReadTimeLimit);
    if (!outcome.bStarted) {
        error = "Cannot start reading the database";
        return false;
    }
    if (!outcome.bFinished) {
        error = "Reading the database took too long";
        return false;
    }
    // A read that runs to its end always writes at least the status byte, so empty output also
    // means the reader ended abnormally.
    if (!outcome.Succeeded() || outcome.output.empty()) {
        error = "The database is damaged: reading it stopped with " + DescribeChildEnd(outcome.iStatus);
        return false;
    }
    return TakeOutput(outcome.output, results, error);
}

}  // namespace

void CMdbDatabase::ReadInThisProcess(bool inThisProcess)
{
    g_readInThisProcess = inThisProcess;
}

bool HasAccessSignature(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Four prefix bytes and fifteen signature bytes; a file shorter than that fails the read and
    // is not taken as an Access file.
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

bool CMdbDatabase::Open(const std::string& path, std::string& error)
{
    Close();
    if (!HasAccessSignature(path)) {
        error = "'" + path + "' is not a Microsoft Access database";
        return false;
    }
    std::string ignored;
    // The check only opens the file and reads its catalog in the reader process; its kOk output is
    // discarded, and m_szPath is set only when it passes.
    auto check = [&path](const ResultSink& sink, std::string& failure) {
        if (!OpenWithCatalog(path, failure)) {
            return false;
        }
        sink(std::string(1, kOk));
        return true;
    };
    if (!RunReader(check, ignored, error)) {
        return false;
    }
    m_szPath = path;
    return true;
}

bool CMdbDatabase::ReadTable(const std::string& tableName, const std::vector<std::string>& columnNames,
                             std::vector<MdbRow>& rows, std::string& error, const SMdbReadLimits& limits)
{
    // The rows are cleared on entry and again when parsing fails, so a failure never leaves
    // partial rows.
    rows.clear();
    if (m_szPath.empty()) {
        error = "The database is not open";
        return false;
    }
    std::string results;
    auto read = [&](const ResultSink& sink, std::string& failure) {
        return ReadTableHere(m_szPath, tableName, columnNames, limits, sink, failure);
    };
    if (!RunReader(read, results, error)) {
        return false;
    }
    if (!ParseRows(results, columnNames.size(), rows)) {
        rows.clear();
        error = "The rows of the table '" + tableName + "' could not be read back";
        return false;
    }
    return true;
}
