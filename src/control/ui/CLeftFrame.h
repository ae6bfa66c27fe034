#pragma once

#include <QWidget>

class CExhibitWnd;
class CMinSplitterWnd;
class LIndexTabWnd;

// The left-hand column of the control: the exhibit window above the word index, in a splitter whose
// upper height is kept in the setting "Row0Height". It hands the toolbar's commands and button rules to
// the exhibit window.
class CLeftFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr int kExhibitMinimumHeight = 150;
    static constexpr int kWordIndexHeight = 60;

    explicit CLeftFrame(QWidget* parent);
    ~CLeftFrame() override;

    CExhibitWnd* GetExhibitWnd() const { return m_pExhibitWnd; }
    LIndexTabWnd* GetWordIndexWnd() const { return m_pWordIndexWnd; }
    CMinSplitterWnd* GetSplitter() const { return m_pSplitter; }
    // The least width the frame may have: that of the exhibit window.
    int MinimumWidth() const;

private:
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CMinSplitterWnd* m_pSplitter = nullptr;
    CExhibitWnd* m_pExhibitWnd = nullptr;
    LIndexTabWnd* m_pWordIndexWnd = nullptr;
    int m_iStoredRow0Height = -1;
};
