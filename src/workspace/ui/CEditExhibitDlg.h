#pragma once

#include "workspace/CExhibitEditor.h"

#include <QDialog>

#include <cstdint>

class CExhibit;
class CExhibitList;
class IEXEApp;
class ILogger;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The modeless "Exhibit Properties" dialog: the primary name, the alternate names, the file and the alias
// of one exhibit. Add, Edit and Remove change the exhibit at once; OK also takes the path, the alias and
// a name left in "Add new name", and closes once the primary name is acceptable. The dialog keeps its
// place in the settings.
//
// The exhibit window creates it with new, shows it, and deletes it (deleteLater) when it reports
// ExhibitPropertiesClosed, after rematching.
class CEditExhibitDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr std::uint32_t HELP_CONTEXT_EXHIBIT = 100;

    CEditExhibitDlg(CExhibit& exhibit, IEXEApp* app, QWidget* exhibitWnd, bool showAlias, CExhibitList& list);

    std::int32_t GetExhibitId() const { return m_iExhibitId; }

signals:
    // The dialog has closed itself (OK with an acceptable primary name, Close, Escape or the window's
    // close button); it is hidden and waits to be deleted.
    void ExhibitPropertiesClosed();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls(bool showAlias);
    void ConnectControls();
    void SetTabRing();
    void PlaceFromSettings();
    void SaveRect();
    void Finish();

    void UpdateDialogFromExhibit();
    void FillNames(CExhibit& exhibit);
    void UpdateButtons();
    bool ApplyPrimaryName();
    bool ApplyAlternateName(const std::string& name, QListWidgetItem* renamed);
    bool HandleEnter(QObject* watched);

    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnBrowse();
    void OnView();
    void OnOk();
    void OnClose();
    void OnPathChanged();
    void Alert(const std::string& text);

    IEXEApp* m_pApp;
    ILogger* m_pLogger;
    CExhibitEditor m_editor;
    std::int32_t m_iExhibitId;
    bool m_bPathAcceptable = false;
    bool m_bFinished = false;

    QLineEdit* m_pPrimaryName = nullptr;
    QLineEdit* m_pNewName = nullptr;
    QPushButton* m_pAdd = nullptr;
    QListWidget* m_pAlternates = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pEdit = nullptr;
    QLineEdit* m_pPath = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLineEdit* m_pFileName = nullptr;
    QPushButton* m_pView = nullptr;
    QLabel* m_pAliasLabel = nullptr;
    QLineEdit* m_pAlias = nullptr;
    QPushButton* m_pHelp = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pOk = nullptr;
};
