/*
 * Tests the rich edit view's accessibility interface, RichEditAccessible, the way an assistive
 * technology would use it. The view holds CR LF between paragraphs, while the interface reads each
 * break as one "\n". Many checks therefore convert offsets with crlfOf and compare them with
 * selStart and posFromChar. Besides text and selection, the tests cover word, sentence, line and
 * paragraph boundaries, character geometry, scrolling, format attributes and events. EventRecorder
 * installs itself as the event listener, rebuilds the text from the text events and notes any
 * event that disagrees with the view. cleanup clears the listener and the drawing lock and closes
 * the main window between tests.
 */
#include "lookup/fulltextsearch.h"
#include "mainwindowtest.h"
#include "platform/widgets/drawinglock.h"
#include "platform/widgets/richeditaccessible.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "ui/entryview.h"
#include "ui/searchview.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>

#include <utility>

using namespace testfiles;

namespace {

using Boundary = QAccessible::TextBoundaryType;

// Asks Qt for the view's interface on every call; Qt keeps one per view, so repeated calls give
// the same object. The result is null when there is no interface or it has no text part, and
// callers check it before use.
QAccessibleTextInterface* textOf(TTntRichEdit& view)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&view);
    return accessible ? accessible->textInterface() : nullptr;
}

// A piece of text as the interface answers it: "start end text", with "-1 -1 " for none.
QString piece(int start, int end, const QString& text)
{
    return QStringLiteral("%1 %2 %3").arg(start).arg(end).arg(text);
}

// The answer when there is no piece at all: both offsets -1 and empty text, in the form that
// piece() writes.
const QString kNone = piece(-1, -1, QString());

// The out offsets start at 0, so a call that leaves them untouched shows as "0 0" rather than as
// kNone.
QString pieceAt(QAccessibleTextInterface* text, int offset, Boundary type)
{
    int start = 0;
    int end = 0;
    const QString found = text->textAtOffset(offset, type, &start, &end);
    return piece(start, end, found);
}

QString pieceBefore(QAccessibleTextInterface* text, int offset, Boundary type)
{
    int start = 0;
    int end = 0;
    const QString found = text->textBeforeOffset(offset, type, &start, &end);
    return piece(start, end, found);
}

QString pieceAfter(QAccessibleTextInterface* text, int offset, Boundary type)
{
    int start = 0;
    int end = 0;
    const QString found = text->textAfterOffset(offset, type, &start, &end);
    return piece(start, end, found);
}

// The view's CR-LF position of an offset into the text as read: each "\n" before it counts two.
int crlfOf(const QString& read, int offset)
{
    // Example: read "ab\ncd" at offset 4 (the "d"). The four characters before it hold one "\n",
    // so 4 + 1 = 5, which is the "d" of "ab\r\ncd".
    return offset + int(read.left(offset).count(u'\n'));
}

QString readable(QString text)
{
    // Turns each break into a visible backslash-n, so event lines and problems stay on one line
    // and compare with literals such as "ab\\ncd".
    return text.replace(u'\n', u"\\n"_qs);
}

// Hears the view's accessibility events as an assistive technology would and writes each one
// down; keeps the text as the text events tell it, and the caret as the last event tells it.
class EventRecorder
{
public:
    // told and caret start from the view as it is, so later events are applied on top of its
    // current text. The listener captures this, which is why copying is deleted and the destructor
    // clears the listener.
    explicit EventRecorder(TTntRichEdit& view) : m_view(view)
    {
        told = textOf(view)->text(0, -1);
        caret = textOf(view)->cursorPosition();
        RichEditAccessible::setEventListener([this](const QAccessibleEvent& event) { record(event); });
    }
    ~EventRecorder() { RichEditAccessible::setEventListener({}); }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Hands back the events written since the last call and empties the list; told, caret and
    // problems carry on.
    QStringList take() { return std::exchange(events, {}); }

    QStringList events;
    // Rebuilt only from insert, remove and update events, starting from the view's text at
    // construction.
    QString told;
    // The cursor position from the last event of a known type, as an offset into the text as read.
    int caret = 0;
    QStringList problems; // events that did not agree with the view

private:
    // Runs for each event the view sends. It first checks that the event names the view and its
    // one interface. It then writes the event as a line, applies any text change to told, and
    // checks that removed or replaced text was really there.
    void record(const QAccessibleEvent& event)
    {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&m_view);
        if (event.object() != &m_view || event.accessibleInterface() != accessible)
            problems << u"an event of another object"_qs;
        // Only events that change text are compared with the view's text afterwards; selection and
        // caret events clear this flag.
        bool textChanged = true;
        switch (event.type()) {
        case QAccessible::TextInserted: {
            const auto& insert = static_cast<const QAccessibleTextInsertEvent&>(event);
            events << QStringLiteral("insert %1 \"%2\" caret %3")
                          .arg(insert.changePosition())
                          .arg(readable(insert.textInserted()))
                          .arg(insert.cursorPosition());
            // Insert, remove and update positions are offsets as read, so told can be changed with
            // them directly.
            told.insert(insert.changePosition(), insert.textInserted());
            break;
        }
        case QAccessible::TextRemoved: {
            const auto& remove = static_cast<const QAccessibleTextRemoveEvent&>(event);
            events << QStringLiteral("remove %1 \"%2\" caret %3")
                          .arg(remove.changePosition())
                          .arg(readable(remove.textRemoved()))
                          .arg(remove.cursorPosition());
            // Compares with told before removing: if the event names text that told does not hold
            // there, the events and the view have parted.
            if (told.mid(remove.changePosition(), remove.textRemoved().size()) != remove.textRemoved())
                problems << u"removed what was not there: "_qs + readable(remove.textRemoved());
            told.remove(remove.changePosition(), remove.textRemoved().size());
            break;
        }
        case QAccessible::TextUpdated: {
            const auto& update = static_cast<const QAccessibleTextUpdateEvent&>(event);
            events << QStringLiteral("update %1 \"%2\" \"%3\" caret %4")
                          .arg(update.changePosition())
                          .arg(readable(update.textRemoved()), readable(update.textInserted()))
                          .arg(update.cursorPosition());
            if (told.mid(update.changePosition(), update.textRemoved().size()) != update.textRemoved())
                problems << u"replaced what was not there: "_qs + readable(update.textRemoved());
            // An update removes and inserts in one step, as setText does when it replaces a
            // non-empty text.
            told.replace(update.changePosition(), update.textRemoved().size(), update.textInserted());
            break;
        }
        case QAccessible::TextSelectionChanged: {
            const auto& selection = static_cast<const QAccessibleTextSelectionEvent&>(event);
            events << QStringLiteral("selection %1 %2 caret %3")
                          .arg(selection.selectionStart())
                          .arg(selection.selectionEnd())
                          .arg(selection.cursorPosition());
            textChanged = false;
            break;
        }
        case QAccessible::TextCaretMoved:
            events << QStringLiteral("caret %1")
                          .arg(static_cast<const QAccessibleTextCursorEvent&>(event).cursorPosition());
            textChanged = false;
            break;
        // Any other event type is a problem; returning here skips the cursor-event cast and the
        // text check below.
        default:
            problems << QStringLiteral("event %1").arg(int(event.type()));
            return;
        }
        // Every text event is a cursor event as well: it tells where the caret is afterwards.
        caret = static_cast<const QAccessibleTextCursorEvent&>(event).cursorPosition();
        // What the text events told so far is what the view holds at the time.
        if (textChanged && told != accessible->textInterface()->text(0, -1))
            problems << u"told \""_qs + readable(told) + u"\" while the view holds \""_qs +
                            readable(accessible->textInterface()->text(0, -1)) + u'"';
    }

    // The view must outlive the recorder, since the listener reads it on each event.
    TTntRichEdit& m_view;
};

// Words to a length, in sentences of ten.
QString words(qsizetype length)
{
    // Loops until the text reaches length, so it can come out up to one word longer. Example:
    // words(8) gives "Сөз0 сөз1 ", 10 characters. Every tenth word is capitalised and every tenth
    // ends with ". ", which makes sentences for the sentence boundary tests.
    QString text;
    for (int n = 0; text.size() < length; ++n)
        text += (n % 10 == 0 ? u"Сөз"_qs : u"сөз"_qs) + QString::number(n) + (n % 10 == 9 ? u". "_qs : u" "_qs);
    return text;
}

} // namespace

// Each private slot is a test that QTest runs in order; a slot whose name ends in _data adds rows
// for the slot of the same name.
class TestAccessibility : public MainWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void interfaceOfTheView();
    void textAsRead_data();
    void textAsRead();
    void entryAsShown();
    void entryInTheMainWindow();
    void searchResultsInTheMainWindow();
    void selectionOfTheView();
    void selectionMadeByTheUser();
    void selectionSetThroughTheInterface_data();
    void selectionSetThroughTheInterface();
    void caretAndSelectionCalls();
    void boundaries_data();
    void boundaries();
    void piecesTileTheText_data();
    void piecesTileTheText();
    void linesOnTheScreen();
    void longParagraphs();
    void characterGeometry();
    void scrollToSubstring();
    void attributes();
    void eventsOfChanges();
    void eventsRebuildTheText();
};

// Runs after each test, passed or failed, so no event listener, window-update lock or main window
// carries into the next test.
void TestAccessibility::cleanup()
{
    RichEditAccessible::setEventListener({});
    drawinglock::LockWindowUpdate(nullptr);
    closeWindow();
}

// The view sits in a shown window, so its parent, its children and points on the screen can be
// checked.
void TestAccessibility::interfaceOfTheView()
{
    QWidget window;
    auto* view = new TTntRichEdit(&window);
    view->setGeometry(0, 0, 400, 300);
    view->setAccessibleName(u"Перевод"_qs);
    view->setAccessibleDescription(u"Перевод выбранного термина"_qs);
    window.resize(400, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    QVERIFY(accessible);
    QVERIFY(accessible->isValid());
    // The interface is the program's own class, not a generic one from Qt.
    QVERIFY(dynamic_cast<RichEditAccessible*>(accessible));
    QCOMPARE(accessible->object(), view);
    QCOMPARE(QAccessible::queryAccessibleInterface(view), accessible); // one for the view's life
    // The view is read-only but selectable and focusable: it has a text interface and no editable
    // one.
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    const QAccessible::State state = accessible->state();
    QVERIFY(state.readOnly);
    QVERIFY(!state.editable);
    QVERIFY(state.multiLine);
    QVERIFY(state.selectableText);
    QVERIFY(state.focusable);
    QCOMPARE(accessible->text(QAccessible::Name), u"Перевод"_qs);
    QCOMPARE(accessible->text(QAccessible::Description), u"Перевод выбранного термина"_qs);
    QVERIFY(accessible->textInterface());
    QVERIFY(!accessible->editableTextInterface());
    // The Value text is the text as read, with CR LF as one break.
    view->setText(u"ab\r\ncd"_qs);
    QCOMPARE(accessible->text(QAccessible::Value), u"ab\ncd"_qs);

    // The window lists the view; the view lists its scroll bars, but not the viewport, whose text
    // is the view's own: a point in the text is the view's.
    QAccessibleInterface* parent = accessible->parent();
    QVERIFY(parent);
    QCOMPARE(parent->object(), &window);
    QVERIFY(parent->indexOfChild(accessible) >= 0);
    QVERIFY(accessible->childCount() > 0);
    for (int i = 0; i < accessible->childCount(); ++i) {
        QAccessibleInterface* child = accessible->child(i);
        QVERIFY(child);
        QVERIFY(child->object() != view->viewport());
        QCOMPARE(accessible->indexOfChild(child), i);
        QCOMPARE(child->parent(), accessible);
    }
    // One past the last child gives null.
    QCOMPARE(accessible->child(accessible->childCount()), nullptr);
    QCOMPARE(accessible->indexOfChild(QAccessible::queryAccessibleInterface(view->viewport())), -1);
    const QPoint inText = view->viewport()->mapToGlobal(view->viewport()->rect().center());
    // A point inside the text lies on no child of the view, yet the window finds the view there.
    QCOMPARE(accessible->childAt(inText.x(), inText.y()), nullptr);
    QCOMPARE(parent->childAt(inText.x(), inText.y()), accessible);

    // Qt owns the interface and deletes it with the view.
    const QAccessible::Id id = QAccessible::uniqueId(accessible);
    // Deleting the view frees its interface, so the id no longer resolves.
    delete view;
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);
}

void TestAccessibility::textAsRead_data()
{
    QTest::addColumn<QString>("text");     // given to the view, CR LF between paragraphs
    QTest::addColumn<QString>("expected"); // as read

    QTest::addRow("empty") << QString() << QString();
    QTest::addRow("one line") << u"a"_qs << u"a"_qs;
    QTest::addRow("paragraphs") << u"ab\r\ncd"_qs << u"ab\ncd"_qs;
    QTest::addRow("final break") << u"ab\r\n"_qs << u"ab\n"_qs;
    QTest::addRow("empty paragraphs") << u"ab\r\n\r\ncd\r\n"_qs << u"ab\n\ncd\n"_qs;
    QTest::addRow("only a break") << u"\r\n"_qs << u"\n"_qs;
    // A lone CR and a lone LF each read as one break, the same as CR LF.
    QTest::addRow("lone CR and lone LF") << u"a\rb\nc"_qs << u"a\nb\nc"_qs;
    // The emoji is a surrogate pair, so it counts as two characters in both columns.
    QTest::addRow("cyrillic and an emoji") << u"Жол 😀\r\nүй"_qs << u"Жол 😀\nүй"_qs;
    // A paragraph separator inside a line is read as U+2028, not as a break.
    QTest::addRow("paragraph separator inside a line") << u"a\u2029b"_qs << u"a\u2028b"_qs;
}

void TestAccessibility::textAsRead()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    TTntRichEdit view;
    view.setText(text);
    QAccessibleTextInterface* read = textOf(view);
    QVERIFY(read);
    QCOMPARE(read->characterCount(), expected.size());
    QCOMPARE(read->text(0, read->characterCount()), expected);
    QCOMPARE(read->text(0, -1), expected);
    // Offsets outside the text are clamped: -5 becomes 0, and anything past the end becomes the
    // end.
    QCOMPARE(read->text(-5, int(expected.size()) + 5), expected);
    // Every range inside the text, including the empty one at each offset, reads as the same slice
    // of expected.
    for (int from = 0; from <= expected.size(); ++from) {
        for (int to = from; to <= expected.size(); ++to)
            QCOMPARE(read->text(from, to), expected.mid(from, to - from));
        if (from > 0) // -1 stands for the end
            QCOMPARE(read->text(from, from - 1), QString());
    }
    // The offsets of the text as read and the view's CR-LF positions are the same places.
    for (int offset = 0; offset <= expected.size(); ++offset) {
        // setSelStart takes CR-LF units and crlfOf converts to them, so each offset as read must
        // come back as the caret. Example: in "ab\ncd", offset 3 sets 4.
        view.setSelStart(crlfOf(expected, offset));
        QCOMPARE(read->cursorPosition(), offset);
    }
}

void TestAccessibility::entryAsShown()
{
    // showEntry writes the term followed by "  -", then each tab-separated translation on a line
    // of its own.
    TTntRichEdit view;
    view.resize(400, 300);
    showEntry(view, u"Закон", u"мыйзам\tзакон (юр.)");
    QAccessibleTextInterface* read = textOf(view);
    QVERIFY(read);
    QCOMPARE(read->text(0, -1), u"Закон  -\nмыйзам\nзакон (юр.)\n"_qs);
    QCOMPARE(read->cursorPosition(), 0);
    QCOMPARE(read->selectionCount(), 0);
    // The first line "Закон  -\n" takes offsets 0..9, so the first translation line runs 9..16 and
    // the second 16..28. After the last line comes the empty line at 28, the end of the text.
    QCOMPARE(pieceAt(read, 9, QAccessible::LineBoundary), piece(9, 16, u"мыйзам\n"_qs));
    QCOMPARE(pieceAfter(read, 9, QAccessible::LineBoundary), piece(16, 28, u"закон (юр.)\n"_qs));
    QCOMPARE(pieceAfter(read, 16, QAccessible::LineBoundary), piece(28, 28, QString()));

    // The term is bold in the highlight colour, the rest plain.
    int start = 0;
    int end = 0;
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    // Offset 2 lies in the term; its run 0..5 covers only "Закон", not the "  -" after it.
    const QString term = read->attributes(2, &start, &end);
    QCOMPARE(QString::number(start) + u' ' + QString::number(end), u"0 5"_qs);
    QVERIFY2(term.contains(u"font-weight:700;"_qs), qPrintable(term));
    QVERIFY2(
        term.contains(
            QStringLiteral("color:rgb(%1,%2,%3);").arg(highlight.red()).arg(highlight.green()).arg(highlight.blue())),
        qPrintable(term));
    const QString translation = read->attributes(12, &start, &end);
    QCOMPARE(QString::number(start) + u' ' + QString::number(end), u"9 16"_qs); // a run ends with its paragraph
    QVERIFY2(translation.contains(u"font-weight:400;"_qs), qPrintable(translation));
}

void TestAccessibility::entryInTheMainWindow()
{
    openWindow(QStringList{u"Закон|мыйзам\tзакон"_qs, u"Конституция|негизги мыйзам"_qs} + fillerEntries(100));
    TTntRichEdit& view = *ui().perevod;

    // A screen reader finds the view in the window's tree.
    QAccessibleInterface* found = nullptr;
    // Searches breadth first through the tree from the main form's interface until the view turns
    // up; null children are skipped.
    QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(m_form.get())};
    while (!pending.isEmpty() && !found) {
        QAccessibleInterface* next = pending.takeFirst();
        if (next->object() == &view)
            found = next;
        for (int i = 0; i < next->childCount(); ++i) {
            if (QAccessibleInterface* child = next->child(i))
                pending.append(child);
        }
    }
    QVERIFY(found);
    QVERIFY(found->textInterface());

    // Typing a term shows its entry in the view, with the caret at the start.
    ui().TntEdit1->setText(u"Закон"_qs);
    QCOMPARE(found->textInterface()->text(0, -1), u"Закон  -\nмыйзам\nзакон\n"_qs);
    QCOMPARE(found->textInterface()->cursorPosition(), 0);
}

void TestAccessibility::searchResultsInTheMainWindow()
{
    openWindow(QStringList{u"Закон|мыйзам\tзакон"_qs, u"Конституция|негизги мыйзам"_qs} + fillerEntries(100));
    TTntRichEdit& view = *ui().perevod;
    EventRecorder recorder(view);
    ui().TntEdit1->setText(u"мыйзам"_qs);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    // A search for a translation word: each result is the term, its translation lines and a line
    // holding one space.
    const QString expected = u"Закон\nмыйзам\nзакон\n \nКонституция\nнегизги мыйзам\n \n"_qs;
    QCOMPARE(textOf(view)->text(0, -1), expected);
    // The recorder followed every rebuild of the view, so the text it pieced together from events
    // is the view's text, and no event was inconsistent.
    QCOMPARE(recorder.told, expected);
    QCOMPARE(recorder.caret, 0);
    QCOMPARE(recorder.problems, QStringList());
}

void TestAccessibility::selectionOfTheView()
{
    // Every selection that the program can make, read back as assistive technology reads it.
    const QString text = u"ab\r\ncd\r\n\r\nef\r\n"_qs;
    const QString read = u"ab\ncd\n\nef\n"_qs;
    TTntRichEdit view;
    view.setText(text);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    // start and length are in CR-LF units and cover every range of the view's text. Example: start
    // 1 with length 4 selects "b\r\nc", which reads as "b\nc" at 1..4.
    for (int start = 0; start <= text.size(); ++start) {
        for (int length = 0; start + length <= text.size(); ++length) {
            view.setSelStart(start);
            view.setSelLength(length);
            const QString selected = view.selText().replace(u"\r\n"_qs, u"\n"_qs);
            QCOMPARE(accessible->selectionCount(), selected.isEmpty() ? 0 : 1);
            int from = -1;
            int to = -1;
            accessible->selection(0, &from, &to);
            // With nothing selected, selection(0) gives 0 0 and the count is 0.
            if (selected.isEmpty()) {
                QCOMPARE(from, 0);
                QCOMPARE(to, 0);
            } else {
                QCOMPARE(accessible->text(from, to), selected);
                QCOMPARE(crlfOf(read, from), view.selStart());
                QCOMPARE(crlfOf(read, to), view.selStart() + view.selLength());
            }
            // The view extends the selection forward: the caret is at its end.
            QCOMPARE(crlfOf(read, accessible->cursorPosition()), view.selStart() + view.selLength());
        }
    }
}

void TestAccessibility::selectionMadeByTheUser()
{
    TTntRichEdit view;
    view.resize(300, 150);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setText(u"first line\r\nsecond line\r\nthird"_qs);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    const auto selection = [accessible] {
        int from = 0;
        int to = 0;
        accessible->selection(0, &from, &to);
        return QStringLiteral("%1 %2 caret %3").arg(from).arg(to).arg(accessible->cursorPosition());
    };

    // Each point is one pixel right and three down from where the view puts the caret before a
    // character, so the mouse lands on that character. The drag from 2 to 15 in CR-LF units is
    // 2..14 as read.
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, view.posFromChar(2) + QPoint(1, 3));
    QTest::mouseMove(view.viewport(), view.posFromChar(15) + QPoint(1, 3));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, view.posFromChar(15) + QPoint(1, 3));
    QCOMPARE(selection(), u"2 14 caret 14"_qs);
    QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(selection(), u"2 15 caret 15"_qs);
    // Home drops the selection and moves to the start of the second line, offset 11 as read.
    QTest::keyClick(&view, Qt::Key_Home);
    QCOMPARE(selection(), u"0 0 caret 11"_qs);
    // Shift+Left from there selects the break between the lines, 10..11, with the caret at its
    // start.
    QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(selection(), u"10 11 caret 10"_qs);
    QCOMPARE(accessible->text(10, 11), u"\n"_qs);
    // A double click on "second" selects the word, 11..17 as read, with the caret at its end.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.posFromChar(16) + QPoint(1, 3));
    QCOMPARE(selection(), u"11 17 caret 17"_qs);
}

void TestAccessibility::selectionSetThroughTheInterface_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("selStart"); // the view's, in CR-LF units
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("caret"); // as read

    // The text "ab\ncd\n\nef" as read; in the view "ab\r\ncd\r\n\r\nef".
    QTest::addRow("within a paragraph") << 0 << 2 << 0 << 2 << 2;
    // Read 1..4 is "b\nc", which is four units in the view because the break is CR LF.
    QTest::addRow("across a break") << 1 << 4 << 1 << 4 << 4;
    QTest::addRow("ending after a break") << 3 << 6 << 4 << 4 << 6;
    // Read 6..7 is the empty paragraph's break; in the view it starts at 8 and is the two units of
    // CR LF.
    QTest::addRow("the empty paragraph") << 6 << 7 << 8 << 2 << 7;
    // The end comes first here: the view still selects forward, 4..10, but the caret sits at the
    // given end, 3.
    QTest::addRow("backwards") << 7 << 3 << 4 << 6 << 3;
    QTest::addRow("everything") << 0 << 9 << 0 << 12 << 9;
    // -4 and 100 are clamped to 0 and 9, the whole text.
    QTest::addRow("clamped to the text") << -4 << 100 << 0 << 12 << 9;
    // An empty range places the caret and selects nothing: read 5 is view 6.
    QTest::addRow("nothing") << 5 << 5 << 6 << 0 << 5;
}

void TestAccessibility::selectionSetThroughTheInterface()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, caret);

    const QString text = u"ab\r\ncd\r\n\r\nef"_qs;
    TTntRichEdit view;
    view.setText(text);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    accessible->setSelection(0, start, end);
    QCOMPARE(view.selStart(), selStart);
    QCOMPARE(view.selLength(), selLength);
    QCOMPARE(accessible->cursorPosition(), caret);
    QCOMPARE(accessible->selectionCount(), selLength > 0 ? 1 : 0);
    if (selLength > 0) {
        int from = 0;
        int to = 0;
        accessible->selection(0, &from, &to);
        // The selected text reads as the view's slice with CR LF turned into "\n".
        QCOMPARE(accessible->text(from, to), text.mid(selStart, selLength).replace(u"\r\n"_qs, u"\n"_qs));
        // It is the view's own selection: copying copies it.
        QGuiApplication::clipboard()->clear();
        view.copy();
        QCOMPARE(QGuiApplication::clipboard()->text(), text.mid(selStart, selLength).replace(u"\r\n"_qs, u"\n"_qs));
    }
}

void TestAccessibility::caretAndSelectionCalls()
{
    TTntRichEdit view;
    view.setText(u"ab\r\ncd\r\nef"_qs);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);

    // Read 4 is the "d", which is position 5 in the view.
    accessible->setCursorPosition(4);
    QCOMPARE(view.selStart(), 5);
    QCOMPARE(view.selLength(), 0);
    QCOMPARE(accessible->cursorPosition(), 4);
    // Caret positions out of range are clamped: 100 goes to the end (8 as read, 10 in the view),
    // and -3 goes to 0.
    accessible->setCursorPosition(100);
    QCOMPARE(accessible->cursorPosition(), 8);
    QCOMPARE(view.selStart(), 10);
    accessible->setCursorPosition(-3);
    QCOMPARE(accessible->cursorPosition(), 0);

    // The view has one selection: adding one replaces it, and only the first one is there.
    accessible->addSelection(1, 4);
    QCOMPARE(view.selText(), u"b\r\nc"_qs);
    accessible->addSelection(6, 8);
    QCOMPARE(view.selText(), u"ef"_qs);
    QCOMPARE(accessible->selectionCount(), 1);
    // Index 1 names no selection, so setSelection, selection and removeSelection with it change
    // nothing, and selection reports 0 0.
    accessible->setSelection(1, 0, 2);
    QCOMPARE(view.selText(), u"ef"_qs);
    int from = 7;
    int to = 7;
    accessible->selection(1, &from, &to);
    QCOMPARE(from, 0);
    QCOMPARE(to, 0);
    accessible->removeSelection(1);
    QCOMPARE(view.selText(), u"ef"_qs);

    // Removing the selection leaves the caret where it is.
    accessible->setSelection(0, 6, 2);
    accessible->removeSelection(0);
    QCOMPARE(accessible->selectionCount(), 0);
    QCOMPARE(accessible->cursorPosition(), 2);
    QCOMPARE(view.selStart(), 2);
    QCOMPARE(view.selLength(), 0);
}

void TestAccessibility::boundaries_data()
{
    QTest::addColumn<QString>("text"); // given to the view
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // As read: "Закон. Бул  мыйзам!\nab cd", 25 characters, the break at 19.
    const QString text = u"Закон. Бул  мыйзам!\r\nab cd"_qs;
    const QString first = u"Закон. Бул  мыйзам!\n"_qs;
    const auto add = [](const char* name, const QString& text, Boundary type, int offset, const QString& at,
                        const QString& before, const QString& after) {
        QTest::addRow("%s", name) << text << int(type) << offset << at << before << after;
    };
    const Boundary word = QAccessible::WordBoundary;
    // A word piece is either a run of letters or a run of the other characters between them;
    // before the first word there is nothing.
    add("word at the start", text, word, 0, piece(0, 5, u"Закон"_qs), kNone, piece(5, 7, u". "_qs));
    add("word inside", text, word, 3, piece(0, 5, u"Закон"_qs), kNone, piece(5, 7, u". "_qs));
    add("punctuation and a space", text, word, 6, piece(5, 7, u". "_qs), piece(0, 5, u"Закон"_qs),
        piece(7, 10, u"Бул"_qs));
    add("two spaces", text, word, 11, piece(10, 12, u"  "_qs), piece(7, 10, u"Бул"_qs), piece(12, 18, u"мыйзам"_qs));
    add("word before a break", text, word, 16, piece(12, 18, u"мыйзам"_qs), piece(10, 12, u"  "_qs),
        piece(18, 20, u"!\n"_qs));
    // The break belongs to the run before it, so "!\n" is one piece.
    add("the break ends what it follows", text, word, 19, piece(18, 20, u"!\n"_qs), piece(12, 18, u"мыйзам"_qs),
        piece(20, 22, u"ab"_qs));
    add("word after a break", text, word, 20, piece(20, 22, u"ab"_qs), piece(18, 20, u"!\n"_qs),
        piece(22, 23, u" "_qs));
    add("word at the end", text, word, 25, piece(23, 25, u"cd"_qs), piece(22, 23, u" "_qs), kNone);
    // -1 stands for the end and gives the same answers as offset 25.
    add("word, -1 for the end", text, word, -1, piece(23, 25, u"cd"_qs), piece(22, 23, u" "_qs), kNone);
    // Past the end, and below -1, there is no piece in any direction.
    add("word past the end", text, word, 26, kNone, kNone, kNone);
    add("word before a negative offset", text, word, -2, kNone, kNone, kNone);
    add("spaces before a break", u"ab  \r\ncd"_qs, word, 3, piece(2, 5, u"  \n"_qs), piece(0, 2, u"ab"_qs),
        piece(5, 7, u"cd"_qs));
    // An empty paragraph's break is a piece of its own, apart from the break before it.
    add("word at an empty paragraph", u"Ab\r\n\r\ncd"_qs, word, 3, piece(3, 4, u"\n"_qs), piece(2, 3, u"\n"_qs),
        piece(4, 6, u"cd"_qs));
    // At the end, after a final break, there is no word; the piece before it is the break.
    add("word after a final break", u"ab\r\n"_qs, word, 3, kNone, piece(2, 3, u"\n"_qs), kNone);
    add("word of an empty text", QString(), word, 0, kNone, kNone, kNone);

    const Boundary sentence = QAccessible::SentenceBoundary;
    // A sentence takes its trailing space, and the break of the paragraph it ends.
    add("first sentence", text, sentence, 3, piece(0, 7, u"Закон. "_qs), kNone, piece(7, 20, u"Бул  мыйзам!\n"_qs));
    add("sentence with its break", text, sentence, 19, piece(7, 20, u"Бул  мыйзам!\n"_qs), piece(0, 7, u"Закон. "_qs),
        piece(20, 25, u"ab cd"_qs));
    add("last sentence", text, sentence, 25, piece(20, 25, u"ab cd"_qs), piece(7, 20, u"Бул  мыйзам!\n"_qs), kNone);

    const Boundary paragraph = QAccessible::ParagraphBoundary;
    // Paragraph and line pieces include their break, and offset 19 still belongs to the first
    // paragraph.
    add("first paragraph", text, paragraph, 5, piece(0, 20, first), kNone, piece(20, 25, u"ab cd"_qs));
    add("paragraph at its break", text, paragraph, 19, piece(0, 20, first), kNone, piece(20, 25, u"ab cd"_qs));
    add("last paragraph", text, paragraph, 22, piece(20, 25, u"ab cd"_qs), piece(0, 20, first), kNone);
    add("paragraph at the end", text, paragraph, 25, piece(20, 25, u"ab cd"_qs), piece(0, 20, first), kNone);
    add("empty paragraph", u"Ab\r\n\r\ncd"_qs, paragraph, 3, piece(3, 4, u"\n"_qs), piece(0, 3, u"Ab\n"_qs),
        piece(4, 6, u"cd"_qs));
    // After a final break there is an empty paragraph at 3..3, unlike the word case.
    add("paragraph after a final break", u"ab\r\n"_qs, paragraph, 3, piece(3, 3, QString()), piece(0, 3, u"ab\n"_qs),
        kNone);

    const Boundary line = QAccessible::LineBoundary;
    add("line", text, line, 5, piece(0, 20, first), kNone, piece(20, 25, u"ab cd"_qs));
    add("last line", text, line, 25, piece(20, 25, u"ab cd"_qs), piece(0, 20, first), kNone);
    // The line after a final break is the empty piece at the end.
    add("line before a final break", u"ab\r\n"_qs, line, 0, piece(0, 3, u"ab\n"_qs), kNone, piece(3, 3, QString()));
    add("line after a final break", u"ab\r\n"_qs, line, 3, piece(3, 3, QString()), piece(0, 3, u"ab\n"_qs), kNone);
    // An empty text still has one empty line at 0..0.
    add("line of an empty text", QString(), line, 0, piece(0, 0, QString()), kNone, kNone);

    const Boundary character = QAccessible::CharBoundary;
    add("first character", text, character, 0, piece(0, 1, u"З"_qs), kNone, piece(1, 2, u"а"_qs));
    add("a break is a character", text, character, 19, piece(19, 20, u"\n"_qs), piece(18, 19, u"!"_qs),
        piece(20, 21, u"a"_qs));
    // Offset 25 is the end: there is no character at it, only the one before it.
    add("no character at the end", text, character, 25, kNone, piece(24, 25, u"d"_qs), kNone);
    const QString marks = u"a😀e\u0301b"_qs;
    // The emoji is one character of two code units, 1..3, and "e" with its combining accent is one
    // character of two, 3..5.
    add("surrogate pair", marks, character, 1, piece(1, 3, u"😀"_qs), piece(0, 1, u"a"_qs), piece(3, 5, u"e\u0301"_qs));
    // An offset inside the pair finds the whole pair.
    add("inside a surrogate pair", marks, character, 2, piece(1, 3, u"😀"_qs), piece(0, 1, u"a"_qs),
        piece(3, 5, u"e\u0301"_qs));
    add("combining mark", marks, character, 3, piece(3, 5, u"e\u0301"_qs), piece(1, 3, u"😀"_qs), piece(5, 6, u"b"_qs));

    // NoBoundary gives the whole text, with nothing before or after it.
    add("the whole text", text, QAccessible::NoBoundary, 3, piece(0, 25, first + u"ab cd"_qs), kNone, kNone);
}

void TestAccessibility::boundaries()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(QString, before);
    QFETCH(QString, after);

    TTntRichEdit view;
    view.resize(600, 200); // every paragraph is a line
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setText(text);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    const auto boundary = Boundary(type);
    QCOMPARE(pieceAt(accessible, offset, boundary), at);
    QCOMPARE(pieceBefore(accessible, offset, boundary), before);
    QCOMPARE(pieceAfter(accessible, offset, boundary), after);
}

void TestAccessibility::piecesTileTheText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");

    const QList<std::pair<const char*, QString>> texts = {
        {"sentences", u"Закон. Бул  мыйзам! Ооба?\r\n\r\nab cd, ef.\r\n"_qs},
        {"marks", u"a😀e\u0301b  Ж\r\n  \r\nсөз"_qs},
        {"wrapped", u"title\r\n"_qs + words(400) + u"\r\nend"_qs},
        {"one long word", QString(300, QChar(u'ж')) + u"\r\n"_qs},
    };
    const QList<std::pair<const char*, Boundary>> types = {
        {"characters", QAccessible::CharBoundary},      {"words", QAccessible::WordBoundary},
        {"sentences", QAccessible::SentenceBoundary},   {"lines", QAccessible::LineBoundary},
        {"paragraphs", QAccessible::ParagraphBoundary},
    };
    for (const auto& [textName, text] : texts) {
        for (const auto& [typeName, type] : types)
            QTest::addRow("%s, %s", textName, typeName) << text << int(type);
    }
}

void TestAccessibility::piecesTileTheText()
{
    QFETCH(QString, text);
    QFETCH(int, type);

    // Walking from piece to piece goes through the text once; every offset of a piece finds that
    // piece, and the piece before the next one is that piece again.
    TTntRichEdit view;
    view.resize(180, 400); // a hidden view's lines are as wide as its default size
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setText(text);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    const auto boundary = Boundary(type);
    const QString read = accessible->text(0, -1);
    const int count = accessible->characterCount();
    int start = 0;
    int end = 0;
    // Starts at the piece holding offset 0 and steps on with textAfterOffset from each piece's
    // start.
    QString found = accessible->textAtOffset(0, boundary, &start, &end);
    QStringList pieces;
    int expectedStart = 0;
    // The walk ends at -1, or at a piece starting at the end, such as the empty line after a final
    // break.
    while (start != -1 && start < count) {
        // Each piece starts where the last one ended, so pieces neither overlap nor leave gaps.
        QCOMPARE(start, expectedStart);
        QVERIFY(end > start);
        QCOMPARE(found, read.mid(start, end - start));
        for (int offset = start; offset < end; ++offset)
            QCOMPARE(pieceAt(accessible, offset, boundary), piece(start, end, found));
        int nextStart = 0;
        int nextEnd = 0;
        const QString next = accessible->textAfterOffset(start, boundary, &nextStart, &nextEnd);
        // The piece before the next one must be this one again.
        if (nextStart != -1 && nextStart < count)
            QCOMPARE(pieceBefore(accessible, nextStart, boundary), piece(start, end, found));
        pieces << found;
        expectedStart = end;
        found = next;
        start = nextStart;
        end = nextEnd;
    }
    QCOMPARE(pieces.join(QString()), read);
    // At 180 pixels wide, the paragraph of at least 400 characters in the wrapped text must take
    // more than ten lines.
    if (boundary == QAccessible::LineBoundary && text.startsWith(u"title"))
        QVERIFY2(pieces.size() > 10, "the long paragraph wraps to many lines");
}

void TestAccessibility::linesOnTheScreen()
{
    TTntRichEdit view;
    view.resize(220, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setText(QString(u"title\r\n"_qs + words(300) + u"\r\nend"_qs));
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    const QString read = accessible->text(0, -1);

    // Each line holds the characters of one row on the screen, as the view places its caret.
    QStringList lines;
    int start = 0;
    int end = 0;
    QString line = accessible->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    while (start != -1) {
        // The row of the line's first character; every character of the line must share it, and
        // the first character after the line must sit lower.
        const int row = view.posFromChar(crlfOf(read, start)).y();
        for (int offset = start; offset < end; ++offset)
            QCOMPARE(view.posFromChar(crlfOf(read, offset)).y(), row);
        if (end < read.size())
            QVERIFY(view.posFromChar(crlfOf(read, end)).y() > row);
        // A wrapped line ends with the space where it wraps.
        if (lines.size() > 0 && !line.endsWith(u'\n') && end < read.size())
            QVERIFY2(line.endsWith(u' '), qPrintable(line));
        lines << line;
        // textAfterOffset writes start and end in place, and -1 ends the loop.
        line = accessible->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
    }
    QCOMPARE(lines.join(QString()), read);
    QVERIFY(lines.size() > 5);
    QCOMPARE(lines.first(), u"title\n"_qs);
    QCOMPARE(lines.last(), u"end"_qs);

    // Without word wrap a line is a paragraph.
    view.setWordWrap(false);
    // Offset 40 lies in the long paragraph, which starts at 6 after "title\n" and, with its break,
    // is one line.
    QCOMPARE(pieceAt(accessible, 40, QAccessible::LineBoundary),
             piece(6, 6 + int(words(300).size()) + 1, words(300) + u'\n'));
}

void TestAccessibility::longParagraphs()
{
    // Words and sentences deep in a paragraph far longer than the stretch they are sought in.
    const QString paragraph = words(200000);
    TTntRichEdit view;
    view.setText(QString(u"title\r\n"_qs + paragraph + u"\r\nend"_qs));
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    const QString read = accessible->text(0, -1);
    // Each offset points that far into the paragraph, past "title\n", and is then moved forward to
    // the next letter.
    for (const int offset : {6 + 5000, 6 + 100003, 6 + 199000}) {
        int letter = offset;
        while (!read[letter].isLetterOrNumber())
            ++letter;
        // The word starts after the last space at or before the letter and ends at the first
        // character after it that is not a letter. Sentences run from after the previous ". " to
        // after the next one.
        const int wordStart = int(read.lastIndexOf(u' ', letter)) + 1;
        int wordEnd = letter;
        while (read[wordEnd].isLetterOrNumber())
            ++wordEnd;
        QCOMPARE(pieceAt(accessible, letter, QAccessible::WordBoundary),
                 piece(wordStart, wordEnd, read.mid(wordStart, wordEnd - wordStart)));
        const int sentenceStart = int(read.lastIndexOf(u". "_qs, letter)) + 2;
        const int sentenceEnd = int(read.indexOf(u". "_qs, letter)) + 2;
        QCOMPARE(pieceAt(accessible, letter, QAccessible::SentenceBoundary),
                 piece(sentenceStart, sentenceEnd, read.mid(sentenceStart, sentenceEnd - sentenceStart)));
    }

    // A word of a megabyte is told in pieces that follow each other through it.
    const QString word(1 << 20, QChar(u'ж'));
    // Offset 2 is the word's first letter, after "a ".
    view.setText(QString(u"a "_qs + word + u" b"_qs));
    int start = 0;
    int end = 0;
    QString found = accessible->textAtOffset(2, QAccessible::WordBoundary, &start, &end);
    QCOMPARE(start, 2);
    QString told;
    int pieces = 0;
    // Each piece must start where the last ended and stay within the word; more than one piece
    // means the word was told in parts.
    while (start < 2 + word.size()) {
        QVERIFY(end > start && end <= 2 + word.size());
        QCOMPARE(start, 2 + told.size());
        told += found;
        ++pieces;
        found = accessible->textAfterOffset(start, QAccessible::WordBoundary, &start, &end);
    }
    QCOMPARE(told.size(), word.size());
    QCOMPARE(told, word);
    QVERIFY(pieces > 1);
    // The walk ends on the space after the word.
    QCOMPARE(found, u" "_qs);
}

void TestAccessibility::characterGeometry()
{
    TTntRichEdit view;
    view.resize(300, 150);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QString text = u"first line\r\nsecond line"_qs;
    for (int i = 0; i < 30; ++i)
        text += u"\r\nline "_qs + QString::number(i);
    view.setText(text);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    const QString read = accessible->text(0, -1);
    QWidget* viewport = view.viewport();

    // Checks at the top and again after LineScroll(7), so the rectangles must follow the scrolled
    // view.
    for (const int scroll : {0, 7}) {
        view.LineScroll(scroll);
        int checked = 0;
        for (int offset = 0; offset < read.size(); ++offset) {
            const QRect box = accessible->characterRect(offset);
            QVERIFY(box.width() > 0 && box.height() > 0);
            // characterRect is in screen coordinates; it is mapped into the viewport to compare
            // with posFromChar.
            const QPoint topLeft = viewport->mapFromGlobal(box.topLeft());
            // Where the view puts the caret before the character.
            QCOMPARE(topLeft, view.posFromChar(crlfOf(read, offset)));
            // Only characters wholly inside the viewport are hit-tested, and more than 20 must be
            // for each scroll.
            if (!viewport->rect().contains(QRect(topLeft, box.size())))
                continue;
            QCOMPARE(accessible->offsetAtPoint(box.center()), offset);
            ++checked;
        }
        QVERIFY2(checked > 20, qPrintable(QString::number(checked)));
    }
    // Points left of or below the viewport find no character.
    QCOMPARE(accessible->offsetAtPoint(viewport->mapToGlobal(QPoint(-3, 5))), -1);
    QCOMPARE(accessible->offsetAtPoint(viewport->mapToGlobal(QPoint(5, viewport->height() + 3))), -1);
    // -1 and offsets past the end give an empty rectangle, while the end itself, just after the
    // last character, still has one.
    QCOMPARE(accessible->characterRect(-1), QRect());
    QCOMPARE(accessible->characterRect(int(read.size()) + 1), QRect());
    QVERIFY(accessible->characterRect(int(read.size())).isValid());
}

void TestAccessibility::scrollToSubstring()
{
    TTntRichEdit view;
    view.resize(300, 150);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << u"line "_qs + QString::number(i);
    view.setText(lines.join(u"\r\n"_qs));
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    QCOMPARE(view.firstVisibleLine(), 0);

    const int target = int(accessible->text(0, -1).indexOf(u"line 150"_qs));
    accessible->scrollToSubstring(target, target + 8);
    const int y = view.posFromChar(view.LineIndex(150)).y();
    QVERIFY2(y >= 0 && y < view.viewport()->height(), qPrintable(QString::number(y)));
    QCOMPARE(accessible->cursorPosition(), 0); // the caret stays
    QCOMPARE(view.selStart(), 0);

    // Scrolling to the first four characters brings the first line back to the top.
    accessible->scrollToSubstring(0, 4);
    QCOMPARE(view.firstVisibleLine(), 0);

    // Without word wrap, across as well.
    view.setWordWrap(false);
    view.setText(QString(u"short\r\n"_qs + QString(2000, QChar(u'x')) + u"end"_qs));
    // As read, "short\n" takes 6, the x run 6..2005 and "end" 2006..2009. View 2008, the "n" of
    // "end", must end up within the viewport's width.
    accessible->scrollToSubstring(2006, 2009);
    QVERIFY(view.horizontalScrollBar()->value() > 0);
    const int x = view.posFromChar(2008).x();
    QVERIFY2(x >= 0 && x < view.viewport()->width(), qPrintable(QString::number(x)));
}

void TestAccessibility::attributes()
{
    TTntRichEdit view;
    // In the view, "bold" is 6..10, "red" 11..14, the CR LF 14..16 and "ne" of "next" 16..18. As
    // read, the break is the single character 14, so "ne" is 15..17.
    view.setText(u"plain bold red\r\nnext"_qs);
    view.setSelStart(6);
    view.setSelLength(4);
    view.setSelBold(true);
    view.setSelStart(11);
    view.setSelLength(3);
    view.setSelColor(QColor(255, 0, 0));
    view.setSelStart(16);
    view.setSelLength(2);
    view.setSelStyle(TTntRichEdit::Italic | TTntRichEdit::Underline | TTntRichEdit::StrikeOut);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);

    const auto attributesAt = [accessible](int offset) {
        int start = 0;
        int end = 0;
        QMap<QString, QString> values;
        // Splits "name:value;" pairs; taking the section from 1 on keeps any colon inside a value.
        for (const QString& pair : accessible->attributes(offset, &start, &end).split(u';', Qt::SkipEmptyParts))
            values.insert(pair.section(u':', 0, 0), pair.section(u':', 1));
        values.insert(u"range"_qs, QString::number(start) + u' ' + QString::number(end));
        return values;
    };
    // Plain text is in the palette's text colour, written in the rgb form the interface uses.
    const QString text = QStringLiteral("rgb(%1,%2,%3)")
                             .arg(view.palette().color(QPalette::Text).red())
                             .arg(view.palette().color(QPalette::Text).green())
                             .arg(view.palette().color(QPalette::Text).blue());

    QMap<QString, QString> plain = attributesAt(2);
    // The plain run 0..6 takes the space after "plain" and stops where the bold begins.
    QCOMPARE(plain[u"range"_qs], u"0 6"_qs);
    QCOMPARE(plain[u"font-weight"_qs], u"400"_qs);
    QCOMPARE(plain[u"font-style"_qs], u"normal"_qs);
    QCOMPARE(plain[u"text-underline-type"_qs], u"none"_qs);
    QCOMPARE(plain[u"color"_qs], text);
    QCOMPARE(plain[u"font-family"_qs], u'"' + view.font().family() + u'"');

    QMap<QString, QString> bold = attributesAt(9);
    QCOMPARE(bold[u"range"_qs], u"6 10"_qs);
    QCOMPARE(bold[u"font-weight"_qs], u"700"_qs);
    QCOMPARE(bold[u"color"_qs], text);

    QMap<QString, QString> red = attributesAt(11);
    QCOMPARE(red[u"range"_qs], u"11 14"_qs);
    QCOMPARE(red[u"color"_qs], u"rgb(255,0,0)"_qs);
    QCOMPARE(red[u"font-weight"_qs], u"400"_qs);

    // The break has a format of its own, and ends the paragraph's runs.
    QCOMPARE(attributesAt(14)[u"range"_qs], u"14 15"_qs);

    QMap<QString, QString> styled = attributesAt(15);
    QCOMPARE(styled[u"range"_qs], u"15 17"_qs);
    QCOMPARE(styled[u"font-style"_qs], u"italic"_qs);
    QCOMPARE(styled[u"text-underline-type"_qs], u"single"_qs);
    QCOMPARE(styled[u"text-line-through-type"_qs], u"single"_qs);
    QCOMPARE(styled[u"font-weight"_qs], u"400"_qs);

    // Offset 19 is the end of the text as read; there, and at -1, there is no run.
    QCOMPARE(attributesAt(19)[u"range"_qs], u"-1 -1"_qs);
    QCOMPARE(attributesAt(-1)[u"range"_qs], u"-1 -1"_qs);
}

void TestAccessibility::eventsOfChanges()
{
    TTntRichEdit view;
    view.resize(300, 150);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    EventRecorder recorder(view);

    // Setting text into an empty view is one insert, with the caret left at 0.
    view.setText(u"ab\r\ncd"_qs);
    QCOMPARE(recorder.take(), QStringList{u"insert 0 \"ab\\ncd\" caret 0"_qs});
    view.setSelStart(4);
    // View 4 is read 3, the "c"; moving the caret alone sends only a caret event.
    QCOMPARE(recorder.take(), QStringList{u"caret 3"_qs});
    view.setSelLength(2);
    // A selection change sends the selection and then the caret.
    QCOMPARE(recorder.take(), (QStringList{u"selection 3 5 caret 5"_qs, u"caret 5"_qs}));
    view.setSelBold(true); // formats change no text
    QCOMPARE(recorder.take(), QStringList());
    view.setSelStart(0);
    // Collapsing the selection reports -1 -1; setting the same caret and empty selection again
    // sends nothing.
    QCOMPARE(recorder.take(), (QStringList{u"selection -1 -1 caret 0"_qs, u"caret 0"_qs}));
    view.setSelStart(0);
    view.setSelLength(0);
    QCOMPARE(recorder.take(), QStringList());
    view.LinesAdd(u"ef");
    // Adding a line inserts a break and the line at the end, offset 5, and moves the caret to the
    // new end.
    QCOMPARE(recorder.take(), (QStringList{u"insert 5 \"\\nef\" caret 8"_qs, u"caret 8"_qs}));
    view.LinesAddStyled(u"gh", {true, std::nullopt, true});
    QCOMPARE(recorder.take(), (QStringList{u"insert 8 \"\\ngh\" caret 11"_qs, u"caret 11"_qs}));
    view.setText(u"x"_qs);
    // Replacing a non-empty text is one update that names both the old and the new text.
    QCOMPARE(recorder.take(), (QStringList{u"update 0 \"ab\\ncd\\nef\\ngh\" \"x\" caret 0"_qs, u"caret 0"_qs}));
    view.selectAll();
    QCOMPARE(recorder.take(), (QStringList{u"selection 0 1 caret 1"_qs, u"caret 1"_qs}));
    view.Clear();
    // Clearing removes the text and drops the selection; clearing an empty view, or setting empty
    // text on it, sends nothing.
    QCOMPARE(recorder.take(),
             (QStringList{u"remove 0 \"x\" caret 0"_qs, u"selection -1 -1 caret 0"_qs, u"caret 0"_qs}));
    view.Clear();
    view.setText(QString());
    QCOMPARE(recorder.take(), QStringList());

    // The user's keys, and the interface.
    view.setText(u"ab cd"_qs);
    recorder.take();
    // The user's keys and the interface's calls go through the same events as the program's own
    // changes.
    QTest::keyClick(&view, Qt::Key_Right);
    QCOMPARE(recorder.take(), QStringList{u"caret 1"_qs});
    QTest::keyClick(&view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(recorder.take(), (QStringList{u"selection 1 5 caret 5"_qs, u"caret 5"_qs}));
    accessible->setSelection(0, 4, 2);
    QCOMPARE(recorder.take(), (QStringList{u"selection 2 4 caret 2"_qs, u"caret 2"_qs}));
    accessible->setCursorPosition(3);
    // Setting the caret through the interface drops the selection.
    QCOMPARE(recorder.take(), (QStringList{u"selection -1 -1 caret 3"_qs, u"caret 3"_qs}));
    QCOMPARE(recorder.problems, QStringList());
}

void TestAccessibility::eventsRebuildTheText()
{
    // Whatever the program does to the view, the text events tell the text it holds.
    TTntRichEdit view;
    view.setText(u"old text"_qs);
    QAccessibleTextInterface* accessible = textOf(view);
    QVERIFY(accessible);
    {
        EventRecorder recorder(view);
        // Showing an entry replaces "old text", and told must follow it.
        showEntry(view, u"Закон", u"мыйзам\tзакон");
        QCOMPARE(recorder.told, u"Закон  -\nмыйзам\nзакон\n"_qs);
        QCOMPARE(recorder.caret, 0);
        showEntry(view, u"Ай", u"ай");
        QCOMPARE(recorder.told, u"Ай  -\nай\n"_qs);

        // A search's results, block after block while the view's painting is suspended.
        view.Clear();
        {
            // The lock lasts to the end of this block, so the caret is reset before painting
            // resumes.
            const DrawingLock lock(&view);
            const lookup::Matcher found(u"ин");
            for (int i = 0; i < 500; ++i)
                appendResultBlock(view, QString(u"Термин "_qs + QString::number(i)), u"котормо\tэкинчи сап", found);
            view.setSelStart(0);
            view.setSelLength(0);
        }
        // After 500 blocks, the rebuilt text is the view's whole text, and no event disagreed.
        QCOMPARE(recorder.told, accessible->text(0, -1));
        QVERIFY(recorder.told.startsWith(u"Термин 0\nкотормо\nэкинчи сап\n \nТермин 1\n"_qs));
        QCOMPARE(recorder.caret, 0);
        QCOMPARE(recorder.problems, QStringList());
    }

    // While nobody listens (no assistive technology runs under these tests), the view keeps and
    // tells nothing.
    QVERIFY(!QAccessible::isActive());
    // The recorder's destructor cleared the listener, so none is registered, and textChanging
    // answers false for the view.
    QVERIFY(!RichEditAccessible::listened());
    QVERIFY(!RichEditAccessible::textChanging(view, 0));
}

// Creates the application that widget tests need and runs every slot.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
