#pragma once

#include <cstdint>

// A column range [start, end) of one pane line drawn as a hyperlink to an exhibit.
class CTranscriptLineSegment {
public:
    CTranscriptLineSegment(std::int32_t start, std::int32_t end, std::int32_t exhibit)
        : m_iStart(start), m_iEnd(end), m_iExhibit(exhibit)
    {
    }
    virtual ~CTranscriptLineSegment() = default;
    CTranscriptLineSegment(const CTranscriptLineSegment&) = default;
    CTranscriptLineSegment& operator=(const CTranscriptLineSegment&) = default;

    std::int32_t GetStart() const { return m_iStart; }
    std::int32_t GetEnd() const { return m_iEnd; }
    std::int32_t GetExhibit() const { return m_iExhibit; }

private:
    std::int32_t m_iStart;
    std::int32_t m_iEnd;  // just after the last non-space character
    std::int32_t m_iExhibit;
};
