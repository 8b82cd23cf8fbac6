#pragma once

#include "platform/tntstringlist.h"

#include <QAbstractListModel>
#include <QListView>

// The items of a list box: a model over a string list, so that a million items cost one
// shared list and no widget item each.
class TermListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setItems(const TTntStringList& items);
    const TTntStringList& items() const { return m_items; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    TTntStringList m_items;
};

// A list box of single selection. Its items keep the order in which they were given. Selecting
// an item from code raises no event. Every click of the user on an item (a press and release of
// the left button) and every move by the keyboard raises OnClick, whether the selection changes
// or not; a double click raises OnClick for its first click, then OnDblClick. A Ctrl+click keeps
// the selection. It only shows its items: finding a term among them is the lookup's work.
class TTntListBox : public QListView
{
    Q_OBJECT

public:
    explicit TTntListBox(QWidget* parent = nullptr);

    void clearItems();
    void setItems(const TTntStringList& items);
    const TTntStringList& items() const { return m_model->items(); }
    int count() const { return static_cast<int>(m_model->items().count()); }
    QString item(int i) const { return m_model->items().strings(i); }

    // The selected item, -1 for none. Setting the current value does nothing; another value
    // selects the item and scrolls it into view; -1 removes the selection.
    int ItemIndex() const;
    void setItemIndex(int index);

    // The first visible item. Setting it makes item i the top row as far as the scroll range
    // allows; an index outside the list is ignored.
    int topIndex() const;
    void setTopIndex(int index);

    // The item that a key pressed in the lookup edit selects, as a dictionary's users expect:
    // Down and Up the next and the previous item, Page Down and Page Up one page on, Enter the
    // top row; from no selection, each of them selects the top row. -1 when the key moves
    // nothing (Enter with an item selected, any other key, an empty list).
    int itemForEditKey(int key) const;

Q_SIGNALS:
    void OnClick();
    void OnDblClick();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    TermListModel* m_model;
    // The left button was pressed on an item: its release is a click.
    bool m_pressed = false;
};
