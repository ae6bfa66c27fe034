#pragma once

#include <QDialog>

#include <string>

class IEXEApp;
class QLineEdit;

// The modal "Edit Alternate Name" dialog: one name, OK keeps it without surrounding white space.
class CEditAlternateDlg : public QDialog {
    Q_OBJECT
public:
    CEditAlternateDlg(IEXEApp* app, QWidget* parent);

    void SetName(const std::string& name);  // Windows-1252, as the exhibit holds it
    const std::string& GetName() const { return m_szName; }

    void accept() override;

private:
    IEXEApp* m_pApp;
    QLineEdit* m_pName;
    std::string m_szName;
};
