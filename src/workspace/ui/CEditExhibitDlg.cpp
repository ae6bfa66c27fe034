/*
 * A non-modal properties dialog for one exhibit, editing it through m_editor, which looks the
 * exhibit up by id each time and may find none. The constructor builds, wires, orders and places
 * the widgets before filling them from the exhibit. Name edits go through the editor and come back
 * as an SNameChange that is either done or carries a warning. List items keep each alternate
 * name's raw bytes, so later renames and removals pass the editor exactly what it holds. OK
 * applies the path, names and alias and closes only when the primary name took; Close, Escape and
 * the close box save the rectangle and close.
 */
#include "workspace/ui/CEditExhibitDlg.h"

#include "control/CFileChooser.h"
#include "control/CFileUtils.h"
#include "control/CRegistry.h"
#include "control/IEXEApp.h"
#include "control/ILogger.h"
#include "exhibits/CExhibitList.h"
#include "exhibits/ExhibitText.h"
#include "workspace/ui/CEditAlternateDlg.h"
#include "workspace/ui/DialogSupport.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace dialog_support;
using exhibit_text::Trim;

namespace {

constexpr char kSource[] = "CEditExhibitDlg";

// An alternate name's item keeps the name's own bytes beside the text it shows.
std::string NameOf(const QListWidgetItem* item)
{
    return item->data(Qt::UserRole).toByteArray().toStdString();
}

QListWidgetItem* NewNameItem(const std::string& name)
{
    auto* item = new QListWidgetItem(FromCp1252(name));
    // The shown text is converted for display, so the byte copy is what NameOf returns and what
    // the editor is given.
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    return item;
}

// The selected items from the last to the first.
QList<QListWidgetItem*> SelectedFromLast(const QListWidget& list)
{
    QList<QListWidgetItem*> selected = list.selectedItems();
    // Items are sorted by row, highest first, so the handlers work from the bottom of the list up.
    std::sort(selected.begin(), selected.end(),
              [&](QListWidgetItem* a, QListWidgetItem* b) { return list.row(a) > list.row(b); });
    return selected;
}

}  // namespace

CEditExhibitDlg::CEditExhibitDlg(CExhibit& exhibit, IEXEApp* app, QWidget* exhibitWnd, bool showAlias,
                                 CExhibitList& list)
    : QDialog(exhibitWnd),
      m_pApp(app),
      m_pLogger(app ? app->GetLogger() : nullptr),
      m_editor(list, exhibit.GetId(), m_pLogger, kSource),
      m_iExhibitId(exhibit.GetId())
{
    setWindowTitle("Exhibit Properties");
    // Non-modal: the owning window stays usable while the dialog is open, and Finish's signal
    // tells it when the dialog is done.
    setModal(false);
    CreateControls(showAlias);
    ConnectControls();
    SetTabRing();
    PlaceFromSettings();
    UpdateDialogFromExhibit();
    m_pPrimaryName->setFocus();
}

void CEditExhibitDlg::CreateControls(bool showAlias)
{
    m_pPrimaryName = NewEdit(this, "Primary name", "primaryName");
    m_pNewName = NewEdit(this, "Add new name", "newName");
    m_pAdd = NewButton(this, "&Add", "add");
    m_pAlternates = new QListWidget(this);
    m_pAlternates->setObjectName("alternateNames");
    m_pAlternates->setSelectionMode(QAbstractItemView::ExtendedSelection);
    NameForAccessibility(m_pAlternates, "Alternate names");
    m_pRemove = NewButton(this, "&Remove", "remove");
    m_pEdit = NewButton(this, "&Edit", "edit");
    m_pPath = NewEdit(this, "Exhibit file path", "path");
    m_pBrowse = NewButton(this, "&Browse...", "browse");
    m_pFileName = NewEdit(this, "Exhibit file name", "fileName");
    // The file name field is read-only and out of the tab order; it only shows the file name the
    // path check reports.
    m_pFileName->setReadOnly(true);
    m_pFileName->setFocusPolicy(Qt::NoFocus);
    m_pView = NewButton(this, "&View", "view");
    m_pAlias = NewEdit(this, "Exhibit alias", "alias");
    for (QLineEdit* name : {m_pPrimaryName, m_pNewName, m_pAlias}) {
        AcceptOnlyWindowsText(name);
    }
    m_pHelp = NewButton(this, "&Help", "help");
    m_pClose = NewButton(this, "&Close", "close");
    m_pOk = NewButton(this, "&OK", "ok");

    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel(this, "Primary &name:", m_pPrimaryName), 0, 0);
    grid->addWidget(m_pPrimaryName, 0, 1);
    grid->addWidget(NewLabel(this, "Add ne&w name:", m_pNewName), 1, 0);
    grid->addWidget(m_pNewName, 1, 1);
    grid->addWidget(m_pAdd, 1, 2);
    grid->addWidget(NewLabel(this, "Al&ternate names:", m_pAlternates), 2, 0, 1, 2);
    grid->addWidget(m_pAlternates, 3, 0, 1, 2);
    auto* nameButtons = new QVBoxLayout;
    nameButtons->addWidget(m_pRemove);
    nameButtons->addWidget(m_pEdit);
    nameButtons->addStretch();
    grid->addLayout(nameButtons, 3, 2);
    grid->addWidget(NewLabel(this, "Exhibit file &path:", m_pPath), 4, 0);
    grid->addWidget(m_pPath, 4, 1);
    grid->addWidget(m_pBrowse, 4, 2);
    grid->addWidget(NewLabel(this, "Exhibit file name:", nullptr), 5, 0);
    grid->addWidget(m_pFileName, 5, 1);
    grid->addWidget(m_pView, 5, 2);
    m_pAliasLabel = NewLabel(this, "Exhibit al&ias:", m_pAlias);
    grid->addWidget(m_pAliasLabel, 6, 0);
    grid->addWidget(m_pAlias, 6, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    // With the alias hidden, OnOk leaves the exhibit's alias alone.
    m_pAliasLabel->setVisible(showAlias);
    m_pAlias->setVisible(showAlias);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pHelp);
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
}

void CEditExhibitDlg::ConnectControls()
{
    connect(m_pAdd, &QPushButton::clicked, this, &CEditExhibitDlg::OnAdd);
    connect(m_pEdit, &QPushButton::clicked, this, &CEditExhibitDlg::OnEdit);
    connect(m_pRemove, &QPushButton::clicked, this, &CEditExhibitDlg::OnRemove);
    connect(m_pBrowse, &QPushButton::clicked, this, &CEditExhibitDlg::OnBrowse);
    connect(m_pView, &QPushButton::clicked, this, &CEditExhibitDlg::OnView);
    connect(m_pOk, &QPushButton::clicked, this, &CEditExhibitDlg::OnOk);
    connect(m_pClose, &QPushButton::clicked, this, &CEditExhibitDlg::OnClose);
    connect(m_pHelp, &QPushButton::clicked, this, [this] { ShowHelpContext(m_pApp, HELP_CONTEXT_EXHIBIT); });
    connect(m_pPath, &QLineEdit::textChanged, this, &CEditExhibitDlg::OnPathChanged);
    connect(m_pAlternates, &QListWidget::itemSelectionChanged, this, &CEditExhibitDlg::UpdateButtons);
    for (QWidget* control : {static_cast<QWidget*>(m_pPrimaryName), static_cast<QWidget*>(m_pNewName),
                             static_cast<QWidget*>(m_pAlternates), static_cast<QWidget*>(m_pPath),
                             static_cast<QWidget*>(m_pAlias)}) {
        // The filter lets HandleEnter act on Enter in these controls before the key goes on to the
        // control itself.
        control->installEventFilter(this);
    }
}

// Tab and Shift+Tab go round the controls in this order; Qt passes over the disabled ones.
void CEditExhibitDlg::SetTabRing()
{
    QWidget* ring[] = {m_pPrimaryName, m_pNewName, m_pAdd,   m_pAlternates, m_pRemove, m_pEdit, m_pPath,
                       m_pBrowse,      m_pView,    m_pAlias, m_pOk,         m_pClose,  m_pHelp};
    for (std::size_t i = 1; i < std::size(ring); ++i) {
        setTabOrder(ring[i - 1], ring[i]);
    }
}

void CEditExhibitDlg::PlaceFromSettings()
{
    CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr;
    int left = 0;
    // A nonzero result from reading the left edge leaves the stored rectangle unused. The dialog
    // then opens at its natural size, at least 70 average characters wide.
    if (!registry || registry->ReadDword("EditExhibitRectLeft", left, 50) != 0) {
        resize(sizeHint().expandedTo(QSize(fontMetrics().averageCharWidth() * 70, 0)));
        return;
    }
    Log(m_pLogger, kSource, "Sizing window from settings found in Registry");
    int top = 0;
    int right = 0;
    int bottom = 0;
    registry->ReadDword("EditExhibitRectTop", top, 50);
    registry->ReadDword("EditExhibitRectRight", right, 550);
    registry->ReadDword("EditExhibitRectBottom", bottom, 550);
    move(left, top);
    // Sizes are held to at least 1 pixel, so a stored right of 90 with a left of 100 gives a width
    // of 1 rather than a negative width.
    resize(std::max(right - left, 1), std::max(bottom - top, 1));
    FitOnScreen(this);
}

// The rectangle is the window's outer top-left corner and the size of its inside, so that it reopens
// exactly where and as large as it was.
void CEditExhibitDlg::SaveRect()
{
    CRegistry* registry = m_pApp ? m_pApp->GetRegistry() : nullptr;
    if (!registry) {
        return;
    }
    QRect rect(pos(), size());
    // Right and bottom are the corner plus the size. A window at 100,80 sized 400 by 300 is stored
    // as 100,80 to 500,380, and PlaceFromSettings gives back 400 by 300.
    registry->WriteDword("EditExhibitRectLeft", std::max(rect.left(), 0));
    registry->WriteDword("EditExhibitRectTop", std::max(rect.top(), 0));
    registry->WriteDword("EditExhibitRectRight", rect.left() + rect.width());
    registry->WriteDword("EditExhibitRectBottom", rect.top() + rect.height());
}

void CEditExhibitDlg::Finish()
{
    // Close, Escape, the close box and OK can each reach Finish, possibly one after another. The
    // flag makes the dialog hide and emit ExhibitPropertiesClosed only once.
    if (m_bFinished) {
        return;
    }
    m_bFinished = true;
    hide();
    emit ExhibitPropertiesClosed();
}

void CEditExhibitDlg::Alert(const std::string& text)
{
    dialog_support::Alert(m_pLogger, kSource, text);
}

void CEditExhibitDlg::UpdateDialogFromExhibit()
{
    Log(m_pLogger, kSource, "UpdateDialogFromExhibit");
    CExhibit* exhibit = m_editor.Exhibit();
    // A vanished exhibit leaves the fields as they are.
    if (!exhibit) {
        return;
    }
    FillNames(*exhibit);
    m_pAlias->setText(FromCp1252(exhibit->GetAlias()));
    {
        // The path field is blocked so filling it does not run the path check. The explicit call
        // below runs it exactly once, even when the text did not change and the signal would not
        // fire.
        QSignalBlocker quiet(m_pPath);
        m_pPath->setText(FromPath(exhibit->GetFullPath()));
    }
    OnPathChanged();
}

void CEditExhibitDlg::FillNames(CExhibit& exhibit)
{
    const std::vector<std::string>& names = exhibit.GetNameList();
    // Entry 0 of the name list fills the primary field, and every later entry becomes an alternate
    // item.
    m_pPrimaryName->setText(FromCp1252(names.front()));
    m_pAlternates->clear();
    for (std::size_t i = 1; i < names.size(); ++i) {
        m_pAlternates->addItem(NewNameItem(names[i]));
    }
}

void CEditExhibitDlg::UpdateButtons()
{
    const CExhibit* exhibit = m_editor.Exhibit();
    bool selected = !m_pAlternates->selectedItems().isEmpty();
    // View needs an exhibit that is not scanned and is readable. OK follows the last path check,
    // so a duplicate or rejected path disables it.
    m_pView->setEnabled(exhibit && !exhibit->IsScanned() && exhibit->IsReadable());
    m_pRemove->setEnabled(selected);
    m_pEdit->setEnabled(selected);
    m_pOk->setEnabled(m_bPathAcceptable);
}

bool CEditExhibitDlg::ApplyPrimaryName()
{
    std::string typed = Trim(ToCp1252(m_pPrimaryName->text()));
    SNameChange change = m_editor.SetPrimaryName(typed);
    // A done change returns true. GONE returns false without an alert, since there is no exhibit
    // left to fill the fields from.
    if (change.Done() || change.eResult == ENameChange::GONE) {
        return change.Done();
    }
    Alert(change.szWarning);
    if (change.eResult == ENameChange::TAKEN_BY_OTHER) {
        // When another exhibit holds the name, the names are refilled from this exhibit. The typed
        // text is then put back so the user can correct it.
        FillNames(*m_editor.Exhibit());
    }
    m_pPrimaryName->setText(FromCp1252(typed));
    m_pPrimaryName->setFocus();
    return false;
}

// Adds the name as an alternate name, or renames the item's name to it.
bool CEditExhibitDlg::ApplyAlternateName(const std::string& name, QListWidgetItem* renamed)
{
    SNameChange change =
        renamed ? m_editor.RenameAlternateName(NameOf(renamed), name) : m_editor.AddAlternateName(name);
    if (!change.Done()) {
        // A refusal without warning text returns false with no alert.
        if (!change.szWarning.empty()) {
            Alert(change.szWarning);
        }
        return false;
    }
    if (renamed) {
        renamed->setText(FromCp1252(name));
        // The item's stored bytes change along with its text, so a later edit or removal names the
        // new value.
        renamed->setData(Qt::UserRole, QByteArray::fromStdString(name));
    } else {
        m_pAlternates->addItem(NewNameItem(name));
    }
    return true;
}

void CEditExhibitDlg::OnAdd()
{
    Log(m_pLogger, kSource, "User clicked Add in Edit Exhibit Properties dialog");
    // The primary name is applied first; if it is refused, the new name is not added and stays in
    // its field.
    if (!ApplyPrimaryName()) {
        return;
    }
    std::string name = Trim(ToCp1252(m_pNewName->text()));
    // An empty name sends the focus back to the new-name field. The field is cleared whether or
    // not the name was added.
    if (!ApplyAlternateName(name, nullptr) && name.empty()) {
        m_pNewName->setFocus();
    }
    m_pNewName->clear();
    m_pAlternates->clearSelection();
    UpdateButtons();
}

void CEditExhibitDlg::OnEdit()
{
    Log(m_pLogger, kSource, "User clicked Edit in Edit Exhibit Properties dialog");
    // Each selected name gets its own edit dialog, bottom row first, and a cancel skips only that
    // name. The loop runs over a copy, so clearing the selection inside it does not cut it short.
    for (QListWidgetItem* item : SelectedFromLast(*m_pAlternates)) {
        CEditAlternateDlg dialog(m_pApp, this);
        dialog.SetName(NameOf(item));
        if (dialog.exec() != QDialog::Accepted) {
            continue;
        }
        ApplyAlternateName(dialog.GetName(), item);
        m_pNewName->clear();
        m_pAlternates->clearSelection();
    }
    UpdateButtons();
}

void CEditExhibitDlg::OnRemove()
{
    bool removed = false;
    for (QListWidgetItem* item : SelectedFromLast(*m_pAlternates)) {
        // Only names the editor actually removed lose their item; deleting a QListWidgetItem takes
        // it out of the list.
        if (m_editor.RemoveAlternateName(NameOf(item))) {
            delete item;
            removed = true;
        }
    }
    if (removed) {
        m_pAlternates->clearSelection();
    }
    UpdateButtons();
}

void CEditExhibitDlg::OnBrowse()
{
    CFileChooser* chooser = m_pApp ? m_pApp->GetFileChooser() : nullptr;
    std::string path;
    if (chooser && chooser->ChooseExhibitFile(this, path)) {
        // Setting the text fires textChanged, which runs the path check for the chosen file.
        m_pPath->setText(FromPath(path));
    }
    UpdateButtons();
}

void CEditExhibitDlg::OnView()
{
    const CExhibit* exhibit = m_editor.Exhibit();
    CFileUtils* files = m_pApp ? m_pApp->GetFileUtils() : nullptr;
    if (!exhibit || !files) {
        return;
    }
    if (exhibit->IsScanned()) {
        Alert("Attempted to run viewer on a scanned document");
        return;
    }
    // ShellOpen returns an empty string on success and the error text otherwise.
    std::string error = files->ShellOpen(this, exhibit->GetFullPath());
    if (!error.empty()) {
        Alert("Cannot view exhibit: " + error);
    }
}

void CEditExhibitDlg::OnOk()
{
    Log(m_pLogger, kSource, "User clicked OK in Edit Exhibit Properties dialog");
    CExhibit* exhibit = m_editor.Exhibit();
    if (!exhibit) {
        Finish();
        return;
    }
    // The path is stored before the names are checked, so it is kept even when the primary name is
    // refused and the dialog stays open.
    exhibit->SetPath(Trim(ToPath(m_pPath->text())));
    bool applied = ApplyPrimaryName();
    std::string name = Trim(ToCp1252(m_pNewName->text()));
    // A name left in the new-name field is added as though Add had been pressed, without changing
    // the primary-name outcome.
    if (!name.empty() && ApplyAlternateName(name, nullptr)) {
        m_pNewName->clear();
    }
    if (!m_pAlias->isHidden()) {
        exhibit->SetAlias(ToCp1252(m_pAlias->text()));
    }
    // The rectangle is saved on every OK, but the dialog closes only when the primary name was
    // applied. Otherwise the primary field keeps focus for correction.
    SaveRect();
    if (applied) {
        Finish();
    }
}

void CEditExhibitDlg::OnClose()
{
    SaveRect();
    Finish();
}

void CEditExhibitDlg::OnPathChanged()
{
    SPathCheck check = m_editor.CheckPath(Trim(ToPath(m_pPath->text())));
    m_pFileName->setText(FromPath(check.szFileName));
    // This runs on every keystroke in the path field, and only an ACCEPTABLE result enables OK.
    m_bPathAcceptable = check.eResult == EPathCheck::ACCEPTABLE;
    UpdateButtons();
    if (check.eResult == EPathCheck::DUPLICATE && m_pLogger) {
        // A duplicate path is reported as information and also leaves OK disabled.
        m_pLogger->ShowInformation(check.szNotice.c_str());
    }
}

void CEditExhibitDlg::reject()
{
    // Escape closes the dialog the same way as the Close button, saving its rectangle, instead of
    // QDialog's plain reject.
    OnClose();
}

void CEditExhibitDlg::closeEvent(QCloseEvent* event)
{
    OnClose();
    // The event is accepted after OnClose has hidden the dialog and emitted the signal.
    event->accept();
}

bool CEditExhibitDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Only plain Enter counts. The keypad flag is masked out so keypad Enter works too, while
        // Shift, Ctrl or Alt with Enter go on to the normal handling.
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && HandleEnter(watched)) {
            // Returning true consumes the key, so the control never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Enter acts on the focused control: from the primary name to "Add new name", from there it adds, from
// the list, the path and the alias to OK. On a button it presses that button.
bool CEditExhibitDlg::HandleEnter(QObject* watched)
{
    if (watched == m_pPrimaryName) {
        m_pNewName->setFocus(Qt::TabFocusReason);
    } else if (watched == m_pNewName) {
        OnAdd();
    } else if (watched == m_pAlternates || watched == m_pPath || watched == m_pAlias) {
        m_pOk->setFocus(Qt::TabFocusReason);
    } else {
        // Other watched objects are left to the normal key handling.
        return false;
    }
    return true;
}
