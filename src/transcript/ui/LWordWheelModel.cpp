/*
 * Exposes the word wheel list as a flat Qt list model, converting each item's text and references
 * with Cp1252ToDisplay for the role asked.
 */
#include "transcript/ui/LWordWheelModel.h"

#include "transcript/ui/Cp1252Text.h"

#include <QFont>

const SWordWheelItem* LWordWheelModel::Item(int row) const
{
    const std::vector<SWordWheelItem>& items = m_list.Items();
    // Bounds-checked, so data and the delegate can pass any row and get null outside the list.
    return row >= 0 && row < static_cast<int>(items.size()) ? &items[static_cast<std::size_t>(row)] : nullptr;
}

int LWordWheelModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_list.Items().size());
}

QVariant LWordWheelModel::data(const QModelIndex& index, int role) const
{
    const SWordWheelItem* item = Item(index.row());
    if (item == nullptr) {
        return QVariant();
    }
    switch (role) {
        case kHeadingRole:
            return item->bHeading;
        case kWordRole:
            return item->bHeading ? QString() : Cp1252ToDisplay(m_list.ItemText(*item));
        case kReferencesRole:
            return Cp1252ToDisplay(m_list.References(*item));
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: {
            QString text = Cp1252ToDisplay(m_list.ItemText(*item));
            // A word's display and accessible text is the word, two spaces and its references; a
            // heading's is its text alone.
            return item->bHeading ? text
                                  : text + QStringLiteral("  ") + Cp1252ToDisplay(m_list.References(*item));
        }
        case Qt::ToolTipRole:
            return item->bHeading ? QVariant() : QVariant(Cp1252ToDisplay(m_list.References(*item)));
        default:
            return QVariant();
    }
}
