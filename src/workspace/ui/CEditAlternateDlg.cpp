/*
 * A one-field dialog that shows a Windows-1252 name for editing and, on OK, stores the trimmed
 * Windows-1252 text for GetName.
 */
#include "workspace/ui/CEditAlternateDlg.h"

#include "control/IEXEApp.h"
#include "exhibits/ExhibitText.h"
#include "workspace/ui/DialogSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace dialog_support;

CEditAlternateDlg::CEditAlternateDlg(IEXEApp* app, QWidget* parent) : QDialog(parent), m_pApp(app)
{
    setWindowTitle("Edit Alternate Name");
    m_pName = NewEdit(this, "Alternate name", "alternateName");
    AcceptOnlyWindowsText(m_pName);
    m_pName->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewLabel(this, "Alternate &name:", m_pName));
    layout->addWidget(m_pName);
    layout->addLayout(NewOkCancelRow(this, "&OK", "&Cancel"));
}

void CEditAlternateDlg::SetName(const std::string& name)
{
    // The name is kept as given, so after a cancel GetName returns it unchanged.
    m_szName = name;
    m_pName->setText(FromCp1252(name));
    // Selecting all lets typing replace the whole name at once.
    m_pName->selectAll();
}

void CEditAlternateDlg::accept()
{
    Log(m_pApp ? m_pApp->GetLogger() : nullptr, "CEditAlternateDlg",
        "User clicked OK in Edit Alternate Properties dialog");
    // The text is converted and trimmed before QDialog::accept, so the name is ready by the time
    // exec returns Accepted.
    m_szName = exhibit_text::Trim(ToCp1252(m_pName->text()));
    QDialog::accept();
}
