#include "workspace/ui/CEditAlternateDlg.h"

#include "control/IEXEApp.h"
#include "exhibits/ExhibitText.h"
#include "workspace/ui/DialogSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace dialog_support;

CEditAlternateDlg::CEditAlternateDlg(IEXEApp* app, QWidget* parent) : QDialog(parent), m_pApp(app)
{
    setWindowTitle("Edit Alternate Name");
    m_pName = NewEdit(this, "Alternate name", "alternateName");
    m_pName->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    QPushButton* ok = NewButton(this, "&OK", "ok");
    QPushButton* cancel = NewButton(this, "&Cancel", "cancel");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CEditAlternateDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CEditAlternateDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(NewLabel(this, "Alternate &name:", m_pName));
    layout->addWidget(m_pName);
    layout->addLayout(buttons);
}

void CEditAlternateDlg::SetName(const std::string& name)
{
    m_szName = name;
    m_pName->setText(FromCp1252(name));
    m_pName->selectAll();
}

void CEditAlternateDlg::accept()
{
    Log(m_pApp ? m_pApp->GetLogger() : nullptr, "CEditAlternateDlg",
        "User clicked OK in Edit Alternate Properties dialog");
    m_szName = exhibit_text::Trim(ToCp1252(m_pName->text()));
    QDialog::accept();
}
