#pragma once

#include <QDialog>

#include <string>

class ILogger;
class QLineEdit;

// The modal "Enter primary name" dialog, shown when a new exhibit's name is taken: it names the exhibit's
// file and the taken name, and asks for another. OK refuses an empty name; the caller checks the new one
// again and asks once more while it is taken.
class CEnterPrimaryNameDlg : public QDialog {
    Q_OBJECT
public:
    // The path is a file-system path; the names are Windows-1252, as the exhibits hold them.
    CEnterPrimaryNameDlg(const std::string& path, ILogger* logger, const std::string& takenName,
                         QWidget* parent);

    const std::string& GetName() const { return m_szName; }

    void accept() override;

private:
    ILogger* m_pLogger;
    QLineEdit* m_pName;
    std::string m_szName;
};
