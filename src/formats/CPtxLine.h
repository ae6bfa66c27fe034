#pragma once

#include "formats/PtxCalls.h"

#include <string>

// One line of a RealLegal page. Its text may hold two transcript lines joined by a line feed.
class CPtxLine {
public:
    CPtxLine() = default;
    explicit CPtxLine(PtxObjectPtr object) : m_dispatch(std::move(object), {"LineNum", "Text"}) {}

    bool GetLineNum(int& number, std::string& error) const
    {
        return m_dispatch.GetInt("LineNum", number, error);
    }
    bool GetText(std::string& text, std::string& error) const
    {
        return m_dispatch.GetString("Text", text, error);
    }

private:
    CPtxDispatch m_dispatch;
};
