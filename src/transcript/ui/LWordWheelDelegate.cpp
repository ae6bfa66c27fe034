/*
 * Paints each word wheel row itself and maps a click's x back to a reference, so paint and
 * OccurrenceAt must lay text out the same way. That layout is the bold word from the left padding,
 * a two-space gap in the normal font, then the references elided at the right edge. Reference
 * spans come from the model's list as character offsets into the references text, and font
 * advances turn them into pixels. SetShownOccurrence tells it which row and occurrence to
 * underline.
 */
#include "transcript/ui/LWordWheelDelegate.h"

#include "transcript/ui/Cp1252Text.h"
#include "transcript/ui/LWordWheelModel.h"

#include <QApplication>
#include <QPainter>

namespace {

// Background for heading rows that are not selected; a selected heading gets the style's usual
// selection panel instead.
const QColor kHeadingBackground(232, 232, 232);
const QString kGap = QStringLiteral("  ");

QFont BoldOf(const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    return bold;
}

// Where the references start in a word row drawn in `rect`.
int ReferencesLeft(const QStyleOptionViewItem& option, const QString& word)
{
    // Example: rect left 10, bold advance of the word 40 and gap advance 6 give 10 + 4 + 40 + 6 =
    // 60, the same x at which paint starts the references.
    return option.rect.left() + LWordWheelDelegate::kPadding +
           QFontMetrics(BoldOf(option.font)).horizontalAdvance(word) +
           QFontMetrics(option.font).horizontalAdvance(kGap);
}

// Empty when the index belongs to another model or its row has no item, so callers then find no
// occurrence and draw no underline.
std::vector<SReferenceSpan> SpansOf(const QModelIndex& index)
{
    std::vector<SReferenceSpan> spans;
    const auto* model = qobject_cast<const LWordWheelModel*>(index.model());
    const SWordWheelItem* item = model != nullptr ? model->Item(index.row()) : nullptr;
    if (item != nullptr) {
        model->List().References(*item, &spans);
    }
    return spans;
}

}  // namespace

void LWordWheelDelegate::SetShownOccurrence(int row, int occurrence)
{
    m_iShownRow = row;
    m_iShownOccurrence = occurrence;
}

void LWordWheelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The text is cleared so the style draws only the item panel; all text is drawn below, each
    // part with its own font.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    bool heading = index.data(LWordWheelModel::kHeadingRole).toBool();
    if (heading && !(option.state & QStyle::State_Selected)) {
        painter->fillRect(option.rect, kHeadingBackground);
    } else {
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);
    }
    painter->save();
    bool selected = option.state & QStyle::State_Selected;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QRect text = option.rect.adjusted(kPadding, 0, -kPadding, 0);
    if (heading) {
        painter->setFont(BoldOf(option.font));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
        painter->restore();
        return;
    }
    QString word = index.data(LWordWheelModel::kWordRole).toString();
    painter->setFont(BoldOf(option.font));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, word);
    QString references = index.data(LWordWheelModel::kReferencesRole).toString();
    int left = ReferencesLeft(option, word);
    QFont font = option.font;
    painter->setFont(font);
    // The width is clamped at zero so that a word wider than the row gives an empty rectangle, not
    // a negative one.
    QRect rest(left, option.rect.top(), std::max(option.rect.right() - kPadding - left, 0),
               option.rect.height());
    QFontMetrics metrics(font);
    painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(references, Qt::ElideRight, rest.width()));
    if (index.row() == m_iShownRow) {
        std::vector<SReferenceSpan> spans = SpansOf(index);
        // A shown occurrence out of range, such as -1 before any is shown, draws no underline.
        if (m_iShownOccurrence >= 0 && m_iShownOccurrence < static_cast<int>(spans.size())) {
            const SReferenceSpan& span = spans[static_cast<std::size_t>(m_iShownOccurrence)];
            int from = left + metrics.horizontalAdvance(references.left(span.iBegin));
            int to = left + metrics.horizontalAdvance(references.left(span.iEnd));
            int y = option.rect.center().y() + metrics.ascent() / 2 + 2;
            // Only a reference that ends inside the visible text is underlined; one cut off by the
            // elision gets no underline.
            if (to <= rest.right()) {
                painter->drawLine(from, y, to, y);
            }
        }
    }
    painter->restore();
}

QSize LWordWheelDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Every row, heading or word, is one bold line high plus the padding.
    return QSize(option.rect.width(), QFontMetrics(BoldOf(option.font)).height() + kPadding);
}

int LWordWheelDelegate::OccurrenceAt(const QStyleOptionViewItem& option, const QModelIndex& index,
                                     int x) const
{
    // Headings have no references, so a click on one hits none.
    if (index.data(LWordWheelModel::kHeadingRole).toBool()) {
        return -1;
    }
    QString references = index.data(LWordWheelModel::kReferencesRole).toString();
    int left = ReferencesLeft(option, index.data(LWordWheelModel::kWordRole).toString());
    QFontMetrics metrics(option.font);
    std::vector<SReferenceSpan> spans = SpansOf(index);
    for (std::size_t occurrence = 0; occurrence < spans.size(); ++occurrence) {
        int from = left + metrics.horizontalAdvance(references.left(spans[occurrence].iBegin));
        int to = left + metrics.horizontalAdvance(references.left(spans[occurrence].iEnd));
        // A span ending past the drawn area ends the search, since elided references are not on
        // screen; -1 follows when x fell in no earlier span.
        if (to > option.rect.right() - kPadding) {
            break;  // elided
        }
        // The span covers [from, to), so a click exactly on its right edge does not select it.
        if (x >= from && x < to) {
            return static_cast<int>(occurrence);
        }
    }
    return -1;
}
