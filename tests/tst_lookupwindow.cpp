#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/drawinglock.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "ui/BilimorU.h"

#include <QApplication>
#include <QScopeGuard>
#include <QSemaphore>

using namespace testfiles;

namespace {

// The dictionary of these tests: a few real entries among 100 filler ones ("Юн000" ...).
const QStringList kEntries = {
    u"Абажур|абажур"_qs,
    u"Абзац|абзац\tбөлүм"_qs,
    u"Абзацный|абзацтык"_qs,
    u"Абонент|абонент"_qs,
    u"Ай|ай"_qs,
    u"ай|айдын аты"_qs,
    u"Бюджет|бюджет"_qs,
    u"Закон|мыйзам\tзакон"_qs,
    u"Өкмөт|өкмөт\t\tбийлик"_qs,
    u"|термини жок"_qs,
    u"Пусто|"_qs,
    u"Табуляция|\tбаш\tаяк\t"_qs,
};

struct Paragraph
{
    QString text;
    bool bulleted;
};

QList<Paragraph> paragraphs(const TTntRichEdit& view)
{
    QList<Paragraph> result;
    const QStringList lines = view.Text().split(u"\r\n"_qs);
    for (int i = 0; i < view.LinesCount(); ++i)
        result.append({lines.value(i), view.numberingAt(i) == TTntRichEdit::Numbering::Bullet});
    return result;
}

} // namespace

class TestLookupWindow : public MainWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void entryLayout_data();
    void entryLayout();
    void clickCopiesTermWithoutLookup();
    void arrowKeysShowEachEntry();
    void listKeysInTheEdit_data();
    void listKeysInTheEdit();
    void clickOnTheSelectedTerm_data();
    void clickOnTheSelectedTerm();
    void typing_data();
    void typing();
    void oneLetterKeepsTheSelection();
    void deletingTheTextChangesNothing();
    void textSetFromCodeSelectsAndShows();
    void typedLetterByLetter();
    void withTheIndexesOfALongList();
    void reloadDuringAnIndexBuild();
    void meantTermAndItsHint();
    void suggestionsAfterAPause();
    void sectionsAndYo_data();
    void sectionsAndYo();

private:
    void type(const QString& text);
    int indexOf(const QString& term) const;
};

void TestLookupWindow::init()
{
    openWindow(kEntries + fillerEntries(100));
}

void TestLookupWindow::cleanup()
{
    closeWindow();
}

void TestLookupWindow::type(const QString& text)
{
    ui().TntEdit1->setFocus();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, ui().TntEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

int TestLookupWindow::indexOf(const QString& term) const
{
    return static_cast<int>(ui().vords->items().toStringList().indexOf(term));
}

void TestLookupWindow::entryLayout_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QList<Paragraph>>("layout");
    QTest::addRow("two lines") << u"Абзац"_qs
                               << QList<Paragraph>{{u"Абзац  -"_qs, false}, {u"абзац"_qs, true}, {u"бөлүм"_qs, true}};
    QTest::addRow("two tabs in a row") << u"Өкмөт"_qs
                                       << QList<Paragraph>{{u"Өкмөт  -"_qs, false},
                                                           {u"өкмөт"_qs, true},
                                                           {QString(), true},
                                                           {u"бийлик"_qs, true}};
    QTest::addRow("leading and trailing tab")
        << u"Табуляция"_qs
        << QList<Paragraph>{
               {u"Табуляция  -"_qs, false}, {QString(), true}, {u"баш"_qs, true}, {u"аяк"_qs, true}, {QString(), true}};
    QTest::addRow("empty translation") << u"Пусто"_qs << QList<Paragraph>{{u"Пусто  -"_qs, false}, {QString(), true}};
    QTest::addRow("empty term") << QString() << QList<Paragraph>{{u"  -"_qs, false}, {u"термини жок"_qs, true}};
}

void TestLookupWindow::entryLayout()
{
    QFETCH(QString, term);
    QFETCH(QList<Paragraph>, layout);
    const int i = indexOf(term);
    QVERIFY(i >= 0);
    ui().vords->setItemIndex(i);
    m_form->vordsDblClick(ui().vords);

    const TTntRichEdit& view = *ui().perevod;
    const QList<Paragraph> shown = paragraphs(view);
    QCOMPARE(shown.size(), layout.size());
    for (qsizetype p = 0; p < layout.size(); ++p) {
        QCOMPARE(shown[p].text, layout[p].text);
        QCOMPARE(shown[p].bulleted, layout[p].bulleted);
        if (layout[p].bulleted)
            QVERIFY(view.paragraphOffsetTwips(static_cast<int>(p)) >= 200);
    }
    QVERIFY(view.Text().endsWith(u"\r\n")); // the last paragraph is empty

    // Bold and the highlight colour on the term alone; the rest in the window-text colour.
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const QString text = view.Text();
    for (int pos = 0; pos < text.size(); ++pos) {
        if (text[pos] == u'\r' || text[pos] == u'\n')
            continue;
        const TTntRichEdit::CharFormat format = view.charFormatAt(pos);
        const bool inTerm = pos < term.size();
        QCOMPARE(format.bold, inTerm);
        QCOMPARE(format.autoColor, !inTerm);
        if (inTerm)
            QCOMPARE(format.color, highlight);
        QVERIFY(!format.italic && !format.underline && !format.strikeOut);
    }
    QCOMPARE(view.selStart(), 0);
    QCOMPARE(view.selLength(), 0);
    QCOMPARE(drawinglock::lockedWindow(), nullptr);
    QCOMPARE(ui().TntStatusBar1->panelText(0), u"Термин %1, всего %2"_qs.arg(i + 1).arg(ui().vords->count()));

    m_form->vordsDblClick(ui().vords); // twice in a row gives the same view
    QCOMPARE(view.Text(), text);
}

void TestLookupWindow::clickCopiesTermWithoutLookup()
{
    // "ай" follows "Ай": a lookup of the copied text would select "Ай", the first of them.
    const int second = indexOf(u"ай"_qs);
    QCOMPARE(indexOf(u"Ай"_qs), second - 1);
    TTntListBox& list = *ui().vords;
    list.scrollTo(list.model()->index(second, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(list.model()->index(second, 0)).center());
    QCOMPARE(list.ItemIndex(), second);
    QCOMPARE(ui().TntEdit1->Text(), u"ай"_qs);
    QCOMPARE(ui().TntEdit1->cursorPosition(), 2);
    QVERIFY(!ui().TntEdit1->hasSelectedText());
    QVERIFY(ui().perevod->Text().startsWith(u"ай  -\r\nайдын аты"_qs));
    QCOMPARE(ui().TntStatusBar1->panelText(0), u"Термин %1, всего 112"_qs.arg(second + 1));
}

void TestLookupWindow::arrowKeysShowEachEntry()
{
    TTntListBox& list = *ui().vords;
    list.setFocus();
    list.setItemIndex(0);
    for (int i = 1; i <= 3; ++i) {
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(list.ItemIndex(), i);
        QCOMPARE(ui().TntEdit1->Text(), list.item(i));
        QVERIFY(ui().perevod->Text().startsWith(list.item(i) + u"  -"));
    }
}

void TestLookupWindow::listKeysInTheEdit_data()
{
    // Typed text, then keys pressed in the edit: the item they select, counted from the list's top
    // row after typing when nothing was selected, else from the selection.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("fromTop"); // -1: nothing moves
    QTest::addRow("down from no selection takes the top row") << u"аб"_qs << QList<int>{Qt::Key_Down} << 0;
    QTest::addRow("enter from no selection takes the top row") << u"аб"_qs << QList<int>{Qt::Key_Return} << 0;
    QTest::addRow("down, down, up") << u"аб"_qs << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
                                    << 1;
    QTest::addRow("page down") << u"аб"_qs << QList<int>{Qt::Key_Down, Qt::Key_PageDown} << -2;
    QTest::addRow("enter with a selection moves nothing")
        << u"аб"_qs << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << 1;
}

void TestLookupWindow::listKeysInTheEdit()
{
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(int, fromTop);
    TTntListBox& list = *ui().vords;
    type(typed);
    QCOMPARE(list.ItemIndex(), -1);
    const int top = list.topIndex();
    for (const int key : std::as_const(keys))
        QTest::keyClick(ui().TntEdit1, Qt::Key(key));
    int expected = top + fromTop;
    if (fromTop == -2) {
        // A page on from the top row: as many items as the list shows, less one.
        expected = top + std::max(list.viewport()->height() / list.sizeHintForRow(0) - 1, 1);
    }
    QCOMPARE(list.ItemIndex(), expected);
    QCOMPARE(ui().TntEdit1->Text(), list.item(expected)); // as when the item is picked
    QVERIFY(ui().perevod->Text().startsWith(list.item(expected) + u"  -"));
    QCOMPARE(QApplication::focusWidget(), ui().TntEdit1);
}

void TestLookupWindow::clickOnTheSelectedTerm_data()
{
    QTest::addColumn<bool>("search");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addRow("after typing it in another case") << false << Qt::KeyboardModifiers();
    QTest::addRow("after a search") << true << Qt::KeyboardModifiers();
    QTest::addRow("with Ctrl, after a search") << true << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestLookupWindow::clickOnTheSelectedTerm()
{
    QFETCH(bool, search);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    TTntListBox& list = *ui().vords;
    const int selected = indexOf(u"Закон"_qs);
    type(u"закон"_qs);
    QCOMPARE(list.ItemIndex(), selected);
    if (search) {
        QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
        QVERIFY(!ui().perevod->Text().startsWith(u"Закон  -"_qs)); // the view holds the results
    }
    ui().TntStatusBar1->setPanelText(0, QString());

    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers,
                      list.visualRect(list.model()->index(selected, 0)).center());

    // The term stays selected and is shown as any other picked term.
    QCOMPARE(list.ItemIndex(), selected);
    QCOMPARE(ui().TntEdit1->Text(), u"Закон"_qs);
    QVERIFY(ui().perevod->Text().startsWith(u"Закон  -\r\nмыйзам"_qs));
    QCOMPARE(ui().TntStatusBar1->panelText(0), u"Термин %1, всего 112"_qs.arg(selected + 1));
}

void TestLookupWindow::typing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected"); // empty: nothing selected
    QTest::addColumn<QString>("top");      // the term in the top row
    QTest::addRow("a term in other case") << u"закон"_qs << u"Закон"_qs << u"ай"_qs;
    QTest::addRow("a kyrgyz term") << u"ӨКМӨТ"_qs << u"Өкмөт"_qs << u"Бюджет"_qs;
    QTest::addRow("two terms differing in case") << u"АЙ"_qs << u"Ай"_qs << u"Абзацный"_qs;
    QTest::addRow("the beginning of two terms") << u"абз"_qs << QString() << u"Абзац"_qs;
    QTest::addRow("letters no term shares") << u"абзацнк"_qs << QString() << u"Абзацный"_qs;
    QTest::addRow("a letter that begins no term") << u"жол"_qs << QString() << QString();
    QTest::addRow("no section after its letter's") << u"бя"_qs << QString() << u"Бюджет"_qs;
}

void TestLookupWindow::typing()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, top);
    ui().vords->setItemIndex(indexOf(u"Абонент"_qs));
    m_form->vordsDblClick(ui().TntEdit1);
    const QString panelBefore = ui().TntStatusBar1->panelText(0);

    ui().TntEdit1->setText(typed);

    TTntListBox& list = *ui().vords;
    QCOMPARE(ui().TntEdit1->Text(), typed); // the lookup leaves the edit as typed
    if (selected.isEmpty()) {
        QCOMPARE(list.ItemIndex(), -1);
        QCOMPARE(ui().perevod->Text(), QString());
        QCOMPARE(ui().TntStatusBar1->panelText(0), panelBefore);
    } else {
        QCOMPARE(list.ItemIndex(), indexOf(selected));
        QVERIFY(ui().perevod->Text().startsWith(selected + u"  -"));
        QCOMPARE(ui().TntStatusBar1->panelText(0), u"Термин %1, всего 112"_qs.arg(indexOf(selected) + 1));
    }
    if (!top.isEmpty())
        QCOMPARE(list.item(list.topIndex()), top);
}

void TestLookupWindow::oneLetterKeepsTheSelection()
{
    TTntListBox& list = *ui().vords;
    list.setItemIndex(indexOf(u"Закон"_qs));
    ui().perevod->Clear();
    ui().TntEdit1->setText(u"б"_qs);
    QCOMPARE(list.item(list.topIndex()), u"Бюджет"_qs);
    QCOMPARE(list.ItemIndex(), indexOf(u"Закон"_qs)); // still selected, and shown again
    QVERIFY(ui().perevod->Text().startsWith(u"Закон  -"_qs));
}

void TestLookupWindow::deletingTheTextChangesNothing()
{
    type(u"абзац"_qs);
    TTntListBox& list = *ui().vords;
    QCOMPARE(list.ItemIndex(), indexOf(u"Абзац"_qs));
    const QString view = ui().perevod->Text();
    ui().TntEdit1->selectAll();
    QTest::keyClick(ui().TntEdit1, Qt::Key_Delete);
    QCOMPARE(ui().TntEdit1->Text(), QString());
    QCOMPARE(list.ItemIndex(), indexOf(u"Абзац"_qs));
    QCOMPARE(ui().perevod->Text(), view);
}

void TestLookupWindow::textSetFromCodeSelectsAndShows()
{
    ui().TntEdit1->setText(u"Бюджет"_qs);
    QCOMPARE(ui().vords->ItemIndex(), indexOf(u"Бюджет"_qs));
    QVERIFY(ui().perevod->Text().startsWith(u"Бюджет  -\r\nбюджет"_qs));
    ui().vords->setItemIndex(-1);
    ui().TntEdit1->setText(u"Бюджет"_qs); // the same text: no lookup
    QCOMPARE(ui().vords->ItemIndex(), -1);
}

void TestLookupWindow::typedLetterByLetter()
{
    TTntListBox& list = *ui().vords;
    type(u"аб"_qs);
    QCOMPARE(list.item(list.topIndex()), u"Абажур"_qs);
    type(u"з"_qs);
    QCOMPARE(list.item(list.topIndex()), u"Абзац"_qs);
    QCOMPARE(list.ItemIndex(), -1);
    type(u"ац"_qs);
    QCOMPARE(list.ItemIndex(), indexOf(u"Абзац"_qs));
    QCOMPARE(ui().TntEdit1->Text(), u"абзац"_qs);
    QVERIFY(ui().perevod->Text().startsWith(u"Абзац  -"_qs));
}

void TestLookupWindow::withTheIndexesOfALongList()
{
    // A list long enough for the indexes of the whole-term search and the narrowing, which are
    // built on other threads: once they are ready, the lookup goes where it went without them.
    openWindow(kEntries + fillerEntries(5000) + QStringList{u"Язык|тил"_qs}, true);
    if (QTest::currentTestFailed())
        return;
    m_form->waitForLookupIndexes();
    TTntListBox& list = *ui().vords;
    ui().TntEdit1->setText(u"ЗАКОН"_qs);
    QCOMPARE(list.item(list.ItemIndex()), u"Закон"_qs);
    ui().TntEdit1->setText(u"абзацн"_qs);
    QCOMPARE(list.ItemIndex(), -1);
    QCOMPARE(list.item(list.topIndex()), u"Абзацный"_qs);
    ui().TntEdit1->setText(u"юн04"_qs);
    QCOMPARE(list.item(list.topIndex()), u"Юн040"_qs);
    ui().TntEdit1->setText(u"юн4999"_qs);
    QCOMPARE(list.item(list.ItemIndex()), u"Юн4999"_qs);
}

void TestLookupWindow::reloadDuringAnIndexBuild()
{
    // The first build of the window's indexes is held until the test lets it go, or until a
    // minute has passed: a reload that waited for that build would return only after it ended.
    // The abandoned build may still be running when the test ends, so what it touches is shared
    // with it rather than kept on the test's stack.
    struct Hold
    {
        QSemaphore entered;
        QSemaphore letGo;
        std::atomic<int> builds = 0;
        std::atomic<bool> firstBuildOver = false;
    };
    const auto hold = std::make_shared<Hold>();
    QSemaphore& entered = hold->entered;
    QSemaphore& letGo = hold->letGo;
    std::atomic<int>& builds = hold->builds;
    std::atomic<bool>& firstBuildOver = hold->firstBuildOver;
    lookup::IndexedDictionary::setBuildHook([hold] {
        if (hold->builds++ != 0)
            return;
        hold->entered.release();
        hold->letGo.tryAcquire(1, 60000);
        hold->firstBuildOver = true;
    });
    const auto cleanup = qScopeGuard([&] {
        letGo.release();
        lookup::IndexedDictionary::setBuildHook({});
    });
    openWindow(kEntries + fillerEntries(100));
    QVERIFY(entered.tryAcquire(1, 60000));

    // The reload after a term was added: the window thread goes on while the first build is held.
    writeUserTerms(m_dir->path(), {u"Абракадабра|сыйкыр"_qs});
    m_form->FormCreate(nullptr);
    QVERIFY(!firstBuildOver);
    QCOMPARE(ui().vords->count(), kEntries.size() + 101);
    ui().TntEdit1->setText(u"абракадабра"_qs); // looked up through the list meanwhile
    QCOMPARE(ui().vords->ItemIndex(), indexOf(u"Абракадабра"_qs));

    // Once let go, the abandoned build's indexes are dropped; those of the reloaded list come.
    letGo.release();
    m_form->waitForLookupIndexes();
    const std::shared_ptr<const lookup::Indexes> indexes = m_form->dictionary().readyIndexes();
    QVERIFY(indexes);
    QCOMPARE(indexes->search.count(), m_form->dictionary().dictionary().count());
    QCOMPARE(builds.load(), 2);
    ui().TntEdit1->setText(u"АБРАКАДАБРА"_qs);
    QCOMPARE(ui().vords->ItemIndex(), indexOf(u"Абракадабра"_qs));
}

void TestLookupWindow::meantTermAndItsHint()
{
    // An inflected form selects its term and shows its entry, the hint panel telling how; a text
    // that means nothing takes the hint away.
    m_form->waitForLookupIndexes();
    m_form->dictionary().waitForWordForms();
    type(u"законами"_qs);
    QCOMPARE(ui().vords->ItemIndex(), indexOf(u"Закон"_qs));
    QVERIFY(ui().perevod->Text().startsWith(u"Закон  -"_qs));
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"законами → Закон"_qs);
    QCOMPARE(ui().TntEdit1->Text(), u"законами"_qs); // as typed
    type(u"щ"_qs);
    QCOMPARE(ui().vords->ItemIndex(), -1);
    QCOMPARE(ui().TntStatusBar1->panelText(1), QString());
    // The Latin layout.
    ui().TntEdit1->clear();
    type(u",.l;tn"_qs);
    QCOMPARE(ui().vords->ItemIndex(), indexOf(u"Бюджет"_qs));
    QCOMPARE(ui().TntStatusBar1->panelText(1), u",.l;tn → бюджет"_qs);
}

void TestLookupWindow::suggestionsAfterAPause()
{
    // A mistyped text selects nothing; after a pause in typing the view offers the terms near it,
    // and a click on one selects it.
    m_form->waitForLookupIndexes();
    m_form->dictionary().waitForWordForms();
    type(u"абанент"_qs);
    QCOMPARE(ui().vords->ItemIndex(), -1);
    QVERIFY(ui().perevod->Text().isEmpty()); // nothing yet: the user may still be typing
    QTRY_COMPARE(paragraphs(*ui().perevod).value(0).text, u"Возможно, вы искали:"_qs);
    const QList<Paragraph> offered = paragraphs(*ui().perevod);
    QCOMPARE(offered.value(1).text, u"Абонент"_qs);
    QVERIFY(offered.value(1).bulleted);
    const QPoint onTheTerm = ui().perevod->posFromChar(ui().perevod->LineIndex(1) + 2);
    QTest::mouseClick(ui().perevod->viewport(), Qt::LeftButton, {}, onTheTerm + QPoint(0, 3));
    QCOMPARE(ui().vords->ItemIndex(), indexOf(u"Абонент"_qs));
    QVERIFY(ui().perevod->Text().startsWith(u"Абонент  -"_qs));
    QCOMPARE(ui().TntEdit1->Text(), u"Абонент"_qs);

    // Enter on an offered term selects it too.
    ui().TntEdit1->clear();
    type(u"закан"_qs);
    QTRY_COMPARE(paragraphs(*ui().perevod).value(1).text, u"Закон"_qs);
    ui().perevod->setFocus();
    ui().perevod->setSelStart(ui().perevod->LineIndex(1));
    QTest::keyClick(ui().perevod, Qt::Key_Return);
    QCOMPARE(ui().vords->ItemIndex(), indexOf(u"Закон"_qs));
}

void TestLookupWindow::sectionsAndYo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected"); // empty: nothing selected
    QTest::addColumn<QString>("top");      // the term in the top row
    // The collation interleaves the terms of Е and Ё, so each letter has several runs; no term
    // begins with Ъ, the letter after Щ.
    QTest::addRow("Е's section from its first run") << u"Евр"_qs << QString() << u"Евро"_qs;
    QTest::addRow("Ё's section from its first run") << u"Ёл"_qs << QString() << u"Ёлка"_qs;
    QTest::addRow("Щ's section to its last term") << u"Щу"_qs << QString() << u"Щука"_qs;
    QTest::addRow("е typed for ё") << u"елка"_qs << u"Ёлка"_qs << u"Еда"_qs;
    QTest::addRow("ё typed for е") << u"ёль"_qs << u"Ель"_qs << u"Ёж"_qs;
    QTest::addRow("все selects все") << u"все"_qs << u"все"_qs << u"все"_qs;
    QTest::addRow("всё selects всё") << u"всё"_qs << u"всё"_qs << u"все"_qs;
    QTest::addRow("е narrows to ё further in") << u"желт"_qs << QString() << u"Жёлтый"_qs;
    QTest::addRow("one letter ё: the first of Е and Ё") << u"ё"_qs << QString() << u"Евро"_qs;
}

void TestLookupWindow::sectionsAndYo()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, top);
    openWindow(QStringList{u"все|баары"_qs, u"всё|баары"_qs, u"Евро|евро"_qs, u"Европейский союз|Европа Биримдиги"_qs,
                           u"Еда|тамак"_qs, u"Ёж|кирпи"_qs, u"Ёлка|карагай\tбалаты"_qs, u"Ель|карагай"_qs,
                           u"Ёмкость|сыйымдуулук"_qs, u"Естественные науки|табигый илимдер"_qs, u"Жёлтый|сары"_qs,
                           u"Щека|жаак"_qs, u"Щука|чортон"_qs} +
                   fillerEntries(100),
               true);
    if (QTest::currentTestFailed())
        return;
    m_form->waitForLookupIndexes();

    type(typed);
    TTntListBox& list = *ui().vords;
    QCOMPARE(ui().TntEdit1->Text(), typed);
    QCOMPARE(list.item(list.topIndex()), top);
    if (selected.isEmpty()) {
        QCOMPARE(list.ItemIndex(), -1);
        QCOMPARE(ui().perevod->Text(), QString());
    } else {
        QCOMPARE(list.ItemIndex(), indexOf(selected));
        QVERIFY(ui().perevod->Text().startsWith(selected + u"  -"));
    }
}

QTEST_MAIN(TestLookupWindow)
#include "tst_lookupwindow.moc"
