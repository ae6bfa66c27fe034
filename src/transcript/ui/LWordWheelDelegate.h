#pragma once

#include <QStyledItemDelegate>

// Draws the word wheel's rows: a heading on a grey band, or a word in bold followed by its page:line
// references, the reference of the occurrence last shown underlined. Finds the reference under a point.
class LWordWheelDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kPadding = 4;

    explicit LWordWheelDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}

    // The occurrence whose reference is underlined: its row and its number among the word's occurrences.
    void SetShownOccurrence(int row, int occurrence);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The number of the occurrence whose reference lies under x in a row drawn in `rect`, or -1.
    int OccurrenceAt(const QStyleOptionViewItem& option, const QModelIndex& index, int x) const;

private:
    int m_iShownRow = -1;
    int m_iShownOccurrence = -1;
};
