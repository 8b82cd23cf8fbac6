#pragma once

#include "exactsearch.h"
#include "tntstringlist.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>

#include <future>
#include <memory>

// The controls of the windows: thin classes over Qt widgets that behave as the program expects.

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
// the selection.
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

    // The first item equal to text as a whole, letter case aside; -1 when there is none. A long
    // list gets an index for this on another thread as soon as it is given, so that the search
    // costs next to nothing from the first keystroke on.
    int findStringExact(QStringView text) const;
    // Waits until the index of a long list is ready.
    void waitForSearchIndex() const;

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
    std::shared_future<std::shared_ptr<const ExactSearchIndex>> m_exactSearch;
};

// A one-line edit. Setting a text that differs raises OnChange before the setting returns;
// the same text raises nothing. Entering it by Tab does not select its text. Line breaks typed
// or pasted into it become spaces.
class TTntEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TTntEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString& text) { QLineEdit::setText(text); }

    int selStart() const;
    int selLength() const { return static_cast<int>(selectedText().size()); }
    // Keeps the start.
    void setSelLength(int length);
    // Empties the selection.
    void setSelStart(int start) { setCursorPosition(start); }

Q_SIGNALS:
    void OnChange();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A multi-line edit. Its lines are the lines as typed (a line that the memo wraps stays one
// line); Tab moves the focus on.
class TTntMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TTntMemo(QWidget* parent = nullptr);

    // The lines joined with CR LF.
    QString Text() const;
    // The lines; an empty last line after a final line break is not one of them.
    QStringList Lines() const;
};

// A status bar of panels: each but the last has its width, which it outgrows to show its whole
// text; the last reaches the right end.
class TTntStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit TTntStatusBar(QWidget* parent = nullptr);

    void setPanelWidths(const QList<int>& widths);
    int panelCount() const { return static_cast<int>(m_panels.size()); }
    QString panelText(int i) const { return m_panels.value(i).text; }
    void setPanelText(int i, const QString& text);
    int panelWidth(int i) const;
    QRect panelRect(int i) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Panel
    {
        int width = 50; // the least width
        QString text;
    };
    // The width of panel i, the last one aside.
    int fittedWidth(int i) const;

    QList<Panel> m_panels;
};

// A panel: a frame with an optional bevel and a caption in its middle.
class TTntPanel : public QFrame
{
    Q_OBJECT

public:
    enum class Bevel
    {
        None,
        Raised,
        Lowered,
    };
    explicit TTntPanel(QWidget* parent = nullptr);

    void setBevelOuter(Bevel bevel);
    void setCaption(const QString& caption);
    QString caption() const { return m_caption; }

Q_SIGNALS:
    void OnClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_caption;
};

using TPanel = TTntPanel;

// A label. It shows its text as given, never as markup. Like every control, it takes the clicks
// made on it: they do not reach its parent.
class TTntLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TTntLabel(QWidget* parent = nullptr) : TTntLabel(QString(), parent) {}
    explicit TTntLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture; it takes the clicks made on it.
class TImage : public TTntLabel
{
    Q_OBJECT

public:
    using TTntLabel::TTntLabel;
};

// A bevel: a sunken line along the bottom edge, or a sunken box.
class TBevel : public QWidget
{
    Q_OBJECT

public:
    enum class Shape
    {
        Box,
        BottomLine,
    };
    explicit TBevel(QWidget* parent = nullptr, Shape shape = Shape::Box);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

private:
    Shape m_shape;
};

// A push button: Enter and Space press it when it has the focus; when it is the cancel button,
// Esc presses it.
class TButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TButton(const QString& caption, QWidget* parent = nullptr);
    void setCancel(bool cancel);
    bool isCancel() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_cancel = false;
    class QShortcut* m_escape = nullptr;
};

// A push button with an optional glyph.
class TTntBitBtn : public TButton
{
    Q_OBJECT

public:
    explicit TTntBitBtn(QWidget* parent = nullptr);
};

// A speed button: flat, not a tab stop; latching, a click inverts its pressed state before the
// click handler runs.
class TSpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TSpeedButton(QWidget* parent = nullptr);

    bool down() const { return isChecked(); }
    void setDown(bool down) { setChecked(down); }
};

// A splitter between two controls; dragging it changes their widths.
class TTntSplitter : public QSplitter
{
    Q_OBJECT

public:
    explicit TTntSplitter(QWidget* parent = nullptr);
};

// A progress bar from 0 to 100, starting at 0.
class TProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit TProgressBar(QWidget* parent = nullptr);
};

// A window of the program other than the main one. Shown modally it returns when it closes,
// and closing it gives the cancel result; Esc closes it only through a cancel button.
class TForm : public QDialog
{
    Q_OBJECT

public:
    explicit TForm(QWidget* parent = nullptr);
    int ShowModal();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
