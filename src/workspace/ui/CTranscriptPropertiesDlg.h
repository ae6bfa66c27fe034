#pragma once

#include "workspace/CRegionalDateFormat.h"
#include "workspace/CTranscriptProperties.h"

#include <QDialog>
#include <QLocale>

#include <cstdint>
#include <string>

class ILogger;
class ITranscriptImporter;
class QComboBox;
class QLineEdit;
class QPushButton;

// The modeless "Transcript Properties" dialog: the transcript's name, and the date and time in the
// user's regional format, written into the shown importer's transcript on OK. After an import the user
// must confirm (no Cancel; Escape and the window's close button act as OK); from the menu Cancel leaves
// things as they were.
//
// The exhibit window creates it with new, shows it, and on TranscriptPropertiesClosed reads
// GetTranscriptName and deletes it (deleteLater).
class CTranscriptPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    enum EMode { AFTER_IMPORT = 0, FROM_MENU = 1 };
    static constexpr std::uint32_t HELP_CONTEXT_TRANSCRIPT = 200;

    // The dates and times are shown in the locale's short formats (by default the user's).
    CTranscriptPropertiesDlg(ITranscriptImporter& importer, ILogger* logger, EMode mode, QWidget* exhibitWnd,
                             const std::string& transcriptPath, const QLocale& locale = QLocale());

    // The name the dialog holds (Windows-1252): the transcript's at first, the one entered by OK after.
    std::string GetTranscriptName() const;

signals:
    // The dialog has closed itself and is hidden; the transcript holds what was entered.
    void TranscriptPropertiesClosed();

public slots:
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowPath(const QString& path);
    void CreateControls();
    void ShowDate(const STranscriptDate& date);
    void Finish();

    ILogger* m_pLogger;
    EMode m_eMode;
    CTranscriptProperties m_properties;
    CRegionalDateFormat m_format;
    std::string m_szName;
    bool m_bFinished = false;

    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pPath = nullptr;
    QLineEdit* m_pDate = nullptr;
    QLineEdit* m_pTime = nullptr;
    QComboBox* m_pDayHalf = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pHelp = nullptr;
};
