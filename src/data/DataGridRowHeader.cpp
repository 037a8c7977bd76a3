#include "DataGridRowHeader.h"

#include <QAbstractItemModel>
#include <QEvent>

DataGridRowHeader::DataGridRowHeader(QWidget *parent)
    : QHeaderView(Qt::Vertical, parent)
{
    // As the header a table view makes for itself.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize DataGridRowHeader::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *source = model();
    // Only a plain text is measured by its text alone.
    const bool plain = source && !isSortIndicatorShown()
        && !source->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid()
        && !source->headerData(logicalIndex, orientation(), Qt::FontRole).isValid()
        && !source->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid();
    if (!plain)
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString text = source->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    const auto known = m_measured.constFind(text);
    if (known != m_measured.constEnd())
        return *known;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Scrolling far down measures new numbers all the time: keep the memo small.
    if (m_measured.size() >= MaxRemembered)
        m_measured.clear();
    m_measured.insert(text, size);
    return size;
}

bool DataGridRowHeader::event(QEvent *event)
{
    // Before the header measures its sections again for the new font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_measured.clear();
    return QHeaderView::event(event);
}
