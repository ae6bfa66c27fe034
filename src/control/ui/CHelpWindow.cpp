/*
 * Builds a separate window with a Contents, Back and Forward toolbar over a text browser for local
 * help pages. Link clicks go through one handler instead of the browser's own link following.
 * ShowPage is the one way a page is loaded and the window raised, and the Contents action calls it
 * with the path given to SetContentsPage.
 */
#include "control/ui/CHelpWindow.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

CHelpWindow::CHelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("helpWindow");
    setWindowTitle("KAPMaker Help");
    setWindowIcon(QIcon(":/kapmaker/kapmaker-64.png"));
    resize(760, 640);

    m_pBrowser = new QTextBrowser(this);
    m_pBrowser->setAccessibleName("Help page");
    m_pBrowser->setOpenLinks(false);
    connect(m_pBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.isLocalFile() || url.isRelative()) {
            // A relative link such as "setup.html" is resolved against the current page's URL, so
            // it opens the file beside that page.
            m_pBrowser->setSource(url.isRelative() ? m_pBrowser->source().resolved(url) : url);
        } else {
            QDesktopServices::openUrl(url);
        }
    });

    auto* bar = new QToolBar(this);
    bar->setAccessibleName("Help toolbar");
    // With no contents page set, ShowPage gets an empty path and returns false, so the action does
    // nothing.
    QAction* contents = bar->addAction("&Contents", this, [this] { ShowPage(m_szContents); });
    contents->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    QAction* back = bar->addAction("&Back", m_pBrowser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    QAction* forward = bar->addAction("&Forward", m_pBrowser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    connect(m_pBrowser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_pBrowser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    back->setEnabled(false);
    forward->setEnabled(false);
    QAction* close = new QAction("Close", this);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pBrowser);
}

bool CHelpWindow::ShowPage(const QString& path)
{
    QFileInfo page(path);
    if (path.isEmpty() || !page.isFile() || !page.isReadable()) {
        return false;
    }
    // An absolute file URL lets later relative links resolve against the page's own folder,
    // whatever the working directory.
    m_pBrowser->setSource(QUrl::fromLocalFile(page.absoluteFilePath()));
    show();
    raise();
    activateWindow();
    return true;
}

QString CHelpWindow::CurrentPage() const
{
    return m_pBrowser->source().toLocalFile();
}
