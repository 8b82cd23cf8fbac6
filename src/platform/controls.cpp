#include "controls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QValidator>
#include <qdrawutil.h>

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

    constexpr qsizetype kIndexFrom = 4096; // shorter lists are searched from their first item
    // Should building the index fail (out of memory, say), the search goes through the list.
    auto build = [items]() -> std::shared_ptr<const ExactSearchIndex> {
        try {
            return std::make_shared<const ExactSearchIndex>(items);
        } catch (const std::exception&) {
            return nullptr;
        }
    };
    if (items.count() < kIndexFrom)
        m_exactSearch = {};
    else
        m_exactSearch = std::async(std::launch::async, build).share();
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

int TTntListBox::findStringExact(QStringView text) const
{
    // Until the index is ready, the search goes through the list.
    if (m_exactSearch.valid() && m_exactSearch.wait_for(std::chrono::seconds(0)) == std::future_status::ready &&
        m_exactSearch.get())
        return m_exactSearch.get()->find(text);
    return ExactSearchIndex::findByScan(m_model->items(), text);
}

void TTntListBox::waitForSearchIndex() const
{
    if (m_exactSearch.valid())
        m_exactSearch.wait();
}

// ---------------------------------------------------------------------------------------------
// TTntEdit

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Keeps out of a one-line edit what would break the line apart once it is stored in a file: a
// run of line breaks typed or pasted becomes one space, and NULs go.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        QString clean;
        clean.reserve(input.size());
        int cleanPosition = position;
        bool afterBreak = false;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const bool lineBreak = isLineBreak(c);
            if (c == u'\0' || (lineBreak && afterBreak)) {
                if (i < position)
                    --cleanPosition;
            } else {
                clean += lineBreak ? QChar(u' ') : c;
            }
            afterBreak = lineBreak;
        }
        input = clean;
        position = cleanPosition;
        return Acceptable;
    }
};

} // namespace

TTntEdit::TTntEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new OneLineValidator(this));
    connect(this, &QLineEdit::textChanged, this, &TTntEdit::OnChange);
}

int TTntEdit::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TTntEdit::setSelLength(int length)
{
    const int start = selStart();
    if (length <= 0)
        setCursorPosition(start);
    else
        setSelection(start, length);
}

void TTntEdit::focusInEvent(QFocusEvent* event)
{
    // Entering by Tab keeps the text unselected.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        return;
    }
    QLineEdit::focusInEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TTntMemo

TTntMemo::TTntMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TTntMemo::Text() const
{
    const QStringList lines = Lines();
    const QString raw = document()->toRawText();
    const bool finalBreak = !raw.isEmpty() && isLineBreak(raw.back());
    return lines.join(QStringLiteral("\r\n")) + (finalBreak ? QStringLiteral("\r\n") : QString());
}

QStringList TTntMemo::Lines() const
{
    // The raw text, as typed (toPlainText() would turn no-break spaces into spaces). Besides the
    // paragraph breaks, CR and LF pasted as they are and line separators break lines too, so that
    // a stored translation never holds a line break; NULs go.
    QString raw = document()->toRawText();
    raw.remove(QChar(u'\0'));
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= raw.size(); ++i) {
        if (i < raw.size() && !isLineBreak(raw.at(i)))
            continue;
        lines.append(raw.mid(start, i - start));
        if (i + 1 < raw.size() && raw.at(i) == u'\r' && raw.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (lines.last().isEmpty())
        lines.removeLast(); // an empty last line after a final line break is no line
    return lines;
}

// ---------------------------------------------------------------------------------------------
// TTntStatusBar

TTntStatusBar::TTntStatusBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(19);
    setPanelWidths({50});
}

void TTntStatusBar::setPanelWidths(const QList<int>& widths)
{
    m_panels.resize(widths.size());
    for (qsizetype i = 0; i < widths.size(); ++i)
        m_panels[i].width = widths[i];
    update();
}

void TTntStatusBar::setPanelText(int i, const QString& text)
{
    if (i < 0 || i >= m_panels.size() || m_panels[i].text == text)
        return;
    const int widthBefore = panelWidth(i);
    m_panels[i].text = text;
    if (panelWidth(i) == widthBefore)
        update(panelRect(i));
    else
        update(); // the panels to its right move
}

int TTntStatusBar::panelWidth(int i) const
{
    return panelRect(i).width();
}

namespace {

// The panel's frame and the space on either side of its text, as painted.
constexpr int kPanelTextMargins = 2 + 3 + 2;

} // namespace

int TTntStatusBar::fittedWidth(int i) const
{
    const Panel& panel = m_panels[i];
    if (panel.text.isEmpty())
        return panel.width;
    return std::max(panel.width, fontMetrics().horizontalAdvance(panel.text) + kPanelTextMargins);
}

QRect TTntStatusBar::panelRect(int i) const
{
    if (i < 0 || i >= m_panels.size())
        return {};
    int left = 0;
    for (int k = 0; k < i; ++k)
        left += fittedWidth(k);
    const int width = i == m_panels.size() - 1 ? std::max(0, this->width() - left) : fittedWidth(i);
    return QRect(left, 0, width, height());
}

void TTntStatusBar::changeEvent(QEvent* event)
{
    // The panels fit their texts in the new font.
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

QSize TTntStatusBar::sizeHint() const
{
    return QSize(200, 19);
}

void TTntStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < m_panels.size(); ++i) {
        const QRect rect = panelRect(i).adjusted(0, 2, -2, 0);
        qDrawShadePanel(&painter, rect, palette(), true, 1);
        const QRect textRect = rect.adjusted(3, 0, -2, 0);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_panels[i].text, Qt::ElideRight, textRect.width()));
    }
}

// ---------------------------------------------------------------------------------------------
// TTntPanel

TTntPanel::TTntPanel(QWidget* parent) : QFrame(parent)
{
    setBevelOuter(Bevel::Raised);
}

void TTntPanel::setBevelOuter(Bevel bevel)
{
    switch (bevel) {
    case Bevel::None:
        setFrameStyle(QFrame::NoFrame);
        break;
    case Bevel::Raised:
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        break;
    case Bevel::Lowered:
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        break;
    }
    setLineWidth(1);
}

void TTntPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TTntPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_caption.isEmpty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
}

void TTntPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TTntPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT OnClick();
}

// ---------------------------------------------------------------------------------------------
// TTntLabel

TTntLabel::TTntLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

void TTntLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void TTntLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// TBevel

TBevel::TBevel(QWidget* parent, Shape shape) : QWidget(parent), m_shape(shape)
{}

void TBevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (m_shape == Shape::BottomLine) {
        painter.setPen(dark);
        painter.drawLine(0, height() - 2, width() - 1, height() - 2);
        painter.setPen(light);
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        return;
    }
    qDrawShadeRect(&painter, rect(), palette(), true, 1);
}

// ---------------------------------------------------------------------------------------------
// Buttons, splitter, progress bar

TButton::TButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // No button is the window's default: Enter in an edit presses nothing, Enter on a focused
    // button presses that button.
    setAutoDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::setCancel(bool cancel)
{
    m_cancel = cancel;
    if (cancel && !m_escape) {
        m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_escape->setContext(Qt::WindowShortcut);
        connect(m_escape, &QShortcut::activated, this, &QPushButton::click);
    }
    if (m_escape)
        m_escape->setEnabled(cancel);
}

TTntBitBtn::TTntBitBtn(QWidget* parent) : TButton(QString(), parent)
{}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

TTntSplitter::TTntSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setHandleWidth(4);
    setChildrenCollapsible(false);
}

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(false);
}

// ---------------------------------------------------------------------------------------------
// TForm

TForm::TForm(QWidget* parent) : QDialog(parent)
{}

int TForm::ShowModal()
{
    return exec();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Esc closes a window only through its cancel button, which catches the key itself.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
