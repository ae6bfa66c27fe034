#pragma once

#include <QDialog>

class QLabel;

// "About Verbatix KAPMaker": the program's icon, its version and OK.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);

    // "Verbatix KAPMaker version a.b.c.d" from the program's own file, or empty when it cannot be read.
    static QString VersionLine();
    QString GetVersionText() const;

private:
    QLabel* m_pVersion = nullptr;
};
