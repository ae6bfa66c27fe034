#include "transcript/LTransAppender.h"

#include "transcript/LTransText.h"

#include <algorithm>

bool PageLabelNamesPage(const std::string& label)
{
    bool negative = !label.empty() && label[0] == '-';
    std::string digits = negative ? label.substr(1) : label;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return true;
    }
    bool positive = std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
    return positive && !negative;
}

int LTransAppender::AppendLine(const char* number, const char* text)
{
    m_iLastLine = m_text.AppendLine(number, text);
    m_paneToImporter.push_back(static_cast<int>(m_importerToPane.size()));
    m_importerToPane.push_back(m_iLastLine);
    return m_iLastLine;
}

int LTransAppender::AppendHeaderFooter(const char* text)
{
    std::string padded = text != nullptr ? text : "";
    if (padded.size() < kHeaderFooterWidth) {
        padded.resize(kHeaderFooterWidth, ' ');
    }
    m_iLastLine = m_text.AppendLine(nullptr, padded.c_str());
    m_paneToImporter.push_back(static_cast<int>(m_importerToPane.size()));
    m_text.ChangeLineFlags(m_iLastLine, lfHeaderFooter, 0);
    return m_iLastLine;
}

int LTransAppender::AppendPageBreak(const char* label)
{
    int page = m_text.AppendPage("", 0);
    std::string name = label != nullptr ? label : "";
    if (page >= 1 && PageLabelNamesPage(name)) {
        m_text.SetPageName(page - 1, name.c_str());
    }
    return page;
}

void LTransAppender::AppendItem(int kind, const std::string& text, const std::string& name)
{
    switch (kind) {
        case ItemLine:
            AppendLine(name.c_str(), text.c_str());
            break;
        case ItemPageBreak:
            AppendPageBreak(name.c_str());
            break;
        case ItemHeader:
        case ItemFooter:
            AppendHeaderFooter(text.c_str());
            break;
        default:
            break;
    }
}
