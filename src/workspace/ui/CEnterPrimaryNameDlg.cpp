/*
 * Builds the dialog from a read-only field with the exhibit's path, a message naming the taken
 * name, and an edit box that starts with the taken name. The caller runs it and reads GetName.
 * accept() trims the entry and refuses an empty one, keeping the dialog open. Only an accepted
 * entry replaces the stored name, so after Cancel GetName still returns the taken name passed in.
 */
#include "workspace/ui/CEnterPrimaryNameDlg.h"

#include "exhibits/ExhibitText.h"
#include "workspace/ui/DialogSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace dialog_support;

// m_szName starts as the taken name, so GetName has a value even when the dialog is cancelled.
CEnterPrimaryNameDlg::CEnterPrimaryNameDlg(const std::string& path, ILogger* logger,
                                           const std::string& takenName, QWidget* parent)
    : QDialog(parent), m_pLogger(logger), m_szName(takenName)
{
    setWindowTitle("Enter primary name");
    auto* intro = new QLabel("Please enter a primary name for the folowing exhibit:", this);
    QLineEdit* file = NewEdit(this, "Exhibit file path", "path");
    file->setText(FromPath(path));
    file->setReadOnly(true);
    file->setCursorPosition(0);
    auto* taken = new QLabel(
        FromCp1252(exhibit_text::Format(
            "The primary name '%s' has already been allocated to another exhibit.", takenName.c_str())),
        this);
    taken->setObjectName("takenMessage");
    taken->setWordWrap(true);
    m_pName = NewEdit(this, "Primary name", "primaryName");
    AcceptOnlyWindowsText(m_pName);
    m_pName->setText(FromCp1252(takenName));
    // The whole prefilled name is selected, so typing replaces it rather than appending to the
    // taken name.
    m_pName->selectAll();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(file);
    layout->addWidget(taken);
    layout->addWidget(NewLabel(this, "Primary &name:", m_pName));
    layout->addWidget(m_pName);
    layout->addLayout(NewOkCancelRow(this, "OK", "Cancel"));
    // The minimum width is about sixty average characters of the dialog's font.
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
    m_pName->setFocus();
}

void CEnterPrimaryNameDlg::accept()
{
    // Trimming first means a name of only spaces becomes empty and is refused like a blank one.
    std::string name = exhibit_text::Trim(ToCp1252(m_pName->text()));
    if (name.empty()) {
        Alert(m_pLogger, "CEnterPrimaryNameDlg", "Please enter the Primary Name for the exhibit");
        m_pName->setFocus();
        return;
    }
    // The name is stored only here, after the check, so the rejected text of a failed OK never
    // reaches the caller.
    m_szName = name;
    QDialog::accept();
}
