#include "transcript/ui/LTextLayout.h"

#include <algorithm>

int LTextLayout::Top(int line) const
{
    return m_tops[static_cast<std::size_t>(std::clamp(line, 0, Count()))];
}

int LTextLayout::LineAt(int y) const
{
    if (Count() == 0) {
        return -1;
    }
    // The last line that starts at or above y: among hidden lines sharing a top, the visible one after them.
    auto after = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
    return std::clamp(static_cast<int>(after - m_tops.begin()) - 1, 0, Count() - 1);
}

int LTextLayout::FirstLineOfLastPage(int height) const
{
    auto first = std::lower_bound(m_tops.begin(), m_tops.end() - 1, DocumentHeight() - height);
    return std::min(static_cast<int>(first - m_tops.begin()), std::max(Count() - 1, 0));
}
