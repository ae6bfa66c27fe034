/*
 * Test doubles shared by the exhibit tests. The first is a logger that keeps each formatted log
 * line in memory and answers each dialog without showing it. The second is a transcript reader
 * that replays a fixed list of items. Restart rewinds the reader to its first item and counts the
 * calls. ReadNextLine skips to body lines, while ReadNextItem hands out every item in turn, so a
 * test can feed any page layout it builds.
 */
#pragma once

#include "control/ILogger.h"
#include "formats/ITranscriptReader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace exhibit_test {

// Keeps every run-log line as "source: text".
class CRecordingLogger : public ILogger {
public:
    void Log(const char* source, const char* format, va_list args) override
    {
        char text[2048];
        // Text longer than the 2048-byte buffer is truncated by vsnprintf.
        std::vsnprintf(text, sizeof(text), format, args);
        m_lines.push_back(std::string(source) + ": " + text);
    }
    EMessageResult ShowWarningFormatted(const char*, va_list) override { return EMessageResult::Ok; }
    // AskYesNo answers No, and the warning, error and information calls answer Ok without showing
    // anything.
    EMessageResult AskYesNo(const char*) override { return EMessageResult::No; }
    EMessageResult ShowWarning(const char*) override { return EMessageResult::Ok; }
    EMessageResult ShowError(const char*) override { return EMessageResult::Ok; }
    EMessageResult ShowInformation(const char*) override { return EMessageResult::Ok; }
    void SetLastErrorText(const char*) override {}
    std::string GetLastErrorText() const override { return ""; }
    std::string GetSystemErrorText(std::uint32_t) const override { return ""; }
    bool IsLoggingOn() const override { return true; }
    void SetLoggingOn(bool) override {}
    void SetOwnerWindow(void*) override {}

    // Matches a whole stored line exactly, including its "source: " prefix.
    bool Has(const std::string& line) const
    {
        return std::find(m_lines.begin(), m_lines.end(), line) != m_lines.end();
    }

    std::vector<std::string> m_lines;
};

// One item of a transcript as a reader hands it out.
struct SItem {
    int kind;
    std::string text;
    std::string name;
};

// A transcript reader over a fixed list of items.
class CFakeReader : public ITranscriptReader {
public:
    explicit CFakeReader(std::vector<SItem> items) : m_items(std::move(items)) {}

    // Body lines only, numbered from 1 on each page, with a page break (labelled 1, 2, ...) after every
    // `perPage` lines.
    static CFakeReader FromLines(const std::vector<std::string>& lines, std::size_t perPage = 25)
    {
        std::vector<SItem> items;
        int page = 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Line names restart at 1 on each page. With perPage 2 and three lines, the items are
            // line "1", line "2", break "1", line "1", break "2". The last page gets a break even
            // when it is short.
            items.push_back({ITEM_LINE, lines[i], std::to_string(i % perPage + 1)});
            if ((i + 1) % perPage == 0 || i + 1 == lines.size()) {
                items.push_back({ITEM_PAGE_BREAK, "", std::to_string(page++)});
            }
        }
        return CFakeReader(items);
    }

    int GetTranscriptLineCount() override { return -1; }
    // Always succeeds. It records the mode and the number of restarts so a test can check how the
    // reader was driven.
    bool Restart(int mode) override
    {
        m_iNext = 0;
        m_iMode = mode;
        ++m_iRestarts;
        return true;
    }
    // Passes over page breaks and other kinds, and returns false once the items run out until the
    // next Restart.
    bool ReadNextLine(std::string& text) override
    {
        while (m_iNext < m_items.size()) {
            const SItem& item = m_items[m_iNext++];
            if (item.kind == ITEM_LINE) {
                text = item.text;
                return true;
            }
        }
        return false;
    }
    // Hands out every kind of item, unlike ReadNextLine. absoluteLine is always -1.
    bool ReadNextItem(int& kind, std::string& text, std::string& name, int& absoluteLine) override
    {
        if (m_iNext >= m_items.size()) {
            return false;
        }
        const SItem& item = m_items[m_iNext++];
        kind = item.kind;
        text = item.text;
        name = item.name;
        absoluteLine = -1;
        return true;
    }
    bool GetMappedLineText(int, std::string&) override { return false; }
    bool ReadVideoStatistics(std::vector<SPageStat>&, std::vector<SLineStat>&, CVideoCollection&) override
    {
        return false;
    }

    std::vector<SItem> m_items;
    std::size_t m_iNext = 0;
    int m_iMode = -1;
    int m_iRestarts = 0;
};

}  // namespace exhibit_test
