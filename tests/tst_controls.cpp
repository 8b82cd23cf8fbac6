/*
 * Drives the program's list box, edits, memo, status bar, progress bar, label, buttons, message
 * boxes, hints and tick counter through Qt Test and checks what each shows and which events it
 * raises. List box gestures are built as Gesture closures, stored in data rows, replayed on a
 * shown box, and counted with signal spies on OnClick and OnDblClick. Message tests either install
 * a handler that records each request, or show a real QMessageBox and use a zero-delay timer that
 * fires inside its modal loop to inspect and dismiss it. cleanup runs after every test and resets
 * the message handler and tick source, so one test's lambdas never reach the next.
 */
#include "platform/ticks.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/hints.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/messagebox.h"
#include "testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using testutil::listOf;

// Something the user does to a list box.
using Gesture = std::function<void(TTntListBox&)>;
// QTest::addColumn and QFETCH need a registered metatype for each column type, so Gesture and both
// message enums are declared here before any data row holds them.
Q_DECLARE_METATYPE(Gesture)
Q_DECLARE_METATYPE(application::MessageButtons)
Q_DECLARE_METATYPE(application::MessageAnswer)

namespace {

// Item number that means a point in the viewport below every row; -1 cannot be a real row, so
// itemCentre can tell it apart.
constexpr int kBelowTheItems = -1;

// Gives a point in viewport coordinates: the centre of the item's visual rect, or for
// kBelowTheItems a point 20 px in and 10 px above the viewport's bottom. That point lies below the
// items only while they end higher, as three items do in the 200 px box of listBoxUserClicks.
QPoint itemCentre(const TTntListBox& box, int item)
{
    if (item == kBelowTheItems)
        return QPoint(20, box.viewport()->height() - 10);
    return box.visualRect(box.model()->index(item, 0)).center();
}

// Arguments are captured by value so the Gesture can run long after the data function that built
// it has returned.
Gesture click(int item, Qt::KeyboardModifiers modifiers = {}, Qt::MouseButton button = Qt::LeftButton)
{
    return [=](TTntListBox& box) { QTest::mouseClick(box.viewport(), button, modifiers, itemCentre(box, item)); };
}

// The events that a double click delivers: a click, then a second press, the double click and
// the second release.
Gesture doubleClick(int item, Qt::MouseButton button = Qt::LeftButton)
{
    return [=](TTntListBox& box) {
        // One point is computed up front so all four events land on the same spot.
        const QPoint at = itemCentre(box, item);
        QTest::mouseClick(box.viewport(), button, {}, at);
        QTest::mousePress(box.viewport(), button, {}, at);
        QTest::mouseDClick(box.viewport(), button, {}, at);
        QTest::mouseRelease(box.viewport(), button, {}, at);
    };
}

// Presses on one item, moves to another and releases there; the point is looked up at each step
// from the box it is run on.
Gesture drag(int from, int to)
{
    return [=](TTntListBox& box) {
        QTest::mousePress(box.viewport(), Qt::LeftButton, {}, itemCentre(box, from));
        QTest::mouseMove(box.viewport(), itemCentre(box, to));
        QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, itemCentre(box, to));
    };
}

// Keys go to the box itself rather than its viewport, as keyboard input reaches the view.
Gesture key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    return [=](TTntListBox& box) { QTest::keyClick(&box, key, modifiers); };
}

// Each character goes as its own key click carrying the character as text and Key_unknown as the
// key, so the list's keyboard search sees the text whatever the key code.
Gesture typed(const QString& text)
{
    return [=](TTntListBox& box) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
}

} // namespace

// QTest runs each private slot as a test in declaration order; a slot ending in _data supplies the
// rows for the slot of the same name without it, and cleanup runs after each test.
class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void listBoxSelectionFromCodeRaisesNothing();
    void listBoxUserClicks_data();
    void listBoxUserClicks();
    void listBoxTopIndex();
    void listBoxHoldsAMillionItems();
    void editChangeEvent();
    void editSelection();
    void editKeepsToOneLine_data();
    void editKeepsToOneLine();
    void memoLines_data();
    void memoLines();
    void statusBarPanels();
    void statusBarShowsEveryPosition_data();
    void statusBarShowsEveryPosition();
    void progressBarPaintsEachValueWhole();
    void labelTextIsPlain();
    void speedButtonLatches();
    void cancelButtonTakesEsc();
    void focusedButtonTakesEnterAndSpace_data();
    void focusedButtonTakesEnterAndSpace();
    void messageBoxSeam();
    void messageBoxTextIsPlain_data();
    void messageBoxTextIsPlain();
    void messageBoxEscAndCloseBox_data();
    void messageBoxEscAndCloseBox();
    void guardedHandlerReportsErrors();
    void hintFollowsThePointer();
    void tickSource();
};

void TestControls::cleanup()
{
    // The handlers installed by tests capture their locals by reference; an empty function drops
    // them, and the real message boxes of later tests appear only with no handler installed.
    application::setMessageHandler({});
    application::setTickSource({});
}

// Selecting from code must never raise OnClick: setting, repeating the same index, clearing, an
// index past the end, and new items all leave the spy at zero.
void TestControls::listBoxSelectionFromCodeRaisesNothing()
{
    TTntListBox box;
    box.setItems(listOf({u"а"_qs, u"б"_qs, u"в"_qs}));
    QSignalSpy clicks(&box, &TTntListBox::OnClick);
    QCOMPARE(box.ItemIndex(), -1);
    box.setItemIndex(1);
    QCOMPARE(box.ItemIndex(), 1);
    // Setting the index that is already selected is repeated to check that it raises nothing
    // either.
    box.setItemIndex(1);
    box.setItemIndex(-1);
    QCOMPARE(box.ItemIndex(), -1);
    // With three items, 7 is out of range and leaves nothing selected rather than keeping 1.
    box.setItemIndex(7); // outside the list: nothing selected
    QCOMPARE(box.ItemIndex(), -1);
    QCOMPARE(clicks.count(), 0);
    box.setItemIndex(2);
    box.setItems(listOf({u"x"_qs}));
    QCOMPARE(box.ItemIndex(), -1); // new items, no selection
    QCOMPARE(clicks.count(), 0);
}

// Every row ends with exactly one item selected; which gestures raise OnClick is the point, e.g. a
// key move raises one even when the selection cannot move, while a right click or a click below
// the items raises none.
void TestControls::listBoxUserClicks_data()
{
    QTest::addColumn<int>("selected"); // selected from code before the gesture; -1 for none
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("doubleClicks");
    QTest::addRow("click on an item") << -1 << click(1) << 1 << 1 << 0;
    QTest::addRow("click on the selected item") << 1 << click(1) << 1 << 1 << 0;
    // Ctrl+click on the selected item leaves it selected and still counts as a click, so the box
    // never toggles to an empty selection.
    QTest::addRow("Ctrl+click on the selected item") << 1 << click(1, Qt::ControlModifier) << 1 << 1 << 0;
    QTest::addRow("Ctrl+click on another item") << 0 << click(2, Qt::ControlModifier) << 2 << 1 << 0;
    QTest::addRow("right click") << 0 << click(2, {}, Qt::RightButton) << 0 << 0 << 0;
    QTest::addRow("click below the items") << 1 << click(kBelowTheItems) << 1 << 0 << 0;
    QTest::addRow("drag from one item to another") << 0 << drag(0, 2) << 2 << 1 << 0;
    // Releasing below the items keeps the item pressed at the start and still raises one click.
    QTest::addRow("drag from an item to below the items") << 0 << drag(1, kBelowTheItems) << 1 << 1 << 0;
    // The first click of a double click raises OnClick, then the double click raises OnDblClick
    // once.
    QTest::addRow("double click") << -1 << doubleClick(1) << 1 << 1 << 1;
    QTest::addRow("double click on the selected item") << 1 << doubleClick(1) << 1 << 1 << 1;
    QTest::addRow("right double click") << 0 << doubleClick(2, Qt::RightButton) << 0 << 0 << 0;
    QTest::addRow("Down") << 0 << key(Qt::Key_Down) << 1 << 1 << 0;
    QTest::addRow("Up") << 2 << key(Qt::Key_Up) << 1 << 1 << 0;
    // The selection stays on item 2, yet the key press still raises one OnClick.
    QTest::addRow("Down on the last item") << 2 << key(Qt::Key_Down) << 2 << 1 << 0;
    QTest::addRow("Up on the first item") << 0 << key(Qt::Key_Up) << 0 << 1 << 0;
    QTest::addRow("End") << 0 << key(Qt::Key_End) << 2 << 1 << 0;
    // All three items fit in the 200 px box, so PageDown reaches the last one.
    QTest::addRow("PageDown") << 0 << key(Qt::Key_PageDown) << 2 << 1 << 0;
    // The focus rectangle stands on the first item when nothing is selected.
    QTest::addRow("Down with nothing selected") << -1 << key(Qt::Key_Down) << 1 << 1 << 0;
    // Typing the first letter of the third item, index 2, selects it.
    QTest::addRow("the first letter of an item") << 0 << typed(u"в"_qs) << 2 << 1 << 0;
    // Ctrl+Space would deselect in a multi-selection view; here item 1 stays selected and nothing
    // is raised.
    QTest::addRow("Ctrl+Space on the selected item") << 1 << key(Qt::Key_Space, Qt::ControlModifier) << 1 << 0 << 0;
    QTest::addRow("Enter") << 1 << key(Qt::Key_Return) << 1 << 0 << 0;
}

void TestControls::listBoxUserClicks()
{
    QFETCH(int, selected);
    QFETCH(Gesture, gesture);
    QFETCH(int, after);
    QFETCH(int, clicks);
    QFETCH(int, doubleClicks);
    TTntListBox box;
    box.setItems(listOf({u"а"_qs, u"б"_qs, u"в"_qs}));
    box.resize(200, 200);
    box.show();
    // Waits for activation so the gesture meets a shown, laid-out box whose visual rects are real.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // The starting selection is set before the spies exist, so only the gesture is counted.
    box.setItemIndex(selected);
    QSignalSpy clickSpy(&box, &TTntListBox::OnClick);
    QSignalSpy doubleClickSpy(&box, &TTntListBox::OnDblClick);
    gesture(box);
    QCOMPARE(box.ItemIndex(), after);
    // One item after every gesture, never none and never several.
    QCOMPARE(box.selectionModel()->selectedIndexes().size(), 1); // one item, never more or none
    QCOMPARE(clickSpy.count(), clicks);
    QCOMPARE(doubleClickSpy.count(), doubleClicks);
}

// A hundred items in a 150 px high box, so only some rows fit and the top row can move.
void TestControls::listBoxTopIndex()
{
    QStringList items;
    for (int i = 0; i < 100; ++i)
        items.append(QString::number(i));
    TTntListBox box;
    box.setItems(listOf(items));
    box.resize(120, 150);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.topIndex(), 0);
    box.setTopIndex(40);
    QCOMPARE(box.topIndex(), 40);
    box.setTopIndex(-1); // outside the list: nothing happens
    QCOMPARE(box.topIndex(), 40);
    // The scroll range ends when the last item reaches the bottom, so the top lands above 40 but
    // short of 99.
    box.setTopIndex(99); // as far as the scroll range allows
    QVERIFY(box.topIndex() > 40 && box.topIndex() < 99);
    box.setItemIndex(3); // selecting scrolls the item into view
    // Selecting item 3 brings it into view, which scrolls the top back to 3 or less.
    QVERIFY(box.topIndex() <= 3);
}

// A million items go in before show; selecting the last one must reach it and scroll so that the
// top row is within a hundred of the end.
void TestControls::listBoxHoldsAMillionItems()
{
    TTntStringList items;
    items.reserve(1000000, 8000000);
    for (int i = 0; i < 1000000; ++i)
        items.append(QString::number(i));
    TTntListBox box;
    box.resize(200, 300);
    box.setItems(items);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QCOMPARE(box.count(), 1000000);
    box.setItemIndex(999999);
    QCOMPARE(box.item(box.ItemIndex()), u"999999"_qs);
    QVERIFY(box.topIndex() > 999900);
}

// OnChange is raised inside setText and only when the text differs; "абв" then "АБВ" counts as a
// change, so the comparison is case-sensitive.
void TestControls::editChangeEvent()
{
    TTntEdit edit;
    int changes = 0;
    QString seen;
    connect(&edit, &TTntEdit::OnChange, this, [&] {
        ++changes;
        seen = edit.Text();
    });
    edit.setText(u"абв"_qs);
    QCOMPARE(changes, 1); // raised before setText returned
    QCOMPARE(seen, u"абв"_qs);
    edit.setText(u"абв"_qs);
    QCOMPARE(changes, 1);
    edit.setText(u"АБВ"_qs);
    QCOMPARE(changes, 2);
}

void TestControls::editSelection()
{
    QWidget window;
    // A second edit in the same window gives Tab somewhere to move focus from.
    auto* first = new TTntEdit(&window);
    auto* edit = new TTntEdit(&window);
    edit->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setText(u"термин"_qs);
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(edit->hasFocus());
    // Entering by Tab must leave the text unselected.
    QCOMPARE(edit->selLength(), 0); // entering by Tab selects nothing
    // In "термин", start 2 and length 3 cover characters 2 to 4, "рми".
    edit->setSelStart(2);
    edit->setSelLength(3);
    QCOMPARE(edit->selectedText(), u"рми"_qs);
    // Clearing the length keeps the start where it was.
    edit->setSelLength(0);
    QCOMPARE(edit->selStart(), 2);
    // A start equal to the text length, 6, puts the cursor after the last character.
    edit->setSelStart(edit->Text().size());
    QCOMPARE(edit->cursorPosition(), 6);
}

// Line breaks, whether CRLF, LF or U+2028, each become one space and NUL is dropped; tab and the
// bar are kept as typed.
void TestControls::editKeepsToOneLine_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("text");
    QTest::addRow("crlf") << u"Новый\r\nтермин"_qs << u"Новый термин"_qs;
    QTest::addRow("lf and line separator") << u"a\nb\u2028c"_qs << u"a b c"_qs;
    QTest::addRow("nul") << QString(u"a"_qs + QChar(u'\0') + u"b"_qs) << u"ab"_qs;
    QTest::addRow("tab and bar kept") << u"a\t|b"_qs << u"a\t|b"_qs;
}

void TestControls::editKeepsToOneLine()
{
    QFETCH(QString, pasted);
    QFETCH(QString, text);
    TTntEdit edit;
    // The edit holds "[]" with the cursor between, so the paste lands in the middle and the
    // brackets show that nothing around it changed.
    edit.insert(u"[]"_qs);
    edit.setCursorPosition(1);
    edit.insert(pasted); // as a paste does
    QCOMPARE(edit.Text(), u"["_qs + text + u"]"_qs);
}

// Lines splits at LF or U+2028 and Text joins with CRLF; e.g. "a\n\nb" gives ["a", "", "b"] and
// "a\r\n\r\nb". A final break adds no line but stays in Text, and a no-break space breaks nothing.
void TestControls::memoLines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << QString() << QStringList() << QString();
    QTest::addRow("two lines") << u"один\nдва"_qs << QStringList{u"один"_qs, u"два"_qs} << u"один\r\nдва"_qs;
    QTest::addRow("empty middle line") << u"a\n\nb"_qs << QStringList{u"a"_qs, QString(), u"b"_qs} << u"a\r\n\r\nb"_qs;
    QTest::addRow("final line break adds no line") << u"a\n"_qs << QStringList{u"a"_qs} << u"a\r\n"_qs;
    QTest::addRow("no-break space kept") << u"a\u00A0b"_qs << QStringList{u"a\u00A0b"_qs} << u"a\u00A0b"_qs;
    QTest::addRow("a line separator breaks the line")
        << u"a\u2028b"_qs << QStringList{u"a"_qs, u"b"_qs} << u"a\r\nb"_qs;
}

void TestControls::memoLines()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    TTntMemo memo;
    memo.setPlainText(typed);
    QCOMPARE(memo.Lines(), lines);
    QCOMPARE(memo.Text(), text);
}

void TestControls::statusBarPanels()
{
    TTntStatusBar bar;
    bar.setPanelWidths({186, 50});
    bar.resize(655, 19);
    QCOMPARE(bar.height(), 19);
    // In a 655 px bar with widths 186 and 50, the first panel spans 0 to 186 and the last takes
    // the remaining 469 px.
    QCOMPARE(bar.panelRect(0), QRect(0, 0, 186, 19));
    QCOMPARE(bar.panelRect(1), QRect(186, 0, 655 - 186, 19)); // the last reaches the right end
    bar.setPanelText(1, u"подсказка"_qs);
    QCOMPARE(bar.panelText(1), u"подсказка"_qs);

    // A panel grows to show its whole text, and its given width is the least it takes.
    bar.setPanelText(0, u"Термин 64487, всего 1000000"_qs);
    const int textWidth = bar.fontMetrics().horizontalAdvance(bar.panelText(0));
    // Guards the check below: if the text fitted in 186 px, the growth test would pass without
    // proving anything.
    QVERIFY2(textWidth + 7 > 186, "the text must not fit in the given width for this check");
    // The panel is its text's advance plus 7 px, with one pixel of slack for rounding.
    QVERIFY(bar.panelWidth(0) >= textWidth + 7); // the frame and the space beside the text
    QVERIFY(bar.panelWidth(0) <= textWidth + 8);
    // The last panel starts where the widened first one ends and still reaches the right end.
    QCOMPARE(bar.panelRect(1), QRect(bar.panelWidth(0), 0, 655 - bar.panelWidth(0), 19));
    // A short or empty text brings the panel back to its given 186 px.
    bar.setPanelText(0, u"Термин 1, всего 2"_qs);
    QCOMPARE(bar.panelWidth(0), 186);
    bar.setPanelText(0, QString());
    QCOMPARE(bar.panelWidth(0), 186);

    // The widths follow the font: a larger font widens the panel that holds a long text.
    bar.setPanelText(0, u"Термин 64487, всего 1000000"_qs);
    QFont larger = bar.font();
    // Doubling the point size must widen the panel again and keep the text unelided.
    larger.setPointSize(larger.pointSize() * 2);
    bar.setFont(larger);
    QVERIFY(bar.panelWidth(0) >= bar.fontMetrics().horizontalAdvance(bar.panelText(0)) + 7);
    QCOMPARE(bar.shownText(0), bar.panelText(0));

    // A text set on the last panel counts once another panel follows it.
    TTntStatusBar grown;
    // With one panel, panel 0 is the last; its text is set before a second panel exists and must
    // still size panel 0 once the second is added.
    grown.setPanelWidths({50});
    grown.setPanelText(0, u"Термин 64487, всего 1000000"_qs);
    grown.setPanelWidths({50, 50});
    QVERIFY(grown.panelWidth(0) >= grown.fontMetrics().horizontalAdvance(grown.panelText(0)) + 7);
    QCOMPARE(grown.shownText(0), grown.panelText(0));
}

void TestControls::statusBarShowsEveryPosition_data()
{
    QTest::addColumn<int>("pixelSize");
    for (const int size : {11, 12, 13, 15})
        QTest::addRow("%d px", size) << size;
}

void TestControls::statusBarShowsEveryPosition()
{
    // Whatever the digits, the position text is shown whole: measured in whole pixels rounded
    // to the nearest, some numbers came out a fraction of a pixel short and were cut.
    QFETCH(int, pixelSize);
    TTntStatusBar bar;
    QFont font = bar.font();
    font.setPixelSize(pixelSize);
    bar.setFont(font);
    bar.setPanelWidths({186, 50});
    bar.resize(655, 19);
    // Four fixed positions plus 2001 spread ones, 1, 500, 999 up to 998001, so digits of many
    // widths are measured at each pixel size.
    QList<int> positions{20, 36, 21427, 999983};
    for (int p = 0; p <= 2000; ++p)
        positions.append(p * 499 + 1);
    for (const int position : std::as_const(positions)) {
        const QString text = u"Термин %1, всего 1000001"_qs.arg(position);
        bar.setPanelText(0, text);
        // shownText equal to the text means nothing was elided.
        QCOMPARE(bar.shownText(0), text);
    }
}

void TestControls::progressBarPaintsEachValueWhole()
{
    // A neighbour's repaint that reaches one column of the bar paints that column only; the next
    // value must still be painted across the bar.
    QWidget window;
    window.resize(300, 40);
    TProgressBar bar(&window);
    // The bar spans window columns 1 to 219, so window column 219 is its last one.
    bar.setGeometry(1, 2, 219, 17);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Records the rect of each paint event the bar gets; returning false lets the bar paint as
    // usual.
    struct PaintRecorder : QObject
    {
        QList<QRect> painted;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.append(static_cast<QPaintEvent*>(event)->rect());
            return false;
        }
    } recorder;
    bar.installEventFilter(&recorder);
    for (int value = 1; value <= 3; ++value) {
        // repaint is synchronous, so the one-column paint happens here and the clear below drops
        // it, leaving only what setValue causes.
        window.repaint(QRect(219, 0, 1, 40)); // the bar's last column
        recorder.painted.clear();
        bar.setValue(value);
        // Delivers the update that setValue queued; one of its paints must cover the whole bar
        // rect.
        QCoreApplication::processEvents();
        QVERIFY2(recorder.painted.contains(bar.rect()), qPrintable(QString::number(value)));
    }
}

// The text holds a tag and an entity; the label must keep it as plain text, unchanged, and be at
// least as wide as its raw characters.
void TestControls::labelTextIsPlain()
{
    const QString text = u"tag<b>dir &amp;"_qs;
    TTntLabel label(text);
    QCOMPARE(label.textFormat(), Qt::PlainText);
    QCOMPARE(label.text(), text);
    // Shown whole: as wide as its characters, none taken for markup.
    QVERIFY(label.sizeHint().width() >= label.fontMetrics().horizontalAdvance(text));
}

void TestControls::speedButtonLatches()
{
    TSpeedButton button;
    QList<bool> seen;
    // The handler records down() as it is when clicked fires.
    connect(&button, &QToolButton::clicked, this, [&] { seen.append(button.down()); });
    button.click();
    button.click();
    // The button takes no focus, so clicking it leaves focus where it was.
    QCOMPARE(seen, (QList<bool>{true, false})); // inverted before the handler runs
    QCOMPARE(button.focusPolicy(), Qt::NoFocus);
}

void TestControls::cancelButtonTakesEsc()
{
    TForm form;
    auto* ok = new TButton(u"ОК"_qs, &form);
    auto* close = new TButton(u"Закрыть"_qs, &form);
    close->move(0, 40);
    QSignalSpy okClicks(ok, &QPushButton::clicked);
    QSignalSpy closeClicks(close, &QPushButton::clicked);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Esc goes to the form before any button is marked cancel and must leave it open.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible()); // without a cancel button Esc does nothing
    close->setCancel(true);
    // Esc sent to ok, not to close, still presses the cancel button and only it.
    QTest::keyClick(ok, Qt::Key_Escape);
    QCOMPARE(closeClicks.count(), 1);
    QCOMPARE(okClicks.count(), 0);

    // No default button: Enter in an edit presses nothing; on a focused button, that button.
    auto* edit = new TTntEdit(&form);
    edit->move(0, 80);
    edit->show();
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter in the edit presses neither button, so the total stays at the single Esc click.
    QCOMPARE(okClicks.count() + closeClicks.count(), 1);
    QTest::keyClick(ok, Qt::Key_Return);
    QCOMPARE(okClicks.count(), 1);
}

void TestControls::focusedButtonTakesEnterAndSpace_data()
{
    QTest::addColumn<int>("key");
    QTest::addRow("Enter") << int(Qt::Key_Return);
    QTest::addRow("Enter of the keypad") << int(Qt::Key_Enter);
    QTest::addRow("Space") << int(Qt::Key_Space);
}

// In a plain window, each of the three keys pressed in the edit clicks nothing, and pressed on the
// focused glyph button clicks it once.
void TestControls::focusedButtonTakesEnterAndSpace()
{
    QFETCH(int, key);
    // A plain window, as the main window is, rather than a dialog.
    QWidget window;
    window.resize(200, 100);
    auto* glyphButton = new TTntBitBtn(&window);
    auto* edit = new TTntEdit(&window);
    edit->move(0, 40);
    QSignalSpy clicks(glyphButton, &QPushButton::clicked);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(clicks.count(), 0); // the window has no default button
    glyphButton->setFocus();
    QTest::keyClick(glyphButton, Qt::Key(key));
    QCOMPARE(clicks.count(), 1);
}

void TestControls::messageBoxSeam()
{
    QList<application::MessageRequest> requests;
    // Records each request and answers No, so messageBox must return the handler's answer rather
    // than one of its own.
    application::setMessageHandler([&](const application::MessageRequest& request) {
        requests.append(request);
        return application::MessageAnswer::No;
    });
    application::setTitle(u"Кевортан"_qs);
    QCOMPARE(application::messageBox(u"Удаление термина"_qs, u"Действительно хотите удалить?"_qs,
                                     application::MessageIcon::Information, application::MessageButtons::YesNo),
             application::MessageAnswer::No);
    // showMessage sends a Plain request whose caption comes from setTitle and whose icon is None.
    application::showMessage(u"Текст"_qs);
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[0].caption, u"Удаление термина"_qs);
    QCOMPARE(requests[0].buttons, application::MessageButtons::YesNo);
    QCOMPARE(requests[1].kind, application::MessageRequest::Kind::Plain);
    QCOMPARE(requests[1].caption, u"Кевортан"_qs);
    QCOMPARE(requests[1].icon, application::MessageIcon::None);
}

void TestControls::messageBoxTextIsPlain_data()
{
    QTest::addColumn<bool>("plainDialog");
    QTest::addColumn<QString>("text");
    QTest::addRow("message box") << false << u"Не найден файл /tmp/tag<b>dir/Bilimor.dic"_qs;
    QTest::addRow("plain message dialog") << true << u"<i>a<b>b</i> &amp; &lt;"_qs;
}

void TestControls::messageBoxTextIsPlain()
{
    QFETCH(bool, plainDialog);
    QFETCH(QString, text);
    QList<QLabel*> shownBy;
    // With no handler installed, the call below runs a modal loop; this timer fires inside it,
    // collects the labels showing the text exactly in plain format, then clicks the first button
    // to end the loop.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (QLabel* label : box->findChildren<QLabel*>()) {
            if (label->text() == text && label->textFormat() == Qt::PlainText)
                shownBy.append(label);
        }
        box->buttons().first()->click();
    });
    if (plainDialog)
        application::showMessage(text);
    else
        application::messageBox(u"Ошибка"_qs, text, application::MessageIcon::Error, application::MessageButtons::Ok);
    // A QVERIFY failing inside the timer lambda only returns from the lambda, so failure is
    // checked here once the box is gone.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shownBy.size(), 1); // the text as given, whole, markup and entities included
}

void TestControls::messageBoxEscAndCloseBox_data()
{
    QTest::addColumn<application::MessageButtons>("buttons");
    QTest::addColumn<bool>("byEsc"); // Esc, else the close box of the frame
    QTest::addColumn<bool>("closes");
    QTest::addColumn<application::MessageAnswer>("answer");
    using application::MessageAnswer;
    using application::MessageButtons;
    // A box that stays is answered by its Yes button.
    QTest::addRow("Yes/No, Esc") << MessageButtons::YesNo << true << false << MessageAnswer::Yes;
    QTest::addRow("Yes/No, close box") << MessageButtons::YesNo << false << false << MessageAnswer::Yes;
    QTest::addRow("OK/Cancel, Esc") << MessageButtons::OkCancel << true << true << MessageAnswer::Cancel;
    QTest::addRow("OK/Cancel, close box") << MessageButtons::OkCancel << false << true << MessageAnswer::Cancel;
    QTest::addRow("OK, Esc") << MessageButtons::Ok << true << true << MessageAnswer::Ok;
    QTest::addRow("OK, close box") << MessageButtons::Ok << false << true << MessageAnswer::Ok;
}

void TestControls::messageBoxEscAndCloseBox()
{
    QFETCH(application::MessageButtons, buttons);
    QFETCH(bool, byEsc);
    QFETCH(bool, closes);
    QFETCH(application::MessageAnswer, answer);
    bool closed = false;
    // Runs inside the box's modal loop: sends Esc or closes the frame, records whether the box
    // hid, and if it stayed clicks Yes, or the first button, so the loop ends.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (byEsc)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->windowHandle()->close();
        closed = !box->isVisible();
        if (!closed) {
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            (yes ? yes : box->buttons().first())->click();
        }
    });
    QCOMPARE(application::messageBox(u"Удаление термина"_qs, u"Действительно хотите удалить?"_qs,
                                     application::MessageIcon::Information, buttons),
             answer);
    QCOMPARE(closed, closes);
}

void TestControls::guardedHandlerReportsErrors()
{
    QList<application::MessageRequest> requests;
    application::setMessageHandler([&](const application::MessageRequest& request) {
        requests.append(request);
        return application::MessageAnswer::Ok;
    });
    TTntStringList empty;
    bool after = false;
    // at(3) on an empty list stops the wrapped function before after is set; the call itself
    // returns normally and the problem becomes one Error request whose text names the index 3.
    auto handler = application::guarded([&] {
        empty.at(3);
        after = true;
    });
    handler();
    QVERIFY(!after);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].text, u"Индекс списка вне границ (3)"_qs);
    QCOMPARE(requests[0].icon, application::MessageIcon::Error);
}

void TestControls::hintFollowsThePointer()
{
    QWidget window;
    window.resize(300, 100);
    auto* button = new QPushButton(&window);
    button->setGeometry(10, 10, 40, 25);
    // The text before the bar becomes the tooltip and the text after it the hint shown as the
    // pointer passes.
    application::setHint(button, u"Добавление|Добавление нового термина"_qs);
    auto* plain = new QWidget(&window);
    plain->setGeometry(100, 10, 100, 50);
    auto* inner = new QWidget(button); // a child without a hint takes its parent's
    inner->setGeometry(2, 2, 10, 10);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto& tracker = application::HintTracker::instance();
    // A click of the window's own takes the pointer over from the windows of earlier tests.
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(290, 90));
    // The spy starts after the click so only changes from the moves below are counted.
    QSignalSpy changes(&tracker, &application::HintTracker::hintChanged);

    QTest::mouseMove(button, QPoint(30, 15));
    QTRY_COMPARE(tracker.hint(), u"Добавление нового термина"_qs);
    QCOMPARE(button->toolTip(), u"Добавление"_qs);
    // Moving into the child keeps the same hint and raises no change.
    QTest::mouseMove(inner, QPoint(3, 3));
    QTRY_COMPARE(tracker.hint(), u"Добавление нового термина"_qs);
    QTest::mouseMove(plain, QPoint(20, 20));
    QTRY_COMPARE(tracker.hint(), QString());
    // Two changes: the hint set on the button, then cleared over the plain widget.
    QCOMPARE(changes.count(), 2);
    // A text without a bar is its own long hint.
    QCOMPARE(application::longHint(u"без черты"_qs), u"без черты"_qs);
}

void TestControls::tickSource()
{
    // Starts 16 ticks below the wrap; moving to 5 gives 16 + 5 = 21, and unsigned subtraction
    // modulo 2^32 recovers that.
    quint32 now = 0xFFFFFFF0u;
    application::setTickSource([&] { return now; });
    QCOMPARE(application::GetTickCount(), 0xFFFFFFF0u);
    now = 5;
    QCOMPARE(application::GetTickCount() - 0xFFFFFFF0u, 21u); // the difference survives the wrap
    // Back to the real clock; after a 20 ms wait at least 15 must have passed, leaving slack for a
    // coarse timer.
    application::setTickSource({});
    const quint32 a = application::GetTickCount();
    QTest::qWait(20);
    QVERIFY(application::GetTickCount() - a >= 15);
}

// Creates the application object and runs every slot of TestControls; the moc include is needed
// because the Q_OBJECT class lives in this file.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
