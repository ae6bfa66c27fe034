#pragma once

#include "transcript/LWordWheelList.h"

#include <QAbstractListModel>

// The rows of the word wheel for a list view: a heading for each first character and each listed word with
// its page:line references.
class LWordWheelModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kHeadingRole = Qt::UserRole + 1;     // bool
    static constexpr int kWordRole = Qt::UserRole + 2;        // QString, empty for a heading
    static constexpr int kReferencesRole = Qt::UserRole + 3;  // QString

    explicit LWordWheelModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    LWordWheelList& List() { return m_list; }
    const LWordWheelList& List() const { return m_list; }
    // Call around every change of the list.
    void BeginChange() { beginResetModel(); }
    void EndChange() { endResetModel(); }

    // The item of a row, or null.
    const SWordWheelItem* Item(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    LWordWheelList m_list;
};
