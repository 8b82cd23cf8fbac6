// The translator's desk in the main window: the glossary of a text, following the clipboard, the
// history of the entries reached, the marks of a search's hits, copying an entry, the scale of
// the list and the view, and the offer to add a missing term; what is kept between runs.

#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "ui/BilimorU.h"
#include "ui/glossdialog.h"
#include "ui/history.h"
#include "ui/searchview.h"
#include "ui/term_add.h"
#include "ui/viewersettings.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QWheelEvent>

using namespace testfiles;

namespace {

const QStringList kEntries = {
    u"Закон|мыйзам"_qs,
    u"Кодекс|кодекс"_qs,
    u"Уголовный кодекс|кылмыш-жаза кодекси"_qs,
    u"Конституция|Негизги мыйзам"_qs,
    u"Право|укук\t(юр.) ыйгарым укук"_qs,
    u"Правительство|өкмөт"_qs,
};

} // namespace

class TestDeskWindow : public MainWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QApplication::clipboard()->clear(); }
    void cleanup() { closeWindow(); }
    void historyBackForwardAndKept();
    void historyOfTheKyrgyzList();
    void historyUnit();
    void glossaryDialog();
    void followingTheClipboard_data();
    void followingTheClipboard();
    void searchHitsMarked();
    void copyWithAndWithoutSelection();
    void zoomKeptBetweenRuns();
    void spoiltSettings();
    void windowPlaceKept();
    void offerToAddAMissingTerm();

private:
    void open(bool keepFolder = false)
    {
        openWindow(kEntries + fillerEntries(100), keepFolder);
        m_form->waitForLookupIndexes();
        m_form->dictionary().waitForWordForms();
    }
    void type(const QString& text)
    {
        ui().TntEdit1->setFocus();
        ui().TntEdit1->setText(text);
    }
    void click(const QString& term)
    {
        const int row = ui().vords->items().toStringList().indexOf(term);
        QVERIFY(row >= 0);
        ui().vords->setItemIndex(row);
        ui().vords->scrollTo(ui().vords->model()->index(row, 0));
        const QRect place = ui().vords->visualRect(ui().vords->model()->index(row, 0));
        QTest::mouseClick(ui().vords->viewport(), Qt::LeftButton, {}, place.center());
    }
    QString selected() const
    {
        const int i = ui().vords->ItemIndex();
        return i < 0 ? QString() : ui().vords->item(i);
    }
    void key(int key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(m_form.get(), Qt::Key(key), modifiers); }
    QString settingsPath() const { return m_dir->filePath(u"Bilimor.ini"_qs); }
};

void TestDeskWindow::historyBackForwardAndKept()
{
    open();
    click(u"Закон"_qs);
    QCOMPARE(selected(), u"Закон"_qs);
    click(u"Кодекс"_qs);
    // A typed entry joins once it has stayed a moment; the terms passed while typing do not.
    type(u"Право"_qs);
    type(u"Правительство"_qs);
    QCOMPARE(selected(), u"Правительство"_qs);

    key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(selected(), u"Кодекс"_qs);
    QCOMPARE(ui().TntEdit1->Text(), u"Кодекс"_qs);
    QVERIFY(ui().perevod->Text().startsWith(u"Кодекс  -"_qs));
    key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(selected(), u"Закон"_qs);
    key(Qt::Key_Left, Qt::AltModifier); // the start: nothing moves
    QCOMPARE(selected(), u"Закон"_qs);
    key(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(selected(), u"Кодекс"_qs);
    key(Qt::Key_Right, Qt::AltModifier);
    QCOMPARE(selected(), u"Правительство"_qs);

    // Going back and then elsewhere drops what lay ahead.
    key(Qt::Key_Left, Qt::AltModifier);
    click(u"Конституция"_qs);
    QCOMPARE(m_form->history().saved(), (QStringList{u"ru:Закон"_qs, u"ru:Кодекс"_qs, u"ru:Конституция"_qs}));
    QVERIFY(!m_form->history().canGoForward());

    // The edit's menu lists the recent entries, newest first, and goes to one.
    {
        const std::unique_ptr<QMenu> menu(m_form->createEditMenu(m_form.get()));
        QMenu* recent = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->menu() && action->text() == u"Недавние термины")
                recent = action->menu();
        }
        QVERIFY(recent);
        QStringList listed;
        for (QAction* action : recent->actions())
            listed.append(action->text());
        QCOMPARE(listed, (QStringList{u"Конституция"_qs, u"Кодекс"_qs, u"Закон"_qs}));
        recent->actions().at(2)->trigger();
        QCOMPARE(selected(), u"Закон"_qs);
    }

    // Kept between runs, in the settings beside the terms and never in the user terms file.
    open(true);
    QCOMPARE(m_form->history().saved().last(), u"ru:Закон"_qs);
    key(Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(selected(), u"Конституция"_qs);
    QVERIFY(!QFile::exists(m_dir->filePath(u"Термины пользователя.txt"_qs)));
}

void TestDeskWindow::historyOfTheKyrgyzList()
{
    open();
    click(u"Закон"_qs);
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::ControlModifier);
    QTRY_VERIFY(ui().vords->count() > 0 && m_form->KyrgyzList());
    click(u"өкмөт"_qs);
    // Back to a Russian entry switches the list back, and forward again to the Kyrgyz one.
    key(Qt::Key_Left, Qt::AltModifier);
    QVERIFY(!m_form->KyrgyzList());
    QCOMPARE(selected(), u"Закон"_qs);
    key(Qt::Key_Right, Qt::AltModifier);
    QVERIFY(m_form->KyrgyzList());
    QCOMPARE(selected(), u"өкмөт"_qs);
}

void TestDeskWindow::historyUnit()
{
    History history;
    for (int i = 0; i < History::kMost + 20; ++i)
        history.visit({false, QString::number(i)});
    history.visit({false, QString::number(History::kMost + 19)}); // the current one again
    QCOMPARE(history.saved().size(), History::kMost);
    QCOMPARE(history.saved().first(), u"ru:20"_qs);
    QCOMPARE(history.back()->term, QString::number(History::kMost + 18));

    // What a hand left in the settings: lines of neither list are passed over.
    History restored;
    restored.restore({u"ru:Закон"_qs, u"xx:что"_qs, u"ru:"_qs, u"ky:мыйзам"_qs, u"Кодекс"_qs});
    QCOMPARE(restored.saved(), (QStringList{u"ru:Закон"_qs, u"ky:мыйзам"_qs}));
    QVERIFY(!restored.canGoForward());
    QCOMPARE(restored.back(), (History::Entry{false, u"Закон"_qs}));
}

void TestDeskWindow::glossaryDialog()
{
    open();
    QTest::keyClick(ui().TntEdit1, Qt::Key_T, Qt::ControlModifier);
    QPointer<GlossDialog> dialog = m_form->findChild<GlossDialog*>();
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), u"Термины текста"_qs);

    // Inflected, and the longest term where terms overlap.
    dialog->setText(u"Согласно законам и Уголовному кодексу, право граждан.\nЗакон есть закон."_qs);
    QTableWidget& table = *dialog->terms();
    QStringList terms;
    for (int row = 0; row < table.rowCount(); ++row)
        terms.append(table.item(row, 0)->text());
    QCOMPARE(terms, (QStringList{u"Закон"_qs, u"Право"_qs, u"Уголовный кодекс"_qs}));
    QCOMPARE(table.item(1, 1)->text(), u"укук; (юр.) ыйгарым укук"_qs);
    QCOMPARE(dialog->summary()->text(), u"Терминов в тексте: 3"_qs);

    // The table as a word processor pastes it.
    QCOMPARE(dialog->tableText(), u"Термин\tКотормо\nЗакон\tмыйзам\nПраво\tукук; (юр.) ыйгарым укук\n"
                                  u"Уголовный кодекс\tкылмыш-жаза кодекси\n"_qs);
    dialog->copyTable();
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), dialog->tableText());
    QVERIFY(copied->html().contains(u"<td>Уголовный кодекс</td>"_qs));

    // A click on a term selects it in the main list, also from the Kyrgyz list.
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::ControlModifier);
    QTRY_VERIFY(m_form->KyrgyzList() && ui().vords->count() > 0);
    const QRect place = table.visualItemRect(table.item(2, 0));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, place.center());
    QVERIFY(!m_form->KyrgyzList());
    QCOMPARE(selected(), u"Уголовный кодекс"_qs);

    // No terms, and no text.
    dialog->setText(u"Ничего такого здесь."_qs);
    QCOMPARE(table.rowCount(), 0);
    QCOMPARE(dialog->summary()->text(), u"В тексте нет терминов словаря."_qs);

    // Typing waits for a pause, then lists.
    dialog->text()->setPlainText(u"правительства"_qs);
    QCOMPARE(table.rowCount(), 0);
    QTRY_COMPARE(table.rowCount(), 1);
    QCOMPARE(table.item(0, 0)->text(), u"Правительство"_qs);
}

void TestDeskWindow::followingTheClipboard_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("edit");  // what the edit holds afterwards
    QTest::addColumn<bool>("glossary"); // whether the glossary opens with the text
    QTest::addRow("a word") << u"законам"_qs << u"законам"_qs << false;
    QTest::addRow("spaces and a line break") << u"  Уголовного\n кодекса, "_qs << u"Уголовного кодекса,"_qs << false;
    QTest::addRow("no Cyrillic") << u"Hello world"_qs << u"Право"_qs << false;
    QTest::addRow("seven words") << u"Закон один два три четыре пять шесть"_qs << u"Право"_qs << true;
}

void TestDeskWindow::followingTheClipboard()
{
    QFETCH(QString, copied);
    QFETCH(QString, edit);
    QFETCH(bool, glossary);
    open();
    type(u"Право"_qs);
    // Off unless turned on.
    QVERIFY(!m_form->followsClipboard());
    QApplication::clipboard()->setText(u"Закон"_qs);
    QCOMPARE(ui().TntEdit1->Text(), u"Право"_qs);

    QTest::keyClick(m_form.get(), Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(m_form->followsClipboard());
    QApplication::clipboard()->setText(copied);
    QCOMPARE(ui().TntEdit1->Text(), edit);
    GlossDialog* dialog = m_form->findChild<GlossDialog*>();
    QCOMPARE(dialog != nullptr && dialog->isVisible(), glossary);
    if (glossary)
        QCOMPARE(dialog->text()->toPlainText(), copied);
    if (edit == u"законам")
        QCOMPARE(selected(), u"Закон"_qs);

    // What the program copies itself is passed over.
    type(u"Закон"_qs);
    ui().perevod->setFocus();
    QTest::keyClick(ui().perevod, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ui().TntEdit1->Text(), u"Закон"_qs);

    // Kept between runs.
    open(true);
    QVERIFY(m_form->followsClipboard());
}

void TestDeskWindow::searchHitsMarked()
{
    open();
    type(u"кодекс"_qs);
    QTest::mouseClick(ui().SpeedButton2, Qt::LeftButton);
    QVERIFY(waitForSearch(*m_form));
    TTntRichEdit& view = *ui().perevod;
    const QString text = view.Text();
    QVERIFY(text.startsWith(u"Кодекс\r\nкодекс\r\n"_qs));
    // Every character that the search text covers stands on the mark colour, in the term and in
    // the translation, letter case aside; the others on none.
    const QString upper = text.toUpper();
    for (int at = 0; at < text.size(); ++at) {
        if (text.at(at) == u'\r' || text.at(at) == u'\n')
            continue; // a break takes the format of what stands before it
        bool covered = false;
        for (qsizetype found = upper.indexOf(u"КОДЕКС"); found != -1; found = upper.indexOf(u"КОДЕКС", found + 1))
            covered = covered || (at >= found && at < found + 6);
        QCOMPARE(view.charFormatAt(at).background.isValid(), covered);
        if (covered)
            QCOMPARE(view.charFormatAt(at).background, searchMarkColor());
    }
    // The term keeps its bold highlight colour under the mark.
    QVERIFY(view.charFormatAt(0).bold);
    QVERIFY(text.contains(u"Уголовный кодекс\r\nкылмыш-жаза кодекси"_qs));
}

void TestDeskWindow::copyWithAndWithoutSelection()
{
    open();
    type(u"Право"_qs);
    TTntRichEdit& view = *ui().perevod;
    view.setFocus();
    // Nothing selected: the whole entry, the term and then its lines.
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"Право\nукук\n(юр.) ыйгарым укук"_qs);
    // A selection: that alone.
    view.setSelStart(0);
    view.setSelLength(3);
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), u"Пра"_qs);
}

void TestDeskWindow::zoomKeptBetweenRuns()
{
    open();
    // The fonts are sized in points, or in pixels.
    const auto size = [](const QWidget* widget) {
        const QFont font = widget->font();
        return font.pointSizeF() > 0 ? font.pointSizeF() : qreal(font.pixelSize());
    };
    const qreal listSize = size(ui().vords);
    const qreal viewSize = size(ui().perevod);
    QCOMPARE(m_form->zoomPercent(), 100);
    key(Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(m_form->zoomPercent(), 110);
    // Ctrl and the wheel over the view.
    QWheelEvent wheel(QPointF(10, 10), ui().perevod->viewport()->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ui().perevod->viewport(), &wheel);
    QCOMPARE(m_form->zoomPercent(), 120);
    QVERIFY(size(ui().vords) >= qFloor(listSize * 1.2) && size(ui().vords) <= listSize * 1.2);
    QVERIFY(size(ui().perevod) >= qFloor(viewSize * 1.2) && size(ui().perevod) <= viewSize * 1.2);
    key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_form->zoomPercent(), 110);

    open(true);
    QCOMPARE(m_form->zoomPercent(), 110);
    QVERIFY(size(ui().perevod) >= qFloor(viewSize * 1.1) && size(ui().perevod) <= viewSize * 1.1);
    key(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(m_form->zoomPercent(), 100);
    QCOMPARE(size(ui().perevod), viewSize);
    QCOMPARE(size(ui().vords), listSize);
    // Bounded.
    for (int i = 0; i < 40; ++i)
        key(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_form->zoomPercent(), ViewerSettings::kMinZoom);
}

void TestDeskWindow::spoiltSettings()
{
    open();
    closeWindow();
    QTemporaryDir dir;
    {
        QSettings spoilt(dir.filePath(u"Bilimor.ini"_qs), QSettings::IniFormat);
        spoilt.setValue(u"view/zoom"_qs, u"огромный"_qs);
        spoilt.setValue(u"clipboard/follow"_qs, 7);
        spoilt.setValue(u"history/entries"_qs, u"ru:Закон\nru:Кодекс"_qs);
    }
    const ViewerSettings settings(dir.filePath(u"Термины пользователя.txt"_qs));
    QCOMPARE(settings.zoomPercent(), 100);
    QVERIFY(!settings.followClipboard());
    QCOMPARE(settings.history(History::kMost), QStringList());
}

void TestDeskWindow::windowPlaceKept()
{
    // The first run opens in the middle of the screen.
    open();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint middle =
        screen.center() - QPoint(m_form->frameGeometry().width() / 2, m_form->frameGeometry().height() / 2);
    QVERIFY((m_form->pos() - middle).manhattanLength() <= 2);
    m_form->move(screen.topLeft() + QPoint(30, 40));
    m_form->resize(m_form->width() + 50, m_form->height() + 60);
    const QRect left(m_form->pos(), m_form->size());
    m_form->close();

    // The next, where it was left.
    open(true);
    QCOMPARE(QRect(m_form->pos(), m_form->size()), left);

    // A place that no screen shows any more, or spoilt by a hand: the middle again.
    for (const QString& kept : {u"-5000 -5000 600 400"_qs, u"1 2 three 4"_qs}) {
        closeWindow();
        m_dir = std::make_unique<QTemporaryDir>();
        QSettings(m_dir->filePath(u"Bilimor.ini"_qs), QSettings::IniFormat).setValue(u"window/geometry"_qs, kept);
        open(true);
        QVERIFY2((m_form->pos() - middle).manhattanLength() <= 2, qPrintable(kept));
    }
}

void TestDeskWindow::offerToAddAMissingTerm()
{
    open();
    MessageRecorder messages;
    type(u"Абракадабра"_qs);
    QCOMPARE(ui().vords->ItemIndex(), -1);
    TTntRichEdit& view = *ui().perevod;
    QTRY_VERIFY(view.Text().contains(u"Добавить термин «Абракадабра»"_qs));
    const int offer = int(view.Text().split(u"\r\n"_qs).indexOf(u"Добавить термин «Абракадабра»"_qs));
    QVERIFY(offer >= 0);

    // Enter on the offer opens the add dialog with the term filled in.
    QString inDialog;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        QPointer<TForm2> dialog = qobject_cast<TForm2*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        inDialog = dialog->TntEdit1->Text();
        dialog->close();
    });
    view.setFocus();
    view.setSelStart(view.LineIndex(offer) + 1);
    QTest::keyClick(&view, Qt::Key_Return);
    QCOMPARE(inDialog, u"Абракадабра"_qs);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(TestDeskWindow)
#include "tst_deskwindow.moc"
