#pragma once

#include "formats/CMdbDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IImportLog;

namespace IMPORTER {

// One row of a Sanction database's MPEGS table.
struct SVideoRow {
    std::string szPath;          // at most 255 characters
    std::uint32_t uStartMs = 0;  // from the start of the recording
    std::int32_t iDurationMs = 0;
};

// One row of a Sanction database's Main table, as the transcript builder takes it.
struct STextRow {
    int iPageNum = 0;
    std::string szTimeStamp;  // "hh:mm:ss:mmm"
    std::uint32_t uMs = 0;    // always above the previous row's
    bool bFakeTime = false;   // the row had no Timecode
    std::string szText;       // at most 1999 characters
};

// The transcript information of a Sanction database's Info table.
struct STranscriptInfo {
    std::string szDate;  // at most 31 characters
    int iStartPage = 0;
    int iEndPage = 0;
    int iLinesPerPage = 0;
    std::string szName;  // "Last, First", at most 254 characters
};

// The three queries of a Sanction transcript database, answered from the Access file. One query is open at a
// time; opening another closes it. Failures are logged to the import log and reported by the return value.
class CSQLInterface {
public:
    static constexpr const char* kInfoStatement =
        "SELECT Date, StartPage, EndPage, LinesPerPage, LastName, FirstName FROM Info";
    static constexpr const char* kVideoStatement =
        "SELECT FullPath, Offset, Duration FROM MPEGS ORDER BY Offset ASC";
    static constexpr const char* kTextStatement = "SELECT PageNum, Text, Timecode FROM Main ORDER BY Index";

    // Connects at once; IsConnected tells whether that worked.
    CSQLInterface(IImportLog* log, const std::string& databasePath, bool useAdo = true);
    ~CSQLInterface();
    CSQLInterface(const CSQLInterface&) = delete;
    CSQLInterface& operator=(const CSQLInterface&) = delete;

    bool IsConnected() const { return m_bConnected; }
    bool GetTranscriptInfo(STranscriptInfo& info);
    bool OpenVideoQuery();
    bool GetNextVideoRow(SVideoRow& row);
    bool OpenTextQuery();
    bool GetNextTextRow(STextRow& row);
    void Disconnect();

    bool execute(const std::string& statement);
    bool IsAtEnd() const;
    bool fetchNextRow();
    // Columns count from 1. getStr copies at most size - 1 characters.
    int getInt(int column);
    bool getDouble(int column, double& value);
    void getStr(int column, std::string& text, std::size_t size);
    void CloseQuery();
    // The description of the last failure that was logged.
    const std::string& GetLastError() const { return m_szLastError; }
    // Every query brings back at most this many rows (0: all): a reader that refuses more than n rows asks
    // for n + 1, so that a huge table never has to be held whole.
    void SetRowLimit(std::size_t rows) { m_iRowLimit = rows; }

private:
    bool adoConnect(const std::string& databasePath);
    void adoDisconnect();
    const MdbValue* Field(const char* operation, int column);
    bool HasRow(bool queryOpen);  // false (closing the query at its end) when there is no row to read
    void LogError(const char* operation, const std::string& description);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    IImportLog* m_pLog;
    bool m_bUseAdo;
    bool m_bConnected = false;
    CMdbDatabase m_database;
    bool m_bRecordsetOpen = false;
    std::vector<MdbRow> m_rows;
    std::size_t m_iRow = 0;
    bool m_bTextQueryOpen = false;
    bool m_bVideoQueryOpen = false;
    std::uint32_t m_uLastTextMs = 0;
    std::size_t m_iRowLimit = 0;
    std::string m_szLastError;
};

// The transcript name from the Info row: "Last, First" within 254 characters, without the blanks, commas and
// other punctuation " ,-:;.\\/" that end it.
std::string JoinInfoName(const std::string& lastName, const std::string& firstName);

// Seconds as whole milliseconds, truncated toward zero and held within what an unsigned 32-bit number takes.
std::uint32_t SecondsToMs(double seconds);

// "%02d:%02d:%02d:%03d": hours (not wrapped), minutes, seconds and milliseconds.
std::string FormatTimeStamp(std::uint32_t ms);

}  // namespace IMPORTER
