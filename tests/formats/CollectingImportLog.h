#pragma once

#include "formats/IImportLog.h"

#include <string>
#include <vector>

// An import log that keeps its paragraphs for the test to look at.
class CCollectingImportLog : public IImportLog {
public:
    void Paragraph(const std::string& text) override { m_lines.push_back(text); }

    bool Contains(const std::string& part) const
    {
        for (const std::string& line : m_lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
};
