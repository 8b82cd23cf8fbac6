#include "platform/widgets/listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <iterator>

// ---------------------------------------------------------------------------------------------
// TermListModel

void TermListModel::setItems(const TTntStringList& items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

int TermListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_items.count());
}

QVariant TermListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_items.count())
        return {};
    return m_items.strings(index.row());
}

// ---------------------------------------------------------------------------------------------
// TTntListBox

TTntListBox::TTntListBox(QWidget* parent) : QListView(parent)
{
    m_model = new TermListModel(this);
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    connect(this, &QAbstractItemView::doubleClicked, this, &TTntListBox::OnDblClick);
}

void TTntListBox::mousePressEvent(QMouseEvent* event)
{
    // Only the left button picks an item, and only on an item: the other buttons, and a press
    // below the last item, leave the selection alone.
    if (event->button() != Qt::LeftButton || !indexAt(event->position().toPoint()).isValid()) {
        event->accept();
        return;
    }
    m_pressed = true;
    QListView::mousePressEvent(event);
}

void TTntListBox::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    // A drag moves the selection with the pointer; its release is a click on where it ended.
    if (ItemIndex() != -1)
        Q_EMIT OnClick();
}

void TTntListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // The first click of the pair has raised OnClick; the release that ends the pair raises
    // nothing of its own (unless the view takes the event for a press of its own).
    m_pressed = false;
    QListView::mouseDoubleClickEvent(event);
}

void TTntListBox::keyPressEvent(QKeyEvent* event)
{
    const int before = ItemIndex();
    QListView::keyPressEvent(event);
    static constexpr int kMoves[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                     Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    const bool move = std::find(std::begin(kMoves), std::end(kMoves), event->key()) != std::end(kMoves);
    // A move raises OnClick also where it stays, at either end of the list; any other key only
    // when it selects an item, as typing the first letters of one does.
    if (ItemIndex() != -1 && (move || ItemIndex() != before))
        Q_EMIT OnClick();
}

QItemSelectionModel::SelectionFlags TTntListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    // Ctrl+click or Ctrl+Space on the selected item would deselect it; one item stays selected.
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void TTntListBox::clearItems()
{
    setItems(TTntStringList());
}

void TTntListBox::setItems(const TTntStringList& items)
{
    m_model->setItems(items);
    selectionModel()->clear();
}

int TTntListBox::ItemIndex() const
{
    // The selected item rather than the current one: a mouse press moves the current item
    // before it selects it.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TTntListBox::setItemIndex(int index)
{
    if (index == ItemIndex())
        return;
    if (index < 0 || index >= count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex item = m_model->index(index);
    setCurrentIndex(item);
    scrollTo(item, QAbstractItemView::EnsureVisible);
}

int TTntListBox::itemForEditKey(int key) const
{
    static constexpr int kKeys[] = {Qt::Key_Down,   Qt::Key_Up,     Qt::Key_PageDown,
                                    Qt::Key_PageUp, Qt::Key_Return, Qt::Key_Enter};
    if (count() == 0 || std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
        return -1;
    const int selected = ItemIndex();
    if (selected == -1)
        return std::max(topIndex(), 0);
    const int rowHeight = std::max(sizeHintForRow(0), 1);
    const int page = std::max(viewport()->height() / rowHeight - 1, 1);
    switch (key) {
    case Qt::Key_Down:
        return std::min(selected + 1, count() - 1);
    case Qt::Key_Up:
        return std::max(selected - 1, 0);
    case Qt::Key_PageDown:
        return std::min(selected + page, count() - 1);
    case Qt::Key_PageUp:
        return std::max(selected - page, 0);
    default:
        return -1; // Enter with an item selected
    }
}

int TTntListBox::topIndex() const
{
    return indexAt(QPoint(0, 0)).row();
}

void TTntListBox::setTopIndex(int index)
{
    if (index < 0 || index >= count() || index == topIndex())
        return;
    scrollTo(m_model->index(index), QAbstractItemView::PositionAtTop);
}
