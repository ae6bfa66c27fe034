/*
 * Keeps an ideal and a minimum size for each pane beside QSplitter's own sizes and applies them on
 * every resize. SetPaneInfo records them and gives each pane widget its minimum. resizeEvent
 * starts from the ideals on the first real size and from the current sizes after that, and passes
 * them through the static LayOut rule.
 */
#include "control/ui/CMinSplitterWnd.h"

#include "control/AppLog.h"
#include "control/IEXEApp.h"

#include <QResizeEvent>

#include <algorithm>
#include <cstdarg>

CMinSplitterWnd::CMinSplitterWnd(Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent)
{
    setChildrenCollapsible(false);
    Log("construct CMinSplitterWnd");
}

CMinSplitterWnd::~CMinSplitterWnd()
{
    Log("destruct CMinSplitterWnd");
}

void CMinSplitterWnd::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppLogV(GetExeApp(), "CMinSplitterWnd", format, args);
    va_end(args);
}

void CMinSplitterWnd::SetPaneInfo(int index, int ideal, int minimum)
{
    if (index < 0 || index >= count()) {
        return;
    }
    auto slot = static_cast<std::size_t>(index);
    if (m_ideal.size() <= slot) {
        m_ideal.resize(slot + 1, 0);
        m_minimum.resize(slot + 1, 0);
    }
    m_ideal[slot] = ideal == kHalf ? kHalf : std::max(ideal, 0);
    m_minimum[slot] = std::max(minimum, 0);
    QWidget* pane = widget(index);
    if (orientation() == Qt::Horizontal) {
        // The widget minimum is what stops a bar being dragged past it, since QSplitter honours
        // its children's minimum sizes.
        pane->setMinimumWidth(m_minimum[slot]);
    } else {
        pane->setMinimumHeight(m_minimum[slot]);
    }
}

int CMinSplitterWnd::PaneSize(int index) const
{
    QList<int> current = sizes();
    return index >= 0 && index < current.size() ? current[index] : 0;
}

int CMinSplitterWnd::PaneMinimum(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_minimum.size()
               ? m_minimum[static_cast<std::size_t>(index)]
               : 0;
}

std::vector<int> CMinSplitterWnd::LayOut(std::vector<int> sizes, const std::vector<int>& minimums,
                                         int available)
{
    const std::size_t count = sizes.size();
    if (count == 0) {
        return sizes;
    }
    auto minimum = [&](std::size_t i) { return i < minimums.size() ? minimums[i] : 0; };
    int used = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        sizes[i] = std::max(sizes[i], 0);
        used += sizes[i];
    }
    // Example: sizes {300, 0}, minimums {150, 60}, available 320: the last pane gets 20, is 40
    // short, and takes 40 from pane 0, giving {260, 60}.
    sizes[count - 1] = available - used;
    for (std::size_t i = 0; i < count; ++i) {
        int missing = minimum(i) - sizes[i];
        if (missing <= 0) {
            continue;
        }
        sizes[i] = minimum(i);
        // When the other panes have nothing to spare, the pane still keeps its minimum, so the
        // sizes can add up to more than available.
        for (std::size_t j = count; j-- > 0 && missing > 0;) {
            if (j == i) {
                continue;
            }
            int spare = std::min(std::max(sizes[j] - minimum(j), 0), missing);
            sizes[j] -= spare;
            missing -= spare;
        }
    }
    return sizes;
}

int CMinSplitterWnd::Available() const
{
    int extent = orientation() == Qt::Horizontal ? contentsRect().width() : contentsRect().height();
    return extent - std::max(count() - 1, 0) * handleWidth();
}

void CMinSplitterWnd::resizeEvent(QResizeEvent* event)
{
    // The sizes from before QSplitter's own handling are kept, so after the first layout the
    // earlier panes hold their sizes and only the last absorbs the change.
    QList<int> before = sizes();
    QSplitter::resizeEvent(event);
    // With no panes or no room nothing is laid out and m_bLaidOut stays false, so the ideals are
    // still used at the next real size.
    if (count() == 0 || Available() <= 0) {
        return;
    }
    std::vector<int> current;
    for (int i = 0; i < count(); ++i) {
        auto slot = static_cast<std::size_t>(i);
        int ideal = slot < m_ideal.size() ? m_ideal[slot] : 0;
        current.push_back(m_bLaidOut ? before.value(i) : ideal == kHalf ? Available() / 2 : ideal);
    }
    std::vector<int> laidOut = LayOut(current, m_minimum, Available());
    setSizes(QList<int>(laidOut.begin(), laidOut.end()));
    m_bLaidOut = true;
}
