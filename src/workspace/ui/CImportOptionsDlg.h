#pragma once

#include "control/CImportSettings.h"
#include "control/ImportOptionFields.h"

#include <QDialog>

#include <cstdint>
#include <map>

class CNumberField;
class IEXEApp;
class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The modal "Import Options" dialog over the stored import options. In settings mode "&Save" stores
// them; in import mode "&Import" keeps them for this one import. It loads the stored options when it is
// made, so GetSettings answers whether or not it is shown.
class CImportOptionsDlg : public QDialog {
    Q_OBJECT
public:
    enum EMode { SETTINGS, IMPORT };
    static constexpr std::uint32_t HELP_CONTEXT_IMPORT_OPTIONS = 300;

    CImportOptionsDlg(IEXEApp* app, EMode mode, QWidget* parent);

    // The stored options, or those the user saved or imported with.
    const CImportSettings& GetSettings() const { return m_settings; }

public slots:
    void accept() override;

private:
    QHBoxLayout* CreateButtons();
    QGroupBox* CreatePageNumbering();
    QGroupBox* CreatePageBreaks();
    QGroupBox* CreateHeadersAndFooters();
    void AddPatternRow(QGridLayout& grid, int method, const QString& side, EImportField count,
                       EImportField pattern);
    QRadioButton* NewRadio(const QString& text, const char* objectName, const QString& accessibleName = "");
    QCheckBox* NewCheck(const QString& text, const char* objectName);
    CNumberField* NewNumberField(EImportField field, const char* objectName, const QString& accessibleName);
    QLineEdit* NewPatternField(EImportField field, const char* objectName, const QString& accessibleName);

    void ShowSettings(const CImportSettings& settings);
    CImportSettings ReadChoices() const;
    bool IsFieldEmpty(EImportField field) const;
    void UpdateControls();
    void RestoreDefaults();
    bool Store(const CImportSettings& settings);

    IEXEApp* m_pApp;
    EMode m_eMode;
    CImportSettings m_settings;

    QRadioButton* m_pNumberAutomatically = nullptr;
    QRadioButton* m_pNumberSequentially = nullptr;
    QCheckBox* m_pLookHarder = nullptr;
    QRadioButton* m_pBreakMethods[4] = {};
    QCheckBox* m_pLimitHeaders = nullptr;
    QCheckBox* m_pLimitFooters = nullptr;
    QCheckBox* m_pStripBlankLines = nullptr;
    QCheckBox* m_pShowWhenImporting = nullptr;
    std::map<EImportField, CNumberField*> m_numbers;
    std::map<EImportField, QLineEdit*> m_patterns;
    QPushButton* m_pAccept = nullptr;
};
