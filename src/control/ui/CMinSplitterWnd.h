#pragma once

#include <QSplitter>

#include <vector>

// A splitter that never shrinks a pane below its minimum. Panes are laid out in order at their current
// sizes, the last taking what remains; a pane short of its minimum still gets it, and the missing pixels
// come from the other panes, the last first, each giving up only what it has above its own minimum. A
// splitter bar cannot be dragged past a minimum, and the splitter itself is never smaller than the sum of
// its minimums and bars.
class CMinSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    CMinSplitterWnd(Qt::Orientation orientation, QWidget* parent);
    ~CMinSplitterWnd() override;

    // An ideal size that starts the pane at half of the splitter.
    static constexpr int kHalf = -1;

    // Like a column's or row's info: the size the pane starts with and the least it may have.
    void SetPaneInfo(int index, int ideal, int minimum);
    int PaneSize(int index) const;
    int PaneMinimum(int index) const;
    // True once the panes have been given their place in a real size.
    bool IsLaidOut() const { return m_bLaidOut; }

    // The layout rule, for a splitter with `available` pixels for its panes.
    static std::vector<int> LayOut(std::vector<int> sizes, const std::vector<int>& minimums, int available);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int Available() const;
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::vector<int> m_ideal;
    std::vector<int> m_minimum;
    bool m_bLaidOut = false;
};
