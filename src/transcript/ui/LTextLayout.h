#pragma once

#include <cstddef>
#include <vector>

// Where each line of the text window starts, in pixels from the top of the document; a hidden line takes no
// space. Built once per change of the line heights and extended as lines are appended, so that finding the
// line at a pixel or the pixel of a line is a look-up, never a walk over the transcript.
class LTextLayout {
public:
    void Clear() { m_tops.assign(1, 0); }
    int Count() const { return static_cast<int>(m_tops.size()) - 1; }

    // Lays out lines Count()..lineCount-1, asking `height(line)` for each.
    template <typename Height>
    void Extend(int lineCount, Height height)
    {
        m_tops.reserve(static_cast<std::size_t>(lineCount) + 1);
        for (int line = Count(); line < lineCount; ++line) {
            m_tops.push_back(m_tops.back() + height(line));
        }
    }

    // Pixels above the line; Top(Count()) is the document height.
    int Top(int line) const;
    int Height(int line) const { return Top(line + 1) - Top(line); }
    int DocumentHeight() const { return m_tops.back(); }
    // The visible line whose band holds the pixel y, the first line above 0 and the last below the end; -1
    // without lines.
    int LineAt(int y) const;
    // The first line from which the rest of the document fits into `height` pixels.
    int FirstLineOfLastPage(int height) const;
    std::size_t AllocatedBytes() const { return m_tops.capacity() * sizeof(int); }

private:
    std::vector<int> m_tops{0};  // m_tops[i]: pixels above line i; one more entry than lines
};
