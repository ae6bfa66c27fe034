/*
 * Answers three fixed Sanction queries from an Access file read through CMdbDatabase. execute
 * parses the select and reads the named table into an in-memory row list. When there is an ORDER
 * BY column, it is read as an extra last field, sorted on here and then dropped. A cursor then
 * moves through the rows, and the typed getters read fields of the current row by 1-based column,
 * converting as the stored value allows and logging each failure. The Info, MPEGS and Main readers
 * build on these getters; opening any query closes the one before it, and text rows get strictly
 * rising times.
 */
#include "formats/CSQLInterface.h"

#include "formats/IImportLog.h"
#include "formats/SelectStatement.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <limits>

namespace IMPORTER {

namespace {

// Sizes count a terminating place, as a C buffer does; Cut keeps one character fewer, so a date
// keeps 31 characters and a name 254.
constexpr std::size_t kDateSize = 32;
constexpr std::size_t kNameSize = 255;
constexpr std::size_t kPathSize = 256;
constexpr std::size_t kTextSize = 2000;
constexpr const char* kNameTrailers = " ,-:;.\\/";
// Every failure of the database layer is reported as the unspecified failure, raised by the Access reader.
constexpr unsigned kFailureStatus = 0x80004005u;
constexpr const char* kErrorSource = "mdbtools";

// Nulls sort first, then numbers, then text (ignoring case), as Access orders a column.
int Rank(const MdbValue& value)
{
    return std::holds_alternative<std::monostate>(value) ? 0
           : std::holds_alternative<std::string>(value)  ? 2
                                                         : 1;
}

// Called only on values that hold a whole or real number; any other alternative would make
// std::get throw bad_variant_access.
double NumberOf(const MdbValue& value)
{
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        return static_cast<double>(*whole);
    }
    return std::get<double>(value);
}

bool ValueLess(const MdbValue& left, const MdbValue& right)
{
    int leftRank = Rank(left);
    int rightRank = Rank(right);
    // A difference in rank decides the order; two nulls compare equal, because 0 < 0 is false.
    if (leftRank != rightRank || leftRank == 0) {
        return leftRank < rightRank;
    }
    if (leftRank == 2) {
        return strcasecmp(std::get<std::string>(left).c_str(), std::get<std::string>(right).c_str()) < 0;
    }
    // Integers and reals compare as doubles, so 3 and 3.0 are equal.
    return NumberOf(left) < NumberOf(right);
}

// Orders rows by their last field, then drops that field.
void OrderByLastField(std::vector<MdbRow>& rows, bool descending)
{
    // stable_sort keeps rows with equal keys in table order; descending only swaps the arguments,
    // so ties stay in table order there too.
    std::stable_sort(rows.begin(), rows.end(), [descending](const MdbRow& left, const MdbRow& right) {
        return descending ? ValueLess(right.back(), left.back()) : ValueLess(left.back(), right.back());
    });
    // execute appended the sort column as the last field, so popping it leaves exactly the
    // requested columns.
    for (MdbRow& row : rows) {
        row.pop_back();
    }
}

bool ParseWhole(const std::string& text, std::int64_t& value)
{
    char* end = nullptr;
    // errno is cleared so that an out-of-range value, which strtoll clamps and flags with ERANGE,
    // is refused.
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Empty text and trailing characters fail: "12" parses, but "12 " does not, because end stops
    // at the space.
    if (text.empty() || *end != '\0' || errno != 0) {
        return false;
    }
    value = parsed;
    return true;
}

bool ParseReal(const std::string& text, double& value)
{
    char* end = nullptr;
    double parsed = std::strtod(text.c_str(), &end);
    // Empty text and trailing characters are refused here, as in ParseWhole.
    if (text.empty() || *end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

std::string Cut(std::string text, std::size_t size)
{
    // size counts a terminator: size 0 gives empty text, and size 32 keeps at most 31 characters.
    if (size == 0) {
        return {};
    }
    if (text.size() > size - 1) {
        text.resize(size - 1);
    }
    return text;
}

std::int32_t SecondsToSignedMs(double seconds)
{
    // Truncates toward zero: -1.2345 s gives -1234 ms. NaN becomes 0, and values beyond int32 are
    // held at its limits.
    double ms = std::trunc(seconds * 1000.0);
    if (std::isnan(ms)) {
        return 0;
    }
    ms = std::clamp(ms, double{std::numeric_limits<std::int32_t>::min()},
                    double{std::numeric_limits<std::int32_t>::max()});
    return static_cast<std::int32_t>(ms);
}

}  // namespace

std::uint32_t SecondsToMs(double seconds)
{
    double ms = std::trunc(seconds * 1000.0);
    // Negative and NaN seconds give 0; from about 4294967.295 s upward, and for infinity, the
    // result is the uint32 maximum.
    if (std::isnan(ms) || ms <= 0.0) {
        return 0;
    }
    return ms >= double{std::numeric_limits<std::uint32_t>::max()} ? std::numeric_limits<std::uint32_t>::max()
                                                                   : static_cast<std::uint32_t>(ms);
}

std::string JoinInfoName(const std::string& lastName, const std::string& firstName)
{
    // 254 characters, the most that a 255-place name field holds.
    constexpr std::size_t kLongest = kNameSize - 1;
    std::string name = lastName.substr(0, kLongest);
    // The comma and the space are each added only while there is room, so a 254-character last
    // name gets neither.
    if (name.size() < kLongest) {
        name += ',';
    }
    if (name.size() < kLongest) {
        name += ' ';
    }
    // The first name fills the room that is left: "Smith" and "Jo" give "Smith, Jo".
    name += firstName.substr(0, kLongest - name.size());
    // Trailing blanks and punctuation go, so an empty first name leaves "Smith", and text made
    // only of those characters becomes empty.
    std::size_t kept = name.find_last_not_of(kNameTrailers);
    name.erase(kept == std::string::npos ? 0 : kept + 1);
    return name;
}

std::string FormatTimeStamp(std::uint32_t ms)
{
    char text[32];
    // Hours do not wrap at 24: 90061001 ms gives "25:01:01:001".
    std::snprintf(text, sizeof text, "%02u:%02u:%02u:%03u", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return text;
}

CSQLInterface::CSQLInterface(IImportLog* log, const std::string& databasePath, bool useAdo)
    : m_pLog(log), m_bUseAdo(useAdo)
{
    // With useAdo false, no connection is attempted and m_bConnected stays false.
    if (m_bUseAdo && adoConnect(databasePath)) {
        Log("Succeeded in connecting to ADO data source");
    } else {
        Log("Failed to connect to ADO data source");
    }
}

CSQLInterface::~CSQLInterface()
{
    Disconnect();
}

void CSQLInterface::Log(const char* format, ...)
{
    // With no log, every message is dropped.
    if (!m_pLog) {
        return;
    }
    va_list args;
    va_start(args, format);
    m_pLog->PrefixedParagraphV("CSQLInterface: ", format, args);
    va_end(args);
}

void CSQLInterface::LogError(const char* operation, const std::string& description)
{
    // The description is kept before logging, so GetLastError reports it even when there is no
    // log.
    m_szLastError = description;
    // Each failure writes two entries, a plain one and an HTML-marked one, both with the fixed
    // status and source.
    Log("IMPORTER::CSQLInterface::%s(): Error number: %x\t%s\n", operation, kFailureStatus,
        description.c_str());
    Log("<b>Error</b> %08x %s; <b>Source</b> %s; <b>Description</b> %s; ", kFailureStatus,
        "Unspecified error", kErrorSource, description.c_str());
}

bool CSQLInterface::adoConnect(const std::string& databasePath)
{
    // The old connection and any open query are dropped first, so a failed reconnect leaves the
    // object disconnected.
    m_bConnected = false;
    adoDisconnect();
    std::string error;
    bool opened = m_database.Open(databasePath, error);
    Log("Connection state: %s\n", opened ? "adStateOpen" : "adStateClosed");
    if (!opened) {
        LogError("adoConnect", error);
        return false;
    }
    m_bConnected = true;
    return true;
}

void CSQLInterface::adoDisconnect()
{
    m_bTextQueryOpen = false;
    CloseQuery();
    m_database.Close();
}

void CSQLInterface::Disconnect()
{
    adoDisconnect();
    m_bConnected = false;
}

void CSQLInterface::CloseQuery()
{
    m_bTextQueryOpen = false;
    m_bVideoQueryOpen = false;
    m_bRecordsetOpen = false;
    m_rows.clear();
    m_iRow = 0;
}

bool CSQLInterface::execute(const std::string& statement)
{
    // The previous result is dropped even when the new statement then fails, so a failed execute
    // leaves no query open.
    CloseQuery();
    if (!m_bConnected) {
        return false;
    }
    SSelectStatement select;
    if (!ParseSelectStatement(statement, select)) {
        LogError("execute", "Statement not understood: " + statement);
        return false;
    }
    // For the MPEGS statement, the fields read are FullPath, Offset, Duration and a second Offset
    // that serves only as the sort key.
    std::vector<std::string> columns = select.columns;
    if (!select.orderBy.empty()) {
        columns.push_back(select.orderBy);
    }
    std::string error;
    // No text is read longer than the longest that a caller keeps.
    if (!m_database.ReadTable(select.table, columns, m_rows, error, {m_iRowLimit, kTextSize - 1})) {
        LogError("execute", error);
        return false;
    }
    // Sorting happens after reading, so with a row limit set, only the rows that were read take
    // part in the order.
    if (!select.orderBy.empty()) {
        OrderByLastField(m_rows, select.bDescending);
    }
    m_bRecordsetOpen = true;
    return true;
}

bool CSQLInterface::IsAtEnd() const
{
    // Also true when no query has run, so every field read then fails with the BOF/EOF message.
    return !m_bRecordsetOpen || m_iRow >= m_rows.size();
}

bool CSQLInterface::fetchNextRow()
{
    if (IsAtEnd()) {
        return false;
    }
    // The cursor is at row 0 after execute, so the first row is read before the first
    // fetchNextRow.
    ++m_iRow;
    return true;
}

const MdbValue* CSQLInterface::Field(const char* operation, int column)
{
    if (IsAtEnd()) {
        LogError(operation, "Either BOF or EOF is True, or the current record has been deleted.");
        return nullptr;
    }
    const MdbRow& row = m_rows[m_iRow];
    // Column 1 is row[0]; column 0, or a column beyond the row's size, is refused.
    if (column < 1 || static_cast<std::size_t>(column) > row.size()) {
        LogError(operation,
                 "Item cannot be found in the collection corresponding to the requested name or ordinal.");
        return nullptr;
    }
    return &row[column - 1];
}

int CSQLInterface::getInt(int column)
{
    const MdbValue* value = Field("getInt", column);
    if (!value) {
        return 0;
    }
    std::int64_t whole = 0;
    bool converted = true;
    // The value is made a whole number first, and then it must fit a signed 16-bit range; 40000 is
    // logged as Overflow. Every failure returns 0.
    if (const auto* number = std::get_if<std::int64_t>(value)) {
        whole = *number;
    } else if (const auto* real = std::get_if<double>(value)) {
        // Non-finite or huge reals count as a mismatch, which keeps llrint in range; under the
        // default rounding mode, 2.5 rounds to 2.
        converted = std::isfinite(*real) && std::fabs(*real) < 1e18;
        whole = converted ? std::llrint(*real) : 0;
    } else if (const auto* text = std::get_if<std::string>(value)) {
        converted = ParseWhole(*text, whole);
    } else {
        LogError("getInt", "Invalid use of Null");
        return 0;
    }
    if (!converted) {
        LogError("getInt", "Type mismatch");
        return 0;
    }
    if (whole < std::numeric_limits<std::int16_t>::min() ||
        whole > std::numeric_limits<std::int16_t>::max()) {
        LogError("getInt", "Overflow");
        return 0;
    }
    return static_cast<int>(whole);
}

bool CSQLInterface::getDouble(int column, double& result)
{
    const MdbValue* value = Field("getDouble", column);
    // A null field returns false without a log entry; only a failed field lookup or a failed text
    // conversion logs.
    if (!value || std::holds_alternative<std::monostate>(*value)) {
        return false;
    }
    if (const auto* text = std::get_if<std::string>(value)) {
        if (!ParseReal(*text, result)) {
            LogError("getDouble", "Type mismatch");
            return false;
        }
        return true;
    }
    result = NumberOf(*value);
    return true;
}

void CSQLInterface::getStr(int column, std::string& text, std::size_t size)
{
    const MdbValue* value = Field("getStr", column);
    // On a failed lookup, text keeps whatever it held.
    if (!value) {
        return;
    }
    std::string converted;
    if (const auto* whole = std::get_if<std::int64_t>(value)) {
        converted = std::to_string(*whole);
    } else if (const auto* real = std::get_if<double>(value)) {
        char buffer[64];
        // Up to 15 significant digits, so 0.1 prints as "0.1".
        std::snprintf(buffer, sizeof buffer, "%.15g", *real);
        converted = buffer;
    } else if (const auto* stored = std::get_if<std::string>(value)) {
        converted = *stored;
    }
    // A null value leaves converted empty, so text becomes empty.
    text = Cut(std::move(converted), size);
}

bool CSQLInterface::GetTranscriptInfo(STranscriptInfo& info)
{
    if (!execute(kInfoStatement)) {
        return false;
    }
    // Only the first Info row is read; an empty table closes the query and fails.
    if (IsAtEnd()) {
        Log("No results from the Info table to fetch");
        CloseQuery();
        return false;
    }
    // The columns follow the order of kInfoStatement.
    getStr(1, info.szDate, kDateSize);
    info.iStartPage = getInt(2);
    info.iEndPage = getInt(3);
    info.iLinesPerPage = getInt(4);

    std::string lastName, firstName;
    getStr(5, lastName, kNameSize);
    getStr(6, firstName, kNameSize);
    info.szName = JoinInfoName(lastName, firstName);

    CloseQuery();
    return true;
}

bool CSQLInterface::OpenVideoQuery()
{
    // The flag marks the rows as video rows; execute cleared the text flag, so text reads refuse
    // them.
    m_bVideoQueryOpen = execute(kVideoStatement);
    return m_bVideoQueryOpen;
}

bool CSQLInterface::HasRow(bool queryOpen)
{
    if (!queryOpen) {
        return false;
    }
    // At the end the query closes, so later calls return false without touching the cursor.
    if (IsAtEnd()) {
        CloseQuery();
        return false;
    }
    return true;
}

bool CSQLInterface::GetNextVideoRow(SVideoRow& row)
{
    if (!HasRow(m_bVideoQueryOpen)) {
        return false;
    }
    row.szPath.clear();
    getStr(1, row.szPath, kPathSize);
    double seconds = 0.0;
    // A missing or unreadable Offset gives 0 ms; Duration is signed, so a negative value is kept.
    row.uStartMs = getDouble(2, seconds) ? SecondsToMs(seconds) : 0;
    seconds = 0.0;
    row.iDurationMs = getDouble(3, seconds) ? SecondsToSignedMs(seconds) : 0;
    // The cursor advances only after every field of the row has been read.
    fetchNextRow();
    return true;
}

bool CSQLInterface::OpenTextQuery()
{
    // Reset, so that each pass over Main starts its times afresh.
    m_uLastTextMs = 0;
    m_bTextQueryOpen = execute(kTextStatement);
    return m_bTextQueryOpen;
}

bool CSQLInterface::GetNextTextRow(STextRow& row)
{
    if (!HasRow(m_bTextQueryOpen)) {
        return false;
    }
    row.iPageNum = getInt(1);
    row.szText.clear();
    getStr(2, row.szText, kTextSize);
    double seconds = 0.0;
    // A row without a readable Timecode is marked fake and takes the next free time.
    row.bFakeTime = !getDouble(3, seconds);
    std::uint32_t ms = row.bFakeTime ? 0 : SecondsToMs(seconds);
    // Each time is forced above the one before: 5000, 4000, 4000 come out as 5000, 5001, 5002, and
    // a first row at 0 ms becomes 1 ms. At the uint32 maximum, no later time can rise, so rows
    // repeat it.
    if (ms <= m_uLastTextMs && m_uLastTextMs < std::numeric_limits<std::uint32_t>::max()) {
        ms = m_uLastTextMs + 1;
    }
    // max keeps the stored time from ever falling.
    m_uLastTextMs = std::max(ms, m_uLastTextMs);
    row.uMs = m_uLastTextMs;
    row.szTimeStamp = FormatTimeStamp(row.uMs);
    fetchNextRow();
    return true;
}

}  // namespace IMPORTER
