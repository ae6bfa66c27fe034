/*
 * Builds the left column: a vertical splitter with the exhibit window on top and the word index
 * below. The height of the top pane is read from the registry at start and written back on
 * destruction, so it carries across runs.
 */
#include "control/ui/CLeftFrame.h"

#include "control/AppLog.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "control/ui/CMinSplitterWnd.h"
#include "transcript/ui/LIndexTabWnd.h"
#include "workspace/ui/CExhibitWnd.h"

#include <QVBoxLayout>

#include <cstdarg>

namespace {

CRegistry* Registry()
{
    IEXEApp* app = GetExeApp();
    return app ? app->GetRegistry() : nullptr;
}

}  // namespace

CLeftFrame::CLeftFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName("leftFrame");
    m_pSplitter = new CMinSplitterWnd(Qt::Vertical, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pSplitter);

    if (CRegistry* registry = Registry()) {
        // -1 means no stored height, and the setup below then starts the top pane at half the
        // splitter.
        registry->ReadDword("Row0Height", m_iStoredRow0Height, -1);
    }
    Log("Creating the top, left-hand frame");
    m_pExhibitWnd = new CExhibitWnd(m_pSplitter);
    m_pSplitter->addWidget(m_pExhibitWnd);
    m_pExhibitWnd->OnInitDialog();

    Log("Creating the bottom, left-hand frame");
    m_pWordIndexWnd = new LIndexTabWnd(GetExeApp(), m_pSplitter);
    m_pWordIndexWnd->setObjectName("wordIndex");
    m_pSplitter->addWidget(m_pWordIndexWnd);
    m_pExhibitWnd->SetWordIndexWnd(m_pWordIndexWnd);

    m_pSplitter->SetPaneInfo(0, m_iStoredRow0Height < 0 ? CMinSplitterWnd::kHalf : m_iStoredRow0Height,
                             kExhibitMinimumHeight);
    // The word index is the last pane, so it takes whatever the top pane leaves, but never less
    // than 60 pixels.
    m_pSplitter->SetPaneInfo(1, kWordIndexHeight, kWordIndexHeight);
}

CLeftFrame::~CLeftFrame()
{
    Log("destruct CLeftFrame starting");
    // Before the first real layout the splitter's sizes mean nothing, so the height read at start
    // is written back unchanged; -1 is never written.
    int height = m_pSplitter->IsLaidOut() ? m_pSplitter->PaneSize(0) : m_iStoredRow0Height;
    if (CRegistry* registry = Registry(); registry && height >= 0) {
        registry->WriteDword("Row0Height", height);
    }
}

void CLeftFrame::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppLogV(GetExeApp(), "CLeftFrame", format, args);
    va_end(args);
}

int CLeftFrame::MinimumWidth() const
{
    return m_pExhibitWnd ? CExhibitWnd::kMinimumWidth : 100;
}
