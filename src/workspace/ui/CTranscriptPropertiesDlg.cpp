/*
 * Shows and edits a transcript's name and its date and time in a modeless dialog, through a
 * CTranscriptProperties over the importer. The constructor reads the name and date, builds a
 * CRegionalDateFormat from the locale's short patterns and fills the fields. accept trims the name
 * and has Write check and store the entries; on refusal it alerts and focuses the field Write
 * named. Every way out goes through Finish, which hides the dialog and emits
 * TranscriptPropertiesClosed once. After an import, Escape and closing fall back to accept, so the
 * dialog leaves only with entries Write accepted.
 */
#include "workspace/ui/CTranscriptPropertiesDlg.h"

#include "control/IEXEApp.h"
#include "exhibits/ExhibitText.h"
#include "workspace/ui/DialogSupport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>

using namespace dialog_support;

namespace {
constexpr char kSource[] = "CTranscriptPropertiesDlg";
}

CTranscriptPropertiesDlg::CTranscriptPropertiesDlg(ITranscriptImporter& importer, ILogger* logger, EMode mode,
                                                   QWidget* exhibitWnd, const std::string& transcriptPath,
                                                   const QLocale& locale)
    : QDialog(exhibitWnd), m_pLogger(logger), m_eMode(mode), m_properties(importer, logger)
{
    setWindowTitle("Transcript Properties");
    setModal(false);
    Log(m_pLogger, kSource, "OnInitDialog");
    CreateControls();
    m_pCancel->setVisible(mode == FROM_MENU);
    // Until accept runs, GetTranscriptName returns the transcript's own name.
    m_szName = m_properties.ReadName();
    m_pName->setText(FromCp1252(m_szName));
    ShowPath(FromPath(transcriptPath));
    STranscriptDate date = m_properties.ReadDate(std::time(nullptr));
    Log(m_pLogger, kSource, "Seeing how user wants date");
    m_format = CRegionalDateFormat::FromPatterns(locale.dateFormat(QLocale::ShortFormat).toStdString(),
                                                 locale.timeFormat(QLocale::ShortFormat).toStdString());
    // AM is index 0 and PM index 1; ShowDate and accept depend on that order.
    m_pDayHalf->addItem(locale.amText());
    m_pDayHalf->addItem(locale.pmText());
    ShowDate(date);
    m_pName->setFocus();
}

// The field grows to show the whole path (up to 80 characters' width), so the file's name is not cut off;
// a longer path shows its start and the whole of it as a tool tip.
void CTranscriptPropertiesDlg::ShowPath(const QString& path)
{
    // For example, with a 7-pixel digit the width lies between 280 and 560 pixels: a 400-pixel
    // path gets 414, and a 700-pixel one gets 560 with its start shown.
    const int digit = fontMetrics().horizontalAdvance('0');
    const int needed = m_pPath->fontMetrics().horizontalAdvance(path) + 2 * digit;
    m_pPath->setMinimumWidth(std::clamp(needed, digit * 40, digit * 80));
    m_pPath->setText(path);
    m_pPath->setToolTip(path);
    m_pPath->setCursorPosition(0);
}

void CTranscriptPropertiesDlg::CreateControls()
{
    m_pName = NewEdit(this, "Name", "name");
    AcceptOnlyWindowsText(m_pName);
    m_pPath = NewEdit(this, "File path", "path");
    m_pPath->setReadOnly(true);
    m_pDate = NewEdit(this, "Date", "date");
    m_pTime = NewEdit(this, "Time", "time");
    m_pDayHalf = new QComboBox(this);
    m_pDayHalf->setObjectName("dayHalf");
    NameForAccessibility(m_pDayHalf, "AM or PM");
    int digit = fontMetrics().horizontalAdvance('0');
    m_pDate->setMinimumWidth(digit * 14);
    m_pTime->setMinimumWidth(digit * 8);
    m_pName->setMinimumWidth(digit * 40);
    m_pOk = NewButton(this, "OK", "ok");
    m_pOk->setDefault(true);
    m_pCancel = NewButton(this, "Cancel", "cancel");
    m_pHelp = NewButton(this, "&Help", "help");
    connect(m_pOk, &QPushButton::clicked, this, &CTranscriptPropertiesDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CTranscriptPropertiesDlg::reject);
    connect(m_pHelp, &QPushButton::clicked, this,
            [] { ShowHelpContext(GetExeApp(), HELP_CONTEXT_TRANSCRIPT); });

    auto* when = new QHBoxLayout;
    when->addWidget(m_pDate);
    when->addWidget(m_pTime);
    when->addWidget(m_pDayHalf);
    when->addStretch();
    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel(this, "&Name:", m_pName), 0, 0);
    grid->addWidget(m_pName, 0, 1);
    grid->addWidget(NewLabel(this, "File &path:", m_pPath), 1, 0);
    grid->addWidget(m_pPath, 1, 1);
    grid->addWidget(NewLabel(this, "&Date/Time:", m_pDate), 2, 0);
    grid->addLayout(when, 2, 1);
    grid->setColumnStretch(1, 1);
    auto* note = new QLabel(
        "Verbatix 9.2 uses this information for the default transcript properties when importing the new KAP "
        "file.",
        this);
    note->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pHelp);
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(buttons);
    QWidget* ring[] = {m_pName, m_pPath, m_pDate, m_pTime, m_pDayHalf, m_pOk, m_pCancel, m_pHelp};
    // Chains the tab order in the order of the array, from the name field to Help.
    for (std::size_t i = 1; i < std::size(ring); ++i) {
        setTabOrder(ring[i - 1], ring[i]);
    }
}

void CTranscriptPropertiesDlg::ShowDate(const STranscriptDate& date)
{
    bool pm = false;
    m_pDate->setText(QString::fromStdString(m_format.FormatDate(date)));
    m_pTime->setText(QString::fromStdString(m_format.FormatTime(date, pm)));
    m_pDayHalf->setCurrentIndex(pm ? 1 : 0);
    // The AM/PM box shows only for a 12-hour format.
    m_pDayHalf->setVisible(m_format.bTwelveHour);
}

std::string CTranscriptPropertiesDlg::GetTranscriptName() const
{
    Log(m_pLogger, kSource, "GetTranscriptName is about to return '%s' (%d chars)", m_szName.c_str(),
        static_cast<int>(m_szName.size()));
    return m_szName;
}

void CTranscriptPropertiesDlg::accept()
{
    // m_szName takes the trimmed entry before Write judges it, so GetTranscriptName returns it
    // even when OK is refused.
    m_szName = exhibit_text::Trim(ToCp1252(m_pName->text()));
    CTranscriptProperties::SOutcome outcome =
        m_properties.Write(m_szName, m_pDate->text().toStdString(), m_pTime->text().toStdString(),
                           m_pDayHalf->currentIndex() == 1, m_format);
    if (outcome.Accepted()) {
        Finish();
        return;
    }
    Alert(m_pLogger, kSource, outcome.szWarning);
    // Any field other than the name or the date leads to the time field.
    QLineEdit* field = outcome.eField == CTranscriptProperties::NAME   ? m_pName
                       : outcome.eField == CTranscriptProperties::DATE ? m_pDate
                                                                       : m_pTime;
    field->setFocus();
    field->selectAll();
}

// Cancel, and Escape from the menu; after an import, where the user must confirm, Escape is OK.
void CTranscriptPropertiesDlg::reject()
{
    // After an import this may still keep the dialog open, if accept refuses the entries.
    if (m_eMode == AFTER_IMPORT) {
        accept();
        return;
    }
    m_properties.NameUntitledIfEmpty();
    Finish();
}

void CTranscriptPropertiesDlg::closeEvent(QCloseEvent* event)
{
    reject();
    // reject may leave the dialog unfinished after an import with bad entries; the window then
    // stays open.
    if (m_bFinished) {
        event->accept();
    } else {
        event->ignore();
    }
}

void CTranscriptPropertiesDlg::Finish()
{
    // Repeated calls do nothing, so the signal is emitted only once.
    if (m_bFinished) {
        return;
    }
    m_bFinished = true;
    // Only hides; the owner deletes the dialog after the signal.
    hide();
    emit TranscriptPropertiesClosed();
}
