/*
 * Tests the dictionary window's search. Each test types a text into TntEdit1, starts the search
 * with SpeedButton2, waits for it with waitForSearch, then checks what perevod shows, the text of
 * status panel 1, word wrap, the drawing lock and the progress bar. paragraphsOf reads the result
 * view back as typed paragraphs, checking each one's format. ProgressWatcher runs test code at
 * chosen percentages while the search is still going, to type, show an entry, throw, close or
 * reload. init loads a six-entry dictionary before each test, and cleanup closes the window after
 * it.
 */
#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/drawinglock.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "ui/BilimorU.h"

#include <QApplication>
#include <QChildEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>

using namespace testfiles;

namespace {

// One paragraph of the result view and the kind its format matched, where a kind of -1 means it
// matched no kind.
struct Paragraph
{
    QString text;
    // Term is a bold line in the palette's Highlight colour, Bullet a bulleted line, and Separator
    // a lone space between two blocks.
    enum Kind
    {
        Term,
        Bullet,
        Separator,
    } kind;
};

// The paragraphs of the view, each checked for the format of its kind.
QList<Paragraph> paragraphsOf(const TTntRichEdit& view)
{
    // Any mismatch gives kind -1, which equals no expected kind, so QCOMPARE fails and prints
    // "-1:" before the text.
    QList<Paragraph> result;
    // The first LinesCount items of this split are read, so the split must yield at least that
    // many.
    const QStringList lines = view.Text().split(u"\r\n"_qs);
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    for (int i = 0; i < view.LinesCount(); ++i) {
        const QString& text = lines.at(i);
        const bool bullet = view.numberingAt(i) == TTntRichEdit::Numbering::Bullet;
        // A bulleted line is a Bullet even when it is empty, and only an unbulleted line holding
        // exactly one space is a Separator.
        Paragraph::Kind kind = bullet ? Paragraph::Bullet : (text == u" " ? Paragraph::Separator : Paragraph::Term);
        const int start = view.LineIndex(i);
        // Every character must carry its kind's format: a Term is bold, not auto-coloured and in
        // Highlight, and any other kind is plain and auto-coloured. An empty line checks no
        // characters, so only its numbering and offset decide.
        for (int k = 0; k < text.size(); ++k) {
            const TTntRichEdit::CharFormat format = view.charFormatAt(start + k);
            const bool asTerm = kind == Paragraph::Term;
            if (format.bold != asTerm || format.autoColor == asTerm || (asTerm && format.color != highlight) ||
                format.italic || format.underline || format.strikeOut)
                kind = Paragraph::Kind(-1); // a format that belongs to no kind
        }
        // Bullets must be indented 200 twips and every other paragraph 0.
        if (view.paragraphOffsetTwips(i) != (bullet ? 200 : 0))
            kind = Paragraph::Kind(-1);
        result.append({text, kind});
    }
    return result;
}

// Needed by QCOMPARE on QList<Paragraph>.
bool operator==(const Paragraph& a, const Paragraph& b)
{
    return a.text == b.text && a.kind == b.kind;
}

// Called by QTest to print a mismatching Paragraph as "kind:text", for example "1:сот" for a
// bullet, in a qstrdup copy that QTest frees.
char* toString(const Paragraph& p)
{
    return qstrdup(qPrintable(QStringLiteral("%1:%2").arg(int(p.kind)).arg(p.text)));
}

// Watches the progress bar that the search puts on the status bar, and what runs each time the
// search lets the pending events through.
class ProgressWatcher : public QObject
{
public:
    // The filter sits on the status bar, so the watcher must exist before the search adds its bar.
    explicit ProgressWatcher(QWidget* statusBar) { statusBar->installEventFilter(this); }
    // Every value the bar took after it was polished, in order.
    QList<int> values;
    // The bar's geometry at its last value change.
    QRect geometry;
    // Called after each recorded value, inside the search's own call stack.
    std::function<void(int value)> onValue;

protected:
    // A value set before the bar is polished is never seen, and returning false lets the status
    // bar still get the event.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* bar = qobject_cast<QProgressBar*>(static_cast<QChildEvent*>(event)->child())) {
                // The bar is the receiver's context only through this watcher, so values stop
                // being recorded once the watcher is destroyed.
                connect(bar, &QProgressBar::valueChanged, this, [this, bar](int value) {
                    geometry = bar->geometry();
                    values.append(value);
                    if (onValue)
                        onValue(value);
                });
            }
        }
        return false;
    }
};

// "Термин 000|перевод 000" and on.
QStringList numberedEntries(int count)
{
    // Pads to three digits, so 7 gives "Термин 007|перевод 007".
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries.append(u"Термин %1|перевод %1"_qs.arg(i, 3, 10, QLatin1Char('0')));
    return entries;
}

} // namespace

class TestSearchWindow : public MainWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void tooShortTexts_data();
    void tooShortTexts();
    void noHit();
    void resultBlocks_data();
    void resultBlocks();
    void progress();
    void searchLeavesListAndEditAlone();
    void emptyDictionary();
    void textChangedDuringTheSearch_data();
    void textChangedDuringTheSearch();
    void entryShownDuringTheSearchStopsIt();
    void interruptedSearchRestoresTheView_data();
    void interruptedSearchRestoresTheView();
    void yoAndYeAreOneLetter_data();
    void yoAndYeAreOneLetter();

private:
    void load(const QStringList& entries);
};

void TestSearchWindow::init()
{
    // A bar separates the term from its translations, and tabs separate the translations. "Үй"
    // ends in a tab and "Пусто" has no translation.
    load({u"Закон|мыйзам\tзакон"_qs, u"Суд|сот"_qs, u"Өкмөт|өкмөт\tбийлик"_qs, u"Үй|үй-бүлө\t"_qs, u"Пусто|"_qs,
          u"Конституция|Негизги мыйзам"_qs});
}

void TestSearchWindow::load(const QStringList& entries)
{
    // Lives only until openWindow returns, so only loading is covered.
    MessageRecorder quiet; // a short dictionary is reported
    openWindow(entries);
}

void TestSearchWindow::cleanup()
{
    closeWindow();
}

void TestSearchWindow::tooShortTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addRow("empty") << QString() << u"Искомый текст пустой"_qs;
    // A single letter is refused, and the message asks for at least 2.
    QTest::addRow("one code unit") << u"з"_qs << u"Длина искомого текста должна быть не менее 2 символа."_qs;
}

// A refused text replaces the old view with the message, leaves panel 1 as it was, and never shows
// the bar, so no value is recorded.
void TestSearchWindow::tooShortTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    ui().TntStatusBar1->setPanelText(1, u"как было"_qs);
    ProgressWatcher watcher(ui().TntStatusBar1);
    ui().TntEdit1->setText(text);
    ui().perevod->setText(u"прежнее"_qs);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QCOMPARE(ui().perevod->Text(), shown);
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"как было"_qs);
    QVERIFY(watcher.values.isEmpty());
    QVERIFY(ui().perevod->WordWrap()); // as it was, so the next entry shown wraps its lines
}

void TestSearchWindow::noHit()
{
    ui().TntEdit1->setText(u"щз"_qs);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    QCOMPARE(ui().perevod->Text(), u"Поиск не дал результата."_qs);
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"Поиск завершен, найдено 0"_qs);
}

// Each hit is a Term, then one Bullet per translation, then a Separator. Matching ignores case, so
// "МЫЙЗАМ" finds Закон through "мыйзам" and Конституция through "Негизги мыйзам".
void TestSearchWindow::resultBlocks_data()
{
    using P = Paragraph;
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Paragraph>>("blocks");
    QTest::addRow("one hit, in the term and the translation")
        << u"суд"_qs << QList<Paragraph>{{u"Суд"_qs, P::Term}, {u"сот"_qs, P::Bullet}, {u" "_qs, P::Separator}};
    QTest::addRow("two hits, one only in the translation")
        << u"МЫЙЗАМ"_qs
        << QList<Paragraph>{{u"Закон"_qs, P::Term},  {u"мыйзам"_qs, P::Bullet},    {u"закон"_qs, P::Bullet},
                            {u" "_qs, P::Separator}, {u"Конституция"_qs, P::Term}, {u"Негизги мыйзам"_qs, P::Bullet},
                            {u" "_qs, P::Separator}};
    QTest::addRow("kyrgyz letters in the other case")
        << u"ӨКМ"_qs
        << QList<Paragraph>{
               {u"Өкмөт"_qs, P::Term}, {u"өкмөт"_qs, P::Bullet}, {u"бийлик"_qs, P::Bullet}, {u" "_qs, P::Separator}};
    QTest::addRow("a trailing tab gives an empty last bullet")
        << u"бүлө"_qs
        << QList<Paragraph>{
               {u"Үй"_qs, P::Term}, {u"үй-бүлө"_qs, P::Bullet}, {QString(), P::Bullet}, {u" "_qs, P::Separator}};
    QTest::addRow("an empty translation gives one empty bullet")
        << u"пуст"_qs << QList<Paragraph>{{u"Пусто"_qs, P::Term}, {QString(), P::Bullet}, {u" "_qs, P::Separator}};
}

void TestSearchWindow::resultBlocks()
{
    QFETCH(QString, text);
    QFETCH(QList<Paragraph>, blocks);
    ui().TntEdit1->setText(text);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    QCOMPARE(paragraphsOf(*ui().perevod), blocks);
    // The number of Term paragraphs is the count the status expects, for example 2 for "МЫЙЗАМ".
    const int hits = static_cast<int>(
        std::count_if(blocks.begin(), blocks.end(), [](const Paragraph& p) { return p.kind == Paragraph::Term; }));
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"Поиск завершен, найдено %1"_qs.arg(hits));
    QVERIFY(ui().perevod->WordWrap());
    QCOMPARE(drawinglock::lockedWindow(), nullptr);
    QCOMPARE(ui().perevod->verticalScrollBar()->value(), 0); // the first block at the top
    QVERIFY(ui().TntStatusBar1->findChildren<QProgressBar*>().isEmpty());
}

void TestSearchWindow::progress()
{
    // "ТЕРМИН 1" matches only Термин 100 to 199, which makes 100 hits.
    load(numberedEntries(200));
    ProgressWatcher watcher(ui().TntStatusBar1);
    QStringList runningCounts;
    // At each change of the percentage the window handles its events: an event posted at one
    // change has been handled by the next.
    int posted = 0;
    int handled = 0;
    QList<int> handledAtEachChange;
    // Receiver of the posted timers. Declared after the counters, it is destroyed first, which
    // cancels pending timers before the variables they touch go away.
    QObject context;
    watcher.onValue = [&](int) {
        runningCounts.append(ui().TntStatusBar1->panelText(1));
        // At change n, posted is n and handled counts the timers already run, so the result is 1
        // exactly when the timer posted at change n-1 has run. The first change gives 1 with
        // nothing posted, which is why it is dropped below.
        handledAtEachChange.append(handled - (posted - 1));
        ++posted;
        QTimer::singleShot(0, &context, [&] { ++handled; });
    };
    ui().TntEdit1->setText(u"ТЕРМИН 1"_qs);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(searchOf(*m_form).isRunning()); // the click has returned, the search goes on
    QVERIFY(waitForSearch(*m_form));

    QList<int> expected;
    for (int v = 1; v <= 99; ++v)
        expected.append(v);
    // The bar shows 1 to 99, and 100 is never reported before it is removed.
    QCOMPARE(watcher.values, expected); // 0 was set before the bar was shown
    handledAtEachChange.removeFirst();
    QCOMPARE(handledAtEachChange, QList<int>(98, 1));
    QCOMPARE(watcher.geometry, QRect(1, 2, 186, 17));
    QCOMPARE(runningCounts.first(), u"Выполняется поиск..."_qs);
    // 99 % is reached at entry 198, when the hits 100 to 197 have been counted, which makes 98.
    QCOMPARE(runningCounts.last(), u"Выполняется поиск... Найдено 98"_qs); // at entry 198
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"Поиск завершен, найдено 100"_qs);
}

void TestSearchWindow::searchLeavesListAndEditAlone()
{
    ui().vords->setItemIndex(2);
    const int top = ui().vords->topIndex();
    ui().TntEdit1->setText(u"ко"_qs);
    ui().TntEdit1->setCursorPosition(1);
    // Set again after the text is typed, so the search starts from index 2 whatever typing did to
    // the list.
    ui().vords->setItemIndex(2);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    QCOMPARE(ui().vords->ItemIndex(), 2);
    QCOMPARE(ui().vords->topIndex(), top);
    // All six entries remain, so the search does not filter the list.
    QCOMPARE(ui().vords->count(), 6);
    QCOMPARE(ui().TntEdit1->Text(), u"ко"_qs);
    QCOMPARE(ui().TntEdit1->cursorPosition(), 1);
}

void TestSearchWindow::emptyDictionary()
{
    // The test's window is destroyed first, so only the form over the empty folder exists.
    m_form.reset();
    QTemporaryDir empty;
    MessageRecorder quiet;
    TForm1 form(empty.path());
    controlsOf(form).TntEdit1->setText(u"ка"_qs);
    // Called directly, since this form is never shown and cannot be clicked.
    form.SpeedButton2Click(controlsOf(form).SpeedButton2);
    QVERIFY(waitForSearch(form));
    QCOMPARE(controlsOf(form).perevod->Text(), u"Поиск не дал результата."_qs);
    QCOMPARE(controlsOf(form).TntStatusBar1->panelText(1), u"Поиск завершен, найдено 0"_qs);
}

void TestSearchWindow::textChangedDuringTheSearch_data()
{
    // The text typed while the search runs: the results are those of a search for the last text,
    // or, when a search refuses it, its message, with the status bar as before the search.
    QTest::addColumn<QStringList>("typed"); // one at 10 % of each run
    QTest::addColumn<QString>("shown");     // the view's beginning
    QTest::addColumn<QString>("status");
    // "перевод 0" matches перевод 000 to 099, and the view begins with the first of them.
    QTest::addRow("another text") << QStringList{u"перевод 0"_qs} << u"Термин 000\r\n"_qs
                                  << u"Поиск завершен, найдено 100"_qs;
    QTest::addRow("a text that finds nothing")
        << QStringList{u"перевод 0"_qs, u"щз"_qs} << u"Поиск не дал результата."_qs << u"Поиск завершен, найдено 0"_qs;
    // The refused "п" ends the search, so "перевод 1" is never typed and the status keeps its old
    // text.
    QTest::addRow("one letter, then another text")
        << QStringList{u"п"_qs, u"перевод 1"_qs} << u"Длина искомого текста должна быть не менее 2 символа."_qs
        << u"до поиска"_qs;
    QTest::addRow("emptied") << QStringList{QString()} << u"Искомый текст пустой"_qs << u"до поиска"_qs;
}

void TestSearchWindow::textChangedDuringTheSearch()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, shown);
    QFETCH(QString, status);
    load(numberedEntries(200));
    ui().TntStatusBar1->setPanelText(1, u"до поиска"_qs);
    ProgressWatcher watcher(ui().TntStatusBar1);
    qsizetype next = 0;
    int restarts = 0;
    // The first 0 is set before polishing and is not seen, so each 0 here is a run that began
    // again after a typed text.
    watcher.onValue = [&](int value) {
        if (value == 0)
            ++restarts;
        if (value == 10 && next < typed.size())
            ui().TntEdit1->setText(typed.at(next++));
    };
    ui().TntEdit1->setText(u"термин"_qs);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    // On failure, prints the first 80 characters of the view.
    QVERIFY2(ui().perevod->Text().startsWith(shown), qPrintable(ui().perevod->Text().left(80)));
    QCOMPARE(ui().TntStatusBar1->panelText(1), status);
    QVERIFY(ui().perevod->WordWrap());
    QCOMPARE(drawinglock::lockedWindow(), nullptr);
    QVERIFY(ui().TntStatusBar1->findChildren<QProgressBar*>().isEmpty());
    // A search that went on began again from the first entry for each text: its bar went back to 0.
    if (status.startsWith(u"Поиск завершен"))
        QCOMPARE(restarts, typed.size());
}

void TestSearchWindow::entryShownDuringTheSearchStopsIt()
{
    load(numberedEntries(200));
    ProgressWatcher watcher(ui().TntStatusBar1);
    watcher.onValue = [&](int value) {
        // Double-clicking index 7 shows that entry in perevod, and the search reports nothing
        // after 50.
        if (value == 50) {
            ui().vords->setItemIndex(7);
            m_form->vordsDblClick(ui().vords);
        }
    };
    ui().TntEdit1->setText(u"термин"_qs);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    QVERIFY(watcher.values.last() == 50);
    QVERIFY(ui().perevod->Text().startsWith(u"Термин 007  -"_qs));
    QVERIFY(ui().perevod->WordWrap());
    QCOMPARE(drawinglock::lockedWindow(), nullptr);
}

void TestSearchWindow::interruptedSearchRestoresTheView_data()
{
    QTest::addColumn<QString>("interruption");
    QTest::addRow("an error") << u"error"_qs;
    QTest::addRow("the window closing") << u"close"_qs;
    QTest::addRow("a reload") << u"reload"_qs;
}

void TestSearchWindow::interruptedSearchRestoresTheView()
{
    // Something happens as the search shows 30 %: whatever it is, the search ends, the view draws
    // again with word wrap, the progress bar is gone, the cursor is the default one, and the
    // status bar says what it said before the search.
    QFETCH(QString, interruption);
    load(numberedEntries(200));
    ui().TntStatusBar1->setPanelText(1, u"до поиска"_qs);
    ProgressWatcher watcher(ui().TntStatusBar1);
    bool wrapDuring = true;
    QWidget* lockedDuring = nullptr;
    MessageRecorder messages;
    // Records the state in the middle of the search, then interrupts it in the chosen way: the
    // thrown error must come out of the search and be reported, closing hides the window, and the
    // reload writes 3 entries into the window's folder and recreates the form's data.
    watcher.onValue = [&](int value) {
        if (value != 30)
            return;
        wrapDuring = ui().perevod->WordWrap();
        lockedDuring = drawinglock::lockedWindow();
        if (interruption == u"error")
            throw std::runtime_error("the search failed");
        if (interruption == u"close") {
            m_form->close();
        } else {
            writeDictionary(m_dir->path(), numberedEntries(3));
            m_form->FormCreate(nullptr);
        }
    };
    ui().TntEdit1->setText(u"термин"_qs);
    m_form->SpeedButton2Click(ui().SpeedButton2);
    QVERIFY(waitForSearch(*m_form));
    QCOMPARE(messages.texts().contains(u"the search failed"_qs), interruption == u"error");
    // While the search runs, word wrap is off and drawing is locked on perevod.
    QVERIFY(!wrapDuring);
    QCOMPARE(lockedDuring, ui().perevod);

    QVERIFY(ui().perevod->WordWrap());
    QCOMPARE(drawinglock::lockedWindow(), nullptr);
    QCOMPARE(application::screenCursor(), application::TCursor::crDefault);
    QVERIFY(ui().TntStatusBar1->findChildren<QProgressBar*>().isEmpty());
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"до поиска"_qs);
    if (interruption == u"reload")
        QCOMPARE(ui().vords->count(), 3);

    // The next search runs as any does.
    watcher.onValue = {};
    // Shows the window again after the close case.
    m_form->show();
    m_form->SpeedButton2Click(ui().SpeedButton2);
    QVERIFY(waitForSearch(*m_form));
    QCOMPARE(ui().TntStatusBar1->panelText(1),
             interruption == u"reload" ? u"Поиск завершен, найдено 3"_qs : u"Поиск завершен, найдено 200"_qs);
    QVERIFY(ui().perevod->WordWrap());
}

void TestSearchWindow::yoAndYeAreOneLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // A search text with е finds a term written with ё.
    QTest::addRow("е finds ё") << u"желт"_qs << QStringList{u"Жёлтый"_qs};
    // The hits appear in the order given, so Жёлтый, which is loaded first, comes last.
    QTest::addRow("Ё finds е and ё") << u"ЁЛ"_qs << QStringList{u"Ёлка"_qs, u"Ель"_qs, u"Желе"_qs, u"Жёлтый"_qs};
    // "ТЁМ" finds Ель only through its translation "темный лес".
    QTest::addRow("in translations too") << u"ТЁМ"_qs << QStringList{u"Ель"_qs};
}

void TestSearchWindow::yoAndYeAreOneLetter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    load({u"Жёлтый|сары"_qs, u"Ёлка|карагай\tбалаты"_qs, u"Ель|карагай\tтемный лес"_qs, u"Желе|желе"_qs});
    ui().TntEdit1->setText(text);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    QStringList terms;
    // Only Term paragraphs are kept, so a term whose format matched no kind is left out of the
    // list.
    for (const Paragraph& p : paragraphsOf(*ui().perevod)) {
        if (p.kind == Paragraph::Term)
            terms.append(p.text);
    }
    QCOMPARE(terms, found);
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"Поиск завершен, найдено %1"_qs.arg(found.size()));
}

// Creates the QApplication and runs each slot between init and cleanup.
QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
