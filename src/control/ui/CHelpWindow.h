#pragma once

#include <QWidget>

class QTextBrowser;

// The user guide's pages in a window of their own: Contents, Back and Forward, links between pages,
// and links to anything else opened with the desktop's own program.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget* parent = nullptr);

    // Shows the page and brings the window to the front; false when the page cannot be read.
    bool ShowPage(const QString& path);
    void SetContentsPage(const QString& path) { m_szContents = path; }
    QString CurrentPage() const;
    QTextBrowser* Browser() const { return m_pBrowser; }

private:
    QTextBrowser* m_pBrowser;
    QString m_szContents;
};
