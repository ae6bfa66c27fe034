/*
 * Turns the items a transcript reader returns into appends to a text store. The appender reaches
 * the store through a pointer it does not own, and it keeps the two line maps in step with every
 * append. It also keeps, in full, any names the store would cut or drop.
 */
#include "transcript/LTransAppender.h"

#include "transcript/LTransText.h"

#include <algorithm>
#include <cstring>

namespace {

std::string Recorded(const std::map<int, std::string>& names, int key, const std::string& otherwise)
{
    auto found = names.find(key);
    return found == names.end() ? otherwise : found->second;
}

}  // namespace

bool PageLabelNamesPage(const std::string& label)
{
    bool negative = !label.empty() && label[0] == '-';
    std::string digits = negative ? label.substr(1) : label;
    // A label with any non-digit after the optional minus names its page, as "iv", "3a" and "-x"
    // do. The labels "", "-" and "000" have no nonzero digit and name nothing, while "12" names
    // its page.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return true;
    }
    bool positive = std::any_of(digits.begin(), digits.end(), [](char c) { return c != '0'; });
    return positive && !negative;
}

void LTransAppender::ClearLines()
{
    m_importerToPane.clear();
    m_paneToImporter.clear();
    m_lineNamesAsRead.clear();
    m_pageLabelsAsRead.clear();
    m_iLastLine = 0;
}

void LTransAppender::Finish()
{
    if (m_pText != nullptr) {
        m_pText->ShrinkToFit();
    }
    m_importerToPane.shrink_to_fit();
    m_paneToImporter.shrink_to_fit();
}

int LTransAppender::MapLine(int importerLine) const
{
    bool inside = importerLine >= 0 && importerLine < static_cast<int>(m_importerToPane.size());
    return inside ? m_importerToPane[importerLine] : -1;
}

int LTransAppender::ReverseMapLine(int paneLine) const
{
    bool inside = paneLine >= 0 && paneLine < static_cast<int>(m_paneToImporter.size());
    return inside ? m_paneToImporter[paneLine] : -1;
}

int LTransAppender::AppendLine(const char* number, const char* text)
{
    if (m_pText == nullptr) {
        return -1;
    }
    m_iLastLine = m_pText->AppendLine(number, text);
    // The store keeps only kTransNameLength characters of a name, so a longer name is kept here
    // whole, by store line.
    if (number != nullptr && std::strlen(number) > kTransNameLength) {
        m_lineNamesAsRead[m_iLastLine] = number;
    }
    // The new ordinal is the size of m_importerToPane before its push, so for body lines the two
    // maps stay inverses of each other.
    m_paneToImporter.push_back(static_cast<int>(m_importerToPane.size()));
    m_importerToPane.push_back(m_iLastLine);
    return m_iLastLine;
}

int LTransAppender::AppendHeaderFooter(const char* text)
{
    if (m_pText == nullptr) {
        return -1;
    }
    std::string padded = text != nullptr ? text : "";
    if (padded.size() < kHeaderFooterWidth) {
        padded.resize(kHeaderFooterWidth, ' ');
    }
    m_iLastLine = m_pText->AppendLine(nullptr, padded.c_str());
    m_paneToImporter.push_back(static_cast<int>(m_importerToPane.size()));
    m_pText->ChangeLineFlags(m_iLastLine, lfHeaderFooter, 0);
    return m_iLastLine;
}

int LTransAppender::AppendPageBreak(const char* label)
{
    if (m_pText == nullptr) {
        return -1;
    }
    int page = m_pText->AppendPage("", 0);
    std::string name = label != nullptr ? label : "";
    // Page 0 is opened by a break that closes no page, so that break's label is neither stored nor
    // kept.
    if (page < 1) {
        return page;
    }
    bool names = PageLabelNamesPage(name);
    if (names) {
        m_pText->SetPageName(page - 1, name.c_str());
    }
    // A naming label is kept here only when the store cut it. A label that names nothing, such as
    // "0", is kept whenever it is non-empty, because the store holds none of it.
    if (names ? name.size() > kTransNameLength : !name.empty()) {
        m_pageLabelsAsRead[page - 1] = name;
    }
    return page;
}

std::string LTransAppender::LineNameAsRead(int line) const
{
    const char* stored = m_pText != nullptr ? m_pText->LineNamePointer(line) : "";
    return Recorded(m_lineNamesAsRead, line, stored);
}

std::string LTransAppender::PageLabelAsRead(int page) const
{
    char stored[kTransNameLength + 1] = "";
    if (m_pText != nullptr) {
        m_pText->GetPageName(page, stored, sizeof stored);
    }
    return Recorded(m_pageLabelsAsRead, page, stored);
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
