/*
 * Builds the import options dialog from three group boxes, two check boxes and a button row, after
 * loading the stored options into m_settings. Every radio button, the three watched check boxes
 * and every number and pattern field call UpdateControls. UpdateControls reads the controls back
 * through ReadChoices, enables each field that IsImportFieldEnabled allows, and enables the accept
 * button only while CanAcceptImportOptions approves. Number and pattern fields sit in maps keyed
 * by EImportField, and the member pointer that ImportFieldOption gives each key lets ShowSettings
 * and ReadChoices copy every field in one loop. Accepting stores the choices in the registry only
 * in settings mode, and keeps them in m_settings in both modes.
 */
#include "workspace/ui/CImportOptionsDlg.h"

#include "control/CHiveFile.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "workspace/ui/CNumberField.h"
#include "workspace/ui/DialogSupport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace dialog_support;

namespace {
constexpr char kSource[] = "CImportOptionsDlg";
}

CImportOptionsDlg::CImportOptionsDlg(IEXEApp* app, EMode mode, QWidget* parent)
    : QDialog(parent), m_pApp(app), m_eMode(mode)
{
    // Without an app or a registry, m_settings keeps its default values, and those are what the
    // dialog shows.
    if (CRegistry* registry = app ? app->GetRegistry() : nullptr) {
        m_settings.Load(*registry);
    }
    setWindowTitle("Import Options");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreatePageNumbering());
    layout->addWidget(CreatePageBreaks());
    layout->addWidget(CreateHeadersAndFooters());
    m_pStripBlankLines = NewCheck("Strip out all blank lines", "stripBlankLines");
    m_pShowWhenImporting = NewCheck("Show this dialog box when importing transcripts", "showWhenImporting");
    // In import mode the box is hidden, but ShowSettings still sets it and ReadChoices still reads
    // it, so the stored choice passes through unchanged.
    m_pShowWhenImporting->setVisible(mode == SETTINGS);
    layout->addWidget(m_pStripBlankLines);
    layout->addWidget(m_pShowWhenImporting);
    layout->addStretch();
    layout->addLayout(CreateButtons());

    // NewCheck connects nothing, so the boxes that should refresh the controls are connected here;
    // the blank-line and show-dialog boxes are not connected.
    for (QCheckBox* check : {m_pLookHarder, m_pLimitHeaders, m_pLimitFooters}) {
        connect(check, &QCheckBox::toggled, this, &CImportOptionsDlg::UpdateControls);
    }
    // Runs after CreateButtons has set m_pAccept, so the UpdateControls calls it sets off do real
    // work.
    ShowSettings(m_settings);
}

QHBoxLayout* CImportOptionsDlg::CreateButtons()
{
    QPushButton* restore = NewButton(this, "&Restore Defaults", "restoreDefaults");
    QPushButton* help = NewButton(this, "&Help", "help");
    // The same button saves in settings mode and starts the import in import mode; its clicks go
    // to the overridden accept.
    m_pAccept = NewButton(this, m_eMode == SETTINGS ? "&Save" : "&Import", "accept");
    m_pAccept->setDefault(true);
    QPushButton* cancel = NewButton(this, "Cancel", "cancel");
    connect(restore, &QPushButton::clicked, this, &CImportOptionsDlg::RestoreDefaults);
    connect(help, &QPushButton::clicked, this,
            [this] { ShowHelpContext(m_pApp, HELP_CONTEXT_IMPORT_OPTIONS); });
    connect(m_pAccept, &QPushButton::clicked, this, &CImportOptionsDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CImportOptionsDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(restore);
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(m_pAccept);
    buttons->addWidget(cancel);
    return buttons;
}

// The two numbering radios become children of this group box once added to its grid, so they
// exclude each other but not the page-break radios in the next group.
QGroupBox* CImportOptionsDlg::CreatePageNumbering()
{
    auto* group = new QGroupBox("Page numbering", this);
    auto* grid = new QGridLayout(group);
    m_pNumberAutomatically = NewRadio("Find page numbers automatically", "numberAutomatically");
    grid->addWidget(m_pNumberAutomatically, 0, 0, 1, 2);
    m_pNumberSequentially = NewRadio("Number pages sequentially starting at:", "numberSequentially");
    grid->addWidget(m_pNumberSequentially, 1, 0);
    grid->addWidget(NewNumberField(EImportField::FIRST_PAGE_NUMBER, "firstPageNumber", "First page number"),
                    1, 1);
    m_pLookHarder = NewCheck("Use extended search for page numbers", "lookHarder");
    grid->addWidget(m_pLookHarder, 2, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    return group;
}

QGroupBox* CImportOptionsDlg::CreatePageBreaks()
{
    auto* group = new QGroupBox("Page breaks", this);
    auto* grid = new QGridLayout(group);
    // m_pBreakMethods is indexed by the break-method constants; ShowSettings and ReadChoices treat
    // its four slots as methods 0 to 3.
    m_pBreakMethods[CImportSettings::BREAK_AUTOMATIC] =
        NewRadio("Find page breaks automatically", "breakAutomatically");
    grid->addWidget(m_pBreakMethods[CImportSettings::BREAK_AUTOMATIC], 0, 0, 1, 4);
    m_pBreakMethods[CImportSettings::BREAK_EVERY] = NewRadio("Insert a page break after every", "breakEvery");
    grid->addWidget(m_pBreakMethods[CImportSettings::BREAK_EVERY], 1, 0);
    grid->addWidget(NewNumberField(EImportField::BREAK_EVERY, "breakEveryLines", "Lines per page"), 1, 1);
    grid->addWidget(new QLabel("lines", group), 1, 2);
    // For the pattern rows, the method constant also serves as the grid row.
    AddPatternRow(*grid, CImportSettings::BREAK_AFTER_PATTERN, "After", EImportField::BREAK_AFTER_COUNT,
                  EImportField::BREAK_AFTER_PATTERN);
    AddPatternRow(*grid, CImportSettings::BREAK_BEFORE_PATTERN, "Before", EImportField::BREAK_BEFORE_COUNT,
                  EImportField::BREAK_BEFORE_PATTERN);
    grid->setColumnStretch(3, 1);
    return group;
}

// "Insert a page break [count] lines after this text: [pattern]", or before; side is "After" or "Before".
void CImportOptionsDlg::AddPatternRow(QGridLayout& grid, int method, const QString& side, EImportField count,
                                      EImportField pattern)
{
    QString prose = side.toLower();
    // With side "After" this gives prose "after" and object names breakAfterPattern,
    // breakAfterLines and breakAfterText.
    QString name = "break" + side;
    m_pBreakMethods[method] = NewRadio("Insert a page break", (name + "Pattern").toLatin1().constData(),
                                       "Insert a page break a number of lines " + prose + " a text");
    grid.addWidget(m_pBreakMethods[method], method, 0);
    grid.addWidget(
        NewNumberField(count, (name + "Lines").toLatin1().constData(), "Lines " + prose + " the text"),
        method, 1);
    grid.addWidget(new QLabel("lines " + prose + " this text:", grid.parentWidget()), method, 2);
    grid.addWidget(NewPatternField(pattern, (name + "Text").toLatin1().constData(),
                                   "Text the page break comes " + prose),
                   method, 3);
}

QGroupBox* CImportOptionsDlg::CreateHeadersAndFooters()
{
    auto* group = new QGroupBox("Headers and Footers", this);
    auto* grid = new QGridLayout(group);
    m_pLimitHeaders = NewCheck("Set the maximum number of header lines to:", "limitHeaders");
    grid->addWidget(m_pLimitHeaders, 0, 0);
    grid->addWidget(NewNumberField(EImportField::MAX_HEADERS, "maxHeaders", "Maximum header lines"), 0, 1);
    m_pLimitFooters = NewCheck("Set the maximum number of footer lines to:", "limitFooters");
    grid->addWidget(m_pLimitFooters, 1, 0);
    grid->addWidget(NewNumberField(EImportField::MAX_FOOTERS, "maxFooters", "Maximum footer lines"), 1, 1);
    grid->setColumnStretch(2, 1);
    return group;
}

QRadioButton* CImportOptionsDlg::NewRadio(const QString& text, const char* objectName,
                                          const QString& accessibleName)
{
    auto* radio = new QRadioButton(text, this);
    radio->setObjectName(objectName);
    NameForAccessibility(radio, accessibleName.isEmpty() ? text : accessibleName);
    // Every radio refreshes the controls when it is checked or unchecked.
    connect(radio, &QRadioButton::toggled, this, &CImportOptionsDlg::UpdateControls);
    return radio;
}

QCheckBox* CImportOptionsDlg::NewCheck(const QString& text, const char* objectName)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(objectName);
    NameForAccessibility(check, text);
    return check;
}

CNumberField* CImportOptionsDlg::NewNumberField(EImportField field, const char* objectName,
                                                const QString& accessibleName)
{
    const CImportSettings::SOption& option = ImportFieldOption(field);
    auto* number = new CNumberField(option.iMin, option.iMax, this);
    number->setObjectName(objectName);
    NameForAccessibility(number, accessibleName);
    connect(number, &CNumberField::TextEdited, this, &CImportOptionsDlg::UpdateControls);
    // Registering the field lets ShowSettings, ReadChoices and UpdateControls reach it; a second
    // field with the same key would replace the first in the map.
    m_numbers[field] = number;
    return number;
}

QLineEdit* CImportOptionsDlg::NewPatternField(EImportField field, const char* objectName,
                                              const QString& accessibleName)
{
    QLineEdit* pattern = NewEdit(this, accessibleName, objectName);
    pattern->setMaxLength(CRegistry::STRING_BUFFER_BYTES - 1);
    AcceptOnlyWindowsText(pattern);
    pattern->setMinimumWidth(pattern->fontMetrics().averageCharWidth() * 24);
    connect(pattern, &QLineEdit::textChanged, this, &CImportOptionsDlg::UpdateControls);
    m_patterns[field] = pattern;
    return pattern;
}

void CImportOptionsDlg::ShowSettings(const CImportSettings& settings)
{
    (settings.bNumberPagesAutomatically ? m_pNumberAutomatically : m_pNumberSequentially)->setChecked(true);
    m_pLookHarder->setChecked(settings.bLookHarderForPageNumbers);
    // A stored method outside 0 to 3 is clamped, so 7 checks the last radio and -2 the first.
    m_pBreakMethods[std::clamp(settings.iBreakPagesMethod, 0, 3)]->setChecked(true);
    m_pLimitHeaders->setChecked(settings.bLimitHeaders);
    m_pLimitFooters->setChecked(settings.bLimitFooters);
    m_pStripBlankLines->setChecked(settings.bStripBlankLines);
    m_pShowWhenImporting->setChecked(settings.bShowThisDialogWhenImporting);
    for (auto& [field, number] : m_numbers) {
        // member is a variant of member pointers: number fields must map to int members and
        // pattern fields to std::string members, or std::get throws std::bad_variant_access.
        number->setValue(settings.*std::get<int CImportSettings::*>(ImportFieldOption(field).member));
    }
    for (auto& [field, pattern] : m_patterns) {
        pattern->setText(
            FromCp1252(settings.*std::get<std::string CImportSettings::*>(ImportFieldOption(field).member)));
    }
    // Each setChecked and setValue above may already call UpdateControls while the controls are
    // half updated; this last call sees them all, and also runs when no control changed.
    UpdateControls();
}

CImportSettings CImportOptionsDlg::ReadChoices() const
{
    // Starts from the defaults, so anything no control covers keeps its default value.
    CImportSettings settings;
    settings.bNumberPagesAutomatically = m_pNumberAutomatically->isChecked();
    settings.bLookHarderForPageNumbers = m_pLookHarder->isChecked();
    // The radios exclude each other, so at most one matches; with none checked, the default method
    // stays.
    for (int method = 0; method < 4; ++method) {
        if (m_pBreakMethods[method]->isChecked()) {
            settings.iBreakPagesMethod = method;
        }
    }
    settings.bLimitHeaders = m_pLimitHeaders->isChecked();
    settings.bLimitFooters = m_pLimitFooters->isChecked();
    settings.bStripBlankLines = m_pStripBlankLines->isChecked();
    settings.bShowThisDialogWhenImporting = m_pShowWhenImporting->isChecked();
    for (const auto& [field, number] : m_numbers) {
        // value() is the spin box's last accepted value, which can lag behind text still being
        // typed; accept calls interpretText first so the typed text counts.
        settings.*std::get<int CImportSettings::*>(ImportFieldOption(field).member) = number->value();
    }
    for (const auto& [field, pattern] : m_patterns) {
        settings.*std::get<std::string CImportSettings::*>(ImportFieldOption(field).member) =
            ToCp1252(pattern->text());
    }
    return settings;
}

bool CImportOptionsDlg::IsFieldEmpty(EImportField field) const
{
    if (IsImportPatternField(field)) {
        // at throws std::out_of_range for a field that has no control in its map.
        return m_patterns.at(field)->text().isEmpty();
    }
    return m_numbers.at(field)->IsEmpty();
}

void CImportOptionsDlg::UpdateControls()
{
    // CreateButtons sets m_pAccept after every other control exists; signals fired before then are
    // ignored, since ReadChoices would reach null control pointers.
    if (!m_pAccept) {
        return;
    }
    CImportSettings choices = ReadChoices();
    for (auto& [field, number] : m_numbers) {
        number->setEnabled(IsImportFieldEnabled(choices, field));
    }
    for (auto& [field, pattern] : m_patterns) {
        pattern->setEnabled(IsImportFieldEnabled(choices, field));
    }
    m_pAccept->setEnabled(
        CanAcceptImportOptions(choices, [this](EImportField field) { return IsFieldEmpty(field); }));
}

void CImportOptionsDlg::RestoreDefaults()
{
    CImportSettings defaults;
    // The defaults are shown and stored at once, in either mode; m_settings changes only if the
    // store succeeds, though the controls keep showing the defaults either way.
    ShowSettings(defaults);
    if (Store(defaults)) {
        m_settings = defaults;
    }
}

bool CImportOptionsDlg::Store(const CImportSettings& settings)
{
    // Returns true only when there is a registry and Save succeeds; every other case alerts and
    // returns false.
    CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr;
    if (registry && settings.Save(*registry)) {
        return true;
    }
    // The alert names the registry's hive file, or just "the settings" when there is no registry
    // to name.
    std::string hive = registry ? CHiveFile::PathFor(registry->Root()) : "the settings";
    Alert(m_pApp ? m_pApp->GetLogger() : nullptr, kSource,
          "The import options could not be stored in '" + hive + "'.");
    return false;
}

void CImportOptionsDlg::accept()
{
    // The choices are checked again, whichever way accept was reached; if they fail, the dialog
    // stays open.
    if (!CanAcceptImportOptions(ReadChoices(), [this](EImportField field) { return IsFieldEmpty(field); })) {
        return;
    }
    // interpretText turns each field's typed text into its value before the choices are read.
    for (auto& [field, number] : m_numbers) {
        number->interpretText();
    }
    CImportSettings chosen = ReadChoices();
    // Import mode stores nothing; in settings mode a failed store keeps the dialog open after its
    // alert.
    if (m_eMode == SETTINGS && !Store(chosen)) {
        return;
    }
    m_settings = chosen;
    QDialog::accept();
}
