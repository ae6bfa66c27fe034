/*
 * Shows the exhibits as a tree: an optional transcript node at the root, each exhibit under it
 * with its hits and an alternates folder, and each alternate name with its own hits. Every
 * QTreeWidgetItem made through NewItem gets a CTreeItem record in m_records, keyed by the item.
 * DeleteItem, ForgetRecords and Redraw drop records whenever items go, so the map never holds
 * freed items. m_bFilling marks expansion changes made by the code, so OnExpansion saves only the
 * user's expand and collapse state into the exhibit. Drags within the tree carry a record id, and
 * drops are decided and applied against the exhibit list. Keys and context menus are passed to the
 * holder as signals.
 */
#include "workspace/ui/CExhibitTree.h"

#include "control/AppLog.h"
#include "control/IEXEApp.h"
#include "exhibits/CExhibit.h"
#include "exhibits/CExhibitList.h"
#include "workspace/ui/DialogSupport.h"
#include "workspace/ui/ExhibitDrop.h"
#include "workspace/ui/ExhibitMenus.h"
#include "workspace/ui/TreeImages.h"
#include "workspace/ui/TreeLabels.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

#include <algorithm>
#include <cstdarg>

using dialog_support::FromCp1252;

CExhibitTree::CExhibitTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName("exhibitTree");
    setAccessibleName("Exhibits");
    header()->hide();
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(tree_images::kWidth, tree_images::kHeight));
    setUniformRowHeights(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Expansion signals go to OnExpansion, which writes the state back into the exhibit unless
    // m_bFilling is set.
    connect(this, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem* item) { OnExpansion(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [this](QTreeWidgetItem* item) { OnExpansion(item, false); });
    // A single click acts only on hit rows, giving the hit's transcript line; other rows do
    // nothing here.
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        const CTreeItem* record = RecordOf(item);
        if (record && record->GetType() == tiHit) {
            emit HitChosen(record->GetHit().line);
        }
    });
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (RecordOf(item)) {
            Log("User double-clicked on %s", Describe(item).c_str());
        } else {
            Log("User double-clicked in tree control, but not on any item that we know about");
        }
    });
}

CExhibitTree::~CExhibitTree() = default;

void CExhibitTree::Log(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    AppLogV(GetExeApp(), "CExhibitWnd", format, args);
    va_end(args);
}

const CTreeItem* CExhibitTree::RecordOf(const QTreeWidgetItem* item) const
{
    // A null item, or one not made through NewItem, yields null. The pointer lives only until that
    // item's record is erased.
    auto found = item ? m_records.find(item) : m_records.end();
    return found == m_records.end() ? nullptr : &found->second;
}

std::int32_t CExhibitTree::SelectedExhibit() const
{
    const CTreeItem* record = SelectedRecord();
    // -1 stands for no selected record.
    return record ? record->GetExhibit() : -1;
}

// This is a linear scan over every record. Only tiExhibit records count, so the name and hit rows
// that carry the same exhibit id are skipped.
QTreeWidgetItem* CExhibitTree::ExhibitItem(std::int32_t exhibitId) const
{
    for (const auto& [item, record] : m_records) {
        if (record.GetType() == tiExhibit && record.GetExhibit() == exhibitId) {
            return const_cast<QTreeWidgetItem*>(item);
        }
    }
    return nullptr;
}

// This matches the record's own id, the one a drag carries, not its exhibit id.
QTreeWidgetItem* CExhibitTree::ItemOfRecord(std::int32_t recordId) const
{
    for (const auto& [item, record] : m_records) {
        if (record.GetId() == recordId) {
            return const_cast<QTreeWidgetItem*>(item);
        }
    }
    return nullptr;
}

std::string CExhibitTree::Describe(const QTreeWidgetItem* item) const
{
    const CTreeItem* record = RecordOf(item);
    if (!record) {
        return "";
    }
    return record->Describe(m_pExhibits ? m_pExhibits->FindById(record->GetExhibit()) : nullptr);
}

// A null parent makes a top-level row. The record is copied, told its item, and stored under that
// item.
QTreeWidgetItem* CExhibitTree::NewItem(QTreeWidgetItem* parent, const CTreeItem& record,
                                       const std::string& label)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
    item->setText(0, FromCp1252(label));
    item->setIcon(0, tree_images::IconFor(record.GetType()));
    CTreeItem stored = record;
    stored.SetTreeItem(item);
    m_records.emplace(item, stored);
    return item;
}

void CExhibitTree::UpdateTranscriptNode(const std::string& name, bool withVideo)
{
    // An empty name leaves the tree as it is; there is then no root node, and exhibits go at top
    // level.
    if (name.empty()) {
        return;
    }
    int kind = withVideo ? tiTranscriptWithVideo : tiTranscript;
    // An existing node is relabelled and retyped in place, so the exhibits under it stay.
    if (m_pTranscriptNode) {
        m_pTranscriptNode->setText(0, FromCp1252(name));
        m_pTranscriptNode->setIcon(0, tree_images::IconFor(kind));
        m_records.at(m_pTranscriptNode).SetType(kind);
        return;
    }
    m_pTranscriptNode = NewItem(nullptr, CTreeItem(kind, -1), name);
    // The only root item: it goes first, before exhibits that were shown without it.
    takeTopLevelItem(indexOfTopLevelItem(m_pTranscriptNode));
    insertTopLevelItem(0, m_pTranscriptNode);
    // The flag keeps this code-driven expansion out of OnExpansion.
    m_bFilling = true;
    m_pTranscriptNode->setExpanded(true);
    m_bFilling = false;
}

void CExhibitTree::InsertExhibit(CExhibit& exhibit)
{
    // With no transcript node the exhibit row goes at top level. Its label is replaced by
    // FillExhibit with the full exhibit label.
    QTreeWidgetItem* item =
        NewItem(m_pTranscriptNode, CTreeItem(tiExhibit, exhibit.GetId()), exhibit.GetPrimaryName());
    FillExhibit(exhibit);
    if (m_onInserted) {
        m_onInserted(exhibit);
    }
    m_bFilling = true;
    if (m_pTranscriptNode) {
        m_pTranscriptNode->setExpanded(true);
    }
    // The row reopens as the exhibit last saved it for its primary name.
    item->setExpanded(exhibit.IsNameExpanded(exhibit.GetPrimaryName()));
    m_bFilling = false;
    Log("Finished inserting  exhibit %s into the tree", exhibit.GetPrimaryName().c_str());
}

void CExhibitTree::FillExhibit(CExhibit& exhibit)
{
    QTreeWidgetItem* item = ExhibitItem(exhibit.GetId());
    if (!item) {
        Log("Failed to find tree item for exhibit %s", exhibit.GetPrimaryName().c_str());
        return;
    }
    item->setText(0, FromCp1252(tree_labels::ExhibitLabel(exhibit)));
    // Each pass removes child 0, and deletion shrinks the list, so this empties the row.
    while (item->childCount() > 0) {
        DeleteItem(item->child(0));
    }
    m_bFilling = true;
    // An alternates folder only appears when the exhibit has more than one name.
    if (exhibit.GetNameCount() > 1) {
        AddAlternateNames(item, exhibit);
    }
    AddHits(item, exhibit.GetId(), exhibit.GetHits(), true);
    m_bFilling = false;
}

void CExhibitTree::AddAlternateNames(QTreeWidgetItem* exhibitItem, CExhibit& exhibit)
{
    // The folder starts with an empty label because its label needs the hit total, which is known
    // only after the loop.
    QTreeWidgetItem* folder = NewItem(exhibitItem, CTreeItem(tiAlternatesFolder, exhibit.GetId()), "");
    int total = 0;
    const std::vector<std::string> names = exhibit.GetNameList();
    // The first entry of the name list is skipped.
    for (std::size_t i = 1; i < names.size(); ++i) {
        CTreeItem record(tiAlternateName, exhibit.GetId());
        record.SetData(names[i]);
        QTreeWidgetItem* nameItem = NewItem(folder, record, names[i]);
        std::vector<CExhibitHit> hits;
        exhibit.GetHitsForName(names[i], hits);
        // For example, alternate names with 3 and 1 hits give a total of 4 for the folder label.
        total += static_cast<int>(hits.size());
        AddHits(nameItem, exhibit.GetId(), std::move(hits), false);
        nameItem->setExpanded(exhibit.IsNameExpanded(names[i]));
    }
    folder->setText(0, FromCp1252(tree_labels::AlternatesFolderLabel(total)));
    folder->setExpanded(exhibit.IsAlternatesExpanded());
}

void CExhibitTree::AddHits(QTreeWidgetItem* parent, std::int32_t exhibitId, std::vector<CExhibitHit> hits,
                           bool underExhibit)
{
    // Hits are taken by value, so sorting leaves the exhibit's own list alone. Only rows under the
    // exhibit are ordered by line, then offset: (5,10), (3,2), (5,4) becomes (3,2), (5,4), (5,10).
    // Under an alternate name the given order stays.
    if (underExhibit) {
        std::stable_sort(hits.begin(), hits.end(), [](const CExhibitHit& a, const CExhibitHit& b) {
            return a.line != b.line ? a.line < b.line : a.off < b.off;
        });
    }
    for (const CExhibitHit& hit : hits) {
        // Without a line-text callback the hit label gets empty line text.
        std::string text = m_lineText ? m_lineText(hit.line) : std::string();
        NewItem(parent, CTreeItem(exhibitId, hit), tree_labels::HitLabel(hit, text, underExhibit));
    }
}

void CExhibitTree::Redraw(const std::string& transcriptName, bool withVideo)
{
    Log("Redrawing the tree based on the current exhibit list");
    // The selection is remembered as an exhibit id, because every item is about to be replaced.
    std::int32_t selected = SelectedExhibit();
    // Painting is held off while the whole tree is rebuilt.
    setUpdatesEnabled(false);
    m_bFilling = true;
    clear();
    // clear() deleted every item, so all keys and the drop target would point at freed items.
    m_records.clear();
    m_pTranscriptNode = nullptr;
    m_pDropTarget = nullptr;
    m_bFilling = false;
    UpdateTranscriptNode(transcriptName, withVideo);
    if (m_pExhibits) {
        // The list is reset before GetNext, so every exhibit is inserted, in the list's order.
        m_pExhibits->Reset();
        while (CExhibit* exhibit = m_pExhibits->GetNext()) {
            InsertExhibit(*exhibit);
        }
    }
    if (m_pTranscriptNode) {
        m_bFilling = true;
        m_pTranscriptNode->setExpanded(true);
        m_bFilling = false;
    }
    setUpdatesEnabled(true);
    // If nothing was selected, or the exhibit is gone, no row matches and nothing is selected.
    if (QTreeWidgetItem* item = ExhibitItem(selected)) {
        setCurrentItem(item);
    }
}

void CExhibitTree::RemoveExhibitItems(std::int32_t exhibitId)
{
    if (QTreeWidgetItem* item = ExhibitItem(exhibitId)) {
        DeleteItem(item);
    }
}

void CExhibitTree::ExpandExhibit(std::int32_t exhibitId, bool expand)
{
    // Items are gathered first, then expanded. m_bFilling is not set, so OnExpansion also saves
    // each new state into the exhibit.
    std::vector<QTreeWidgetItem*> items;
    for (const auto& [item, record] : m_records) {
        if (record.GetExhibit() == exhibitId && record.GetType() != tiHit) {
            items.push_back(const_cast<QTreeWidgetItem*>(item));
        }
    }
    for (QTreeWidgetItem* item : items) {
        item->setExpanded(expand);
    }
}

void CExhibitTree::ForgetRecords(QTreeWidgetItem* item)
{
    // Children are forgotten first, recursively. The drop target is cleared if it goes, so drawRow
    // never compares against a freed item.
    for (int i = 0; i < item->childCount(); ++i) {
        ForgetRecords(item->child(i));
    }
    if (item == m_pDropTarget) {
        m_pDropTarget = nullptr;
    }
    m_records.erase(item);
}

void CExhibitTree::DeleteItem(QTreeWidgetItem* item)
{
    // Deleting an item also deletes its children, so the whole subtree's records go first.
    ForgetRecords(item);
    delete item;
}

void CExhibitTree::OnExpansion(QTreeWidgetItem* item, bool expanded)
{
    const CTreeItem* record = RecordOf(item);
    if (m_bFilling || !record) {
        return;
    }
    Log("A tree item has been %s", expanded ? "expanded" : "collapsed");
    // The saved state is what InsertExhibit and AddAlternateNames restore on the next fill.
    // Transcript and hit rows fall to default and save nothing.
    CExhibit* exhibit = m_pExhibits ? m_pExhibits->FindById(record->GetExhibit()) : nullptr;
    if (!exhibit) {
        return;
    }
    switch (record->GetType()) {
        case tiExhibit:
            exhibit->SetNameExpanded(exhibit->GetPrimaryName(), expanded);
            break;
        case tiAlternateName:
            exhibit->SetNameExpanded(record->GetData(), expanded);
            break;
        case tiAlternatesFolder:
            exhibit->SetAlternatesExpanded(expanded);
            break;
        default:
            break;
    }
}

// ---- Drag and drop ----

bool CExhibitTree::CanDrag(const QTreeWidgetItem* item) const
{
    const CTreeItem* record = RecordOf(item);
    // Hit rows are never dragged, and nothing can be dragged while the tree is locked.
    return !IsLocked() && record && record->GetType() != tiHit;
}

void CExhibitTree::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    const CTreeItem* record = RecordOf(item);
    if (!CanDrag(item)) {
        return;
    }
    Log("User starts to drag %s", Describe(item).c_str());
    // The drag image is the item's row grabbed from the viewport; a failed grab cancels the drag.
    QPixmap image = viewport()->grab(visualItemRect(item));
    if (image.isNull()) {
        Log("Failed to get an image for the item being dragged");
        return;
    }
    auto* data = new QMimeData;
    // The record id travels as decimal text, so id 42 becomes "42". dropEvent maps it back with
    // ItemOfRecord.
    data->setData(kDragFormat, QByteArray::number(record->GetId()));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    // A hot spot of (-15,-15) puts the image 15 pixels right of and below the pointer.
    drag->setHotSpot(QPoint(-15, -15));
    drag->exec(Qt::MoveAction);
    // exec returns once the drag ends, however it ends, so the highlight is always cleared.
    SetDropTarget(nullptr);
}

bool CExhibitTree::AcceptsDrag(const QDropEvent* event) const
{
    // Only this tree's own format is accepted, so dropped files are ignored and pass on.
    return !IsLocked() && event->mimeData()->hasFormat(kDragFormat);
}

void CExhibitTree::dragEnterEvent(QDragEnterEvent* event)
{
    // Files from outside go on to the window that holds the tree.
    if (!AcceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void CExhibitTree::dragMoveEvent(QDragMoveEvent* event)
{
    if (!AcceptsDrag(event)) {
        event->ignore();
        return;
    }
    // The highlight follows the pointer; over empty space itemAt gives null and no row is lit.
    SetDropTarget(itemAt(event->position().toPoint()));
    event->acceptProposedAction();
}

void CExhibitTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    SetDropTarget(nullptr);
    event->accept();
}

void CExhibitTree::dropEvent(QDropEvent* event)
{
    if (!AcceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    QTreeWidgetItem* dragged = ItemOfRecord(event->mimeData()->data(kDragFormat).toInt());
    Drop(dragged, itemAt(event->position().toPoint()));
}

void CExhibitTree::Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target)
{
    SetDropTarget(nullptr);
    const CTreeItem* record = RecordOf(dragged);
    if (!record || !m_pExhibits) {
        Log("Error - user is letting go drag of something... but we can't find it in our list of tree items");
        return;
    }
    // DecideDrop receives both records, whether there is any target, and whether the item was
    // dropped on itself. The tree is not redrawn here; OrderChanged is emitted only when ApplyDrop
    // reports a change.
    SDropDecision decision =
        DecideDrop(*record, RecordOf(target), target != nullptr, target == dragged, *m_pExhibits);
    if (!decision.szLogLine.empty()) {
        Log("%s", decision.szLogLine.c_str());
    }
    if (ApplyDrop(decision, *m_pExhibits)) {
        emit OrderChanged();
    }
}

void CExhibitTree::SetDropTarget(QTreeWidgetItem* target)
{
    if (target != m_pDropTarget) {
        m_pDropTarget = target;
        // The viewport repaints only on a real change, and drawRow reads m_pDropTarget.
        viewport()->update();
    }
}

// The item under a dragged one is shown as selected, where it would land.
void CExhibitTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    if (m_pDropTarget && itemFromIndex(index) == m_pDropTarget) {
        QStyleOptionViewItem highlighted = option;
        highlighted.state |= QStyle::State_Selected;
        QTreeWidget::drawRow(painter, highlighted, index);
        return;
    }
    QTreeWidget::drawRow(painter, option, index);
}

// ---- Keyboard and menus ----

void CExhibitTree::keyPressEvent(QKeyEvent* event)
{
    // The selected row's type-specific shortcut wins. Then Shift+F10 opens the menu, then Enter on
    // a hit chooses it, and anything else gets default handling.
    const CTreeItem* record = SelectedRecord();
    const exhibit_menus::ECommand command =
        record ? exhibit_menus::ShortcutCommand(record->GetType(), event->key(), event->modifiers())
               : exhibit_menus::kNone;
    if (command != exhibit_menus::kNone) {
        emit CommandKeyPressed(command);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // Shift+F10 becomes a keyboard context-menu event centred on the current row.
        QPoint at = visualItemRect(currentItem()).center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && record &&
        record->GetType() == tiHit) {
        emit HitChosen(record->GetHit().line);
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void CExhibitTree::contextMenuEvent(QContextMenuEvent* event)
{
    // A keyboard menu uses the current row, and a mouse menu uses the row under the pointer. The
    // row is made current so the chosen command applies to it.
    QTreeWidgetItem* item =
        event->reason() == QContextMenuEvent::Keyboard ? currentItem() : itemAt(event->pos());
    if (item) {
        setCurrentItem(item);
    }
    // A keyboard menu opens at the row's bottom-left corner, and a mouse menu at the pointer.
    QPoint at = event->reason() == QContextMenuEvent::Keyboard && item
                    ? viewport()->mapToGlobal(visualItemRect(item).bottomLeft())
                    : event->globalPos();
    // The signal carries null for empty space or a row with no record.
    emit ContextMenuRequested(RecordOf(item) ? item : nullptr, at);
    event->accept();
}
