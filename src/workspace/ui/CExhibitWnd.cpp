#include "workspace/ui/CExhibitWnd.h"

#include "control/AppLog.h"
#include "control/IEXEApp.h"
#include "workspace/ui/CImportOptionsDlg.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstdarg>

CExhibitWnd::CExhibitWnd(QWidget* parent) : QWidget(parent)
{
    Log("construct CExhibitWnd starting");
    setObjectName("exhibitWindow");
    setMinimumWidth(kMinimumWidth);
    Log("construct CExhibitWnd completed");
}

CExhibitWnd::~CExhibitWnd()
{
    Log("destruct CExhibitWnd() starting");
}

void CExhibitWnd::Log(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    AppLogV(GetExeApp(), "CExhibitWnd", format, args);
    va_end(args);
}

void CExhibitWnd::OnInitDialog()
{
    Log("OnInitDialog()");
    if (!m_pTree) {
        m_pTree = new QTreeWidget(this);
        m_pTree->setObjectName("exhibitTree");
        m_pTree->setAccessibleName("Exhibits");
        m_pTree->header()->hide();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_pTree);
    }
}

void CExhibitWnd::OnChooseTranscript()
{
    Log("User wants to browse to a new transcript");
}

void CExhibitWnd::OnOpenKap()
{
    Log("User wants to open an existing KAP");
}

void CExhibitWnd::OnAddExhibits()
{
    Log("User wants to add one or more exhibits");
}

void CExhibitWnd::OnSortExhibits()
{
    Log("User clicked 'Sort' button");
}

void CExhibitWnd::OnEditExhibit()
{
    Log("User wants to edit an exhibit");
}

void CExhibitWnd::OnRemoveExhibit()
{
    Log("User wants to remove an exhibit");
}

void CExhibitWnd::OnViewExhibit()
{
    Log("User wants to view an exhibit");
}

void CExhibitWnd::OnNewKap()
{
    Log("User wants to create a new KAP");
}

void CExhibitWnd::OnImportOptions()
{
    Log("User wants to edit the import options");
    CImportOptionsDlg options(GetExeApp(), CImportOptionsDlg::SETTINGS, this);
    options.exec();
}

int CExhibitWnd::CreateKap()
{
    return CanAddExhibits() ? 0 : 1;
}

void CExhibitWnd::ShowExhibitFile(int) {}

bool CExhibitWnd::ImportTranscriptFile(const std::string&)
{
    return CanChooseTranscript();
}

bool CExhibitWnd::OpenKapFile(const std::string&)
{
    return CanOpenKap();
}

bool CExhibitWnd::AddExhibitFiles(const std::vector<std::string>&)
{
    return CanAddExhibits();
}

bool CExhibitWnd::IsBusy() const
{
    return false;
}

bool CExhibitWnd::ConfirmDiscardWork(bool)
{
    return true;
}

bool CExhibitWnd::CanChooseTranscript() const
{
    return true;
}

bool CExhibitWnd::CanOpenKap() const
{
    return true;
}

bool CExhibitWnd::CanAddExhibits() const
{
    return false;
}

bool CExhibitWnd::CanSortExhibits() const
{
    return false;
}

bool CExhibitWnd::CanEditExhibit() const
{
    return false;
}

bool CExhibitWnd::CanRemoveExhibit() const
{
    return false;
}

bool CExhibitWnd::CanViewExhibit() const
{
    return false;
}

bool CExhibitWnd::CanNewKap() const
{
    return false;
}

bool CExhibitWnd::CanEditOptions() const
{
    return true;
}
