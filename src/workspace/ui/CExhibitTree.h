#pragma once

#include "exhibits/CTreeItem.h"

#include <QTreeWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

class CExhibit;
class CExhibitList;

// The tree of the exhibit window: the transcript node with the exhibits under it in list order, each with
// its alternate-names folder, its names and its hits. Every item has a record (CTreeItem) with its kind and
// exhibit. The tree keeps the exhibits' expansion states in the exhibits and restores them when it is
// redrawn. Exhibits are reordered by dragging one item onto another (hits cannot be dragged); the keys of the
// context menus' commands are handed to the window, and so are files dragged in from outside.
class CExhibitTree : public QTreeWidget {
    Q_OBJECT
public:
    // The kind of data a drag inside the tree carries: the dragged item's record identifier.
    static constexpr char kDragFormat[] = "application/x-kapmaker-tree-item";

    explicit CExhibitTree(QWidget* parent);
    ~CExhibitTree() override;

    // The exhibits shown; not owned.
    void SetExhibits(CExhibitList* exhibits) { m_pExhibits = exhibits; }
    // The text of an importer line as the transcript pane shows it, for the labels of hits.
    void SetLineText(std::function<std::string(int)> lineText) { m_lineText = std::move(lineText); }
    // Told of every exhibit inserted (the window turns its hits into hyperlinks).
    void SetOnInserted(std::function<void(CExhibit&)> onInserted) { m_onInserted = std::move(onInserted); }
    // Asked before a drag, a drop or a move: while it answers true (a flow runs or a dialog is open) the
    // exhibits keep their order.
    void SetLockQuery(std::function<bool()> isLocked) { m_isLocked = std::move(isLocked); }
    bool IsLocked() const { return m_isLocked && m_isLocked(); }

    // The transcript node with the transcript's name; nothing happens for an empty name.
    void UpdateTranscriptNode(const std::string& name, bool withVideo);
    // Inserts the exhibit's item under the transcript node with everything below it.
    void InsertExhibit(CExhibit& exhibit);
    // Renews the exhibit's label and the items below it.
    void FillExhibit(CExhibit& exhibit);
    // Every item made again from the list, the selected exhibit selected again.
    void Redraw(const std::string& transcriptName, bool withVideo);
    // Deletes the items of one exhibit.
    void RemoveExhibitItems(std::int32_t exhibitId);
    // Expands or collapses every item of one exhibit.
    void ExpandExhibit(std::int32_t exhibitId, bool expand);

    const CTreeItem* RecordOf(const QTreeWidgetItem* item) const;
    const CTreeItem* SelectedRecord() const { return RecordOf(currentItem()); }
    // The exhibit of the selected item (-1 when none is selected or it is the transcript node).
    std::int32_t SelectedExhibit() const;
    QTreeWidgetItem* TranscriptNode() const { return m_pTranscriptNode; }
    QTreeWidgetItem* ExhibitItem(std::int32_t exhibitId) const;
    // How the log names an item.
    std::string Describe(const QTreeWidgetItem* item) const;

    // Every item but a hit can be dragged, while the tree is not locked.
    bool CanDrag(const QTreeWidgetItem* item) const;
    // What letting go of the dragged item over the target does (target null: over empty space).
    void Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    QTreeWidgetItem* DropTarget() const { return m_pDropTarget; }

signals:
    // A hit was clicked (or Enter pressed on it): its importer line.
    void HitChosen(int importerLine);
    // The exhibits were reordered by a drop.
    void OrderChanged();
    // The shortcut of a command of the selected item's menu (exhibit_menus::ECommand), pressed in the tree.
    void CommandKeyPressed(int command);
    // A right click or the menu key on an item (null: on no item), at the global position.
    void ContextMenuRequested(QTreeWidgetItem* item, const QPoint& globalPos);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QTreeWidgetItem* NewItem(QTreeWidgetItem* parent, const CTreeItem& record, const std::string& label);
    void AddHits(QTreeWidgetItem* parent, std::int32_t exhibitId, std::vector<CExhibitHit> hits,
                 bool underExhibit);
    void AddAlternateNames(QTreeWidgetItem* exhibitItem, CExhibit& exhibit);
    void DeleteItem(QTreeWidgetItem* item);
    void ForgetRecords(QTreeWidgetItem* item);
    QTreeWidgetItem* ItemOfRecord(std::int32_t recordId) const;
    void OnExpansion(QTreeWidgetItem* item, bool expanded);
    void SetDropTarget(QTreeWidgetItem* target);
    bool AcceptsDrag(const QDropEvent* event) const;
    void Log(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    CExhibitList* m_pExhibits = nullptr;
    std::function<std::string(int)> m_lineText;
    std::function<void(CExhibit&)> m_onInserted;
    std::function<bool()> m_isLocked;
    std::unordered_map<const QTreeWidgetItem*, CTreeItem> m_records;
    QTreeWidgetItem* m_pTranscriptNode = nullptr;
    QTreeWidgetItem* m_pDropTarget = nullptr;
    bool m_bFilling = false;  // expansion changes made by the tree itself are not the user's
};
