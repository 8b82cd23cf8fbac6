// The Kyrgyz→Russian list in the main window: the direction button and Ctrl+R, the edit looked up
// again, a Kyrgyz entry and its way back to the Russian list, add and delete in the Kyrgyz list,
// and the direction kept between runs.

#include "dictionary/filelocations.h"
#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "ui/BilimorU.h"
#include "ui/viewersettings.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>

using namespace testfiles;

namespace {

const QStringList kEntries = {
    u"Закон|мыйзам"_qs,
    u"Конституция|Негизги мыйзам"_qs,
    u"Право|укук\t(юр.) ыйгарым укук"_qs,
    u"Полномочие|(юр.) укук\tыйгарым укук"_qs,
    u"Правительство|өкмөт"_qs,
    u"Нос|мурун"_qs,
};

} // namespace

class TestKyrgyzWindow : public MainWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { closeWindow(); }
    void switchesBothWays();
    void kyrgyzEntryLeadsBack_data();
    void kyrgyzEntryLeadsBack();
    void addAndDeleteSayWhereTheyWork();
    void directionKeptBetweenRuns();
    void listComesWhenItIsMade();
    void settingsFileSpoiltByHand();
    void bundledDictionaryTypedLetterByLetter_data();
    void bundledDictionaryTypedLetterByLetter();

private:
    // Opens the window and waits until the Kyrgyz list can be shown.
    void open(bool keepFolder = false)
    {
        openWindow(kEntries + fillerEntries(100), keepFolder);
        m_form->waitForLookupIndexes();
        // A window that opens in the Kyrgyz list shows it when it is told that the build ended.
        STOP_UNLESS(QTest::qWaitFor([this] { return ui().vords->count() > 0; }));
    }
    void type(const QString& text)
    {
        ui().TntEdit1->setFocus();
        ui().TntEdit1->setText(text);
    }
    QString selected() const
    {
        const int i = ui().vords->ItemIndex();
        return i < 0 ? QString() : ui().vords->item(i);
    }
    QStringList viewLines() const { return ui().perevod->Text().split(u"\r\n"_qs, Qt::SkipEmptyParts); }
};

void TestKyrgyzWindow::switchesBothWays()
{
    open();
    QVERIFY(!m_form->KyrgyzList());
    QCOMPARE(ui().b_dir->text(), u"Ру→Кы"_qs);
    type(u"Закон"_qs);
    QCOMPARE(selected(), u"Закон"_qs);
    const int russianCount = ui().vords->count();

    // The edit's text is looked up again in the new list: no Kyrgyz headword "Закон".
    QTest::mouseClick(ui().b_dir, Qt::LeftButton);
    QTRY_VERIFY(m_form->KyrgyzList());
    QCOMPARE(ui().b_dir->text(), u"Кы→Ру"_qs);
    QVERIFY(ui().b_dir->down());
    QCOMPARE(ui().TntEdit1->Text(), u"Закон"_qs);
    QCOMPARE(selected(), QString());
    QVERIFY(ui().vords->items().toStringList().contains(u"ыйгарым укук"_qs));
    QCOMPARE(ui().TntStatusBar1->panelText(0), m_form->PositionText());
    QVERIFY(m_form->PositionText().endsWith(u", всего "_qs + QString::number(ui().vords->count())));

    // Typed in Kyrgyz, a whole headword is selected and its entry shown.
    type(u"мыйзам"_qs);
    QCOMPARE(selected(), u"мыйзам"_qs);
    QCOMPARE(viewLines(), (QStringList{u"мыйзам"_qs, u"Закон"_qs}));
    type(u"өкм"_qs);
    QCOMPARE(ui().vords->item(ui().vords->topIndex()), u"өкмөт"_qs);

    // Ctrl+R, from the edit, goes back; the edit keeps the keyboard.
    type(u"Право"_qs);
    QTest::keyClick(ui().TntEdit1, Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!m_form->KyrgyzList());
    QCOMPARE(ui().vords->count(), russianCount);
    QCOMPARE(selected(), u"Право"_qs);
    QCOMPARE(QApplication::focusWidget(), ui().TntEdit1);
}

void TestKyrgyzWindow::kyrgyzEntryLeadsBack_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::addRow("a click") << false;
    QTest::addRow("Enter") << true;
}

void TestKyrgyzWindow::kyrgyzEntryLeadsBack()
{
    QFETCH(bool, byKeyboard);
    open();
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(m_form->KyrgyzList());
    type(u"укук"_qs);
    QCOMPARE(selected(), u"укук"_qs);
    // The Russian terms in the Russian list's order, each with its line's label, bulleted.
    QCOMPARE(viewLines(), (QStringList{u"укук"_qs, u"(юр.) Полномочие"_qs, u"Право"_qs}));
    TTntRichEdit& view = *ui().perevod;
    QCOMPARE(view.numberingAt(0), TTntRichEdit::Numbering::None);
    QCOMPARE(view.numberingAt(1), TTntRichEdit::Numbering::Bullet);

    // The second term, "Право", picked: the Russian list, on that term, with its entry.
    if (byKeyboard) {
        view.setFocus();
        view.setSelStart(view.LineIndex(2) + 2);
        view.setSelLength(0);
        QTest::keyClick(&view, Qt::Key_Return);
    } else {
        const QPoint at = view.posFromChar(view.LineIndex(2) + 2);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at + QPoint(0, view.fontMetrics().height() / 2));
    }
    QVERIFY(!m_form->KyrgyzList());
    QCOMPARE(selected(), u"Право"_qs);
    QCOMPARE(ui().TntEdit1->Text(), u"Право"_qs);
    QVERIFY(view.Text().startsWith(u"Право  -"_qs));
}

void TestKyrgyzWindow::addAndDeleteSayWhereTheyWork()
{
    open();
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::ControlModifier);
    type(u"мыйзам"_qs);
    const QString userTerms = m_form->store().userTermsPath();
    MessageRecorder messages;
    QTest::mouseClick(ui().b_add, Qt::LeftButton);
    QTest::mouseClick(ui().b_del, Qt::LeftButton);
    QCOMPARE(messages.requests.size(), 2);
    QCOMPARE(messages.requests.at(0).caption, u"Добавление термина"_qs);
    QCOMPARE(messages.requests.at(1).caption, u"Удаление термина"_qs);
    for (const application::MessageRequest& request : std::as_const(messages.requests))
        QVERIFY2(request.text.contains(u"русско-кыргызском списке"_qs), qPrintable(request.text));
    // Nothing was written, and the list is as it was.
    QVERIFY(!QFile::exists(userTerms));
    QCOMPARE(selected(), u"мыйзам"_qs);
}

void TestKyrgyzWindow::directionKeptBetweenRuns()
{
    open();
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(m_form->KyrgyzList());
    open(true);
    QVERIFY(m_form->KyrgyzList());
    QVERIFY(ui().b_dir->down());
    QCOMPARE(ui().b_dir->text(), u"Кы→Ру"_qs);
    type(u"өкмөт"_qs);
    QCOMPARE(selected(), u"өкмөт"_qs);
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::ControlModifier);
    open(true);
    QVERIFY(!m_form->KyrgyzList());
}

void TestKyrgyzWindow::listComesWhenItIsMade()
{
    // A window that opens in the Kyrgyz list shows it once the indexes are built, looking up what
    // the edit holds then; until that, the list is empty and the status bar says why.
    m_dir = std::make_unique<QTemporaryDir>();
    ViewerSettings(dictionary::filelocations::inFolder(m_dir->path()).userTermsPath).setKyrgyzFirst(true);
    QSemaphore gate;
    lookup::IndexedDictionary::setBuildHook([&gate] { gate.acquire(); });
    const auto unhook = qScopeGuard([&gate] {
        gate.release(100);
        lookup::IndexedDictionary::setBuildHook({});
    });
    openWindow(kEntries + fillerEntries(100), true);
    QVERIFY(m_form->KyrgyzList());
    QCOMPARE(ui().vords->count(), 0);
    QCOMPARE(ui().TntStatusBar1->panelText(1), u"Кыргызско-русский список составляется..."_qs);
    type(u"мурун"_qs);
    gate.release();
    QTRY_COMPARE(selected(), u"мурун"_qs);
    QCOMPARE(ui().TntStatusBar1->panelText(1), QString());
    QVERIFY(viewLines().contains(u"Нос"_qs));
}

void TestKyrgyzWindow::settingsFileSpoiltByHand()
{
    // Whatever stands in the settings file, the window opens, in the Russian list.
    m_dir = std::make_unique<QTemporaryDir>();
    QFile spoilt(m_dir->path() + u"/Bilimor.ini"_qs);
    QVERIFY(spoilt.open(QIODevice::WriteOnly));
    spoilt.write("[list\ndirection=\xff\xfe ky-ru\n\0\0[[[");
    spoilt.close();
    openWindow(kEntries + fillerEntries(100), true);
    QVERIFY(!m_form->KyrgyzList());
    type(u"Закон"_qs);
    QCOMPARE(selected(), u"Закон"_qs);
}

void TestKyrgyzWindow::bundledDictionaryTypedLetterByLetter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("russian"); // among the entry's terms
    QTest::addRow("мыйзам") << u"мыйзам"_qs << u"мыйзам"_qs << u"Закон"_qs;
    QTest::addRow("өкмөт") << u"өкмөт"_qs << u"өкмөт"_qs << u"Правительство"_qs;
    QTest::addRow("ңы") << u"ңы"_qs << QString() << QString();
}

void TestKyrgyzWindow::bundledDictionaryTypedLetterByLetter()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, russian);
    // A copy of the bundled dictionary, so that the settings go to a folder of the test's own.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QFile::copy(QStringLiteral(BILIMOR_OUTPUT_DIR) + u"/Bilimor.dic"_qs, m_dir->filePath(u"Bilimor.dic"_qs)));
    m_form = std::make_unique<TForm1>(m_dir->path());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->waitForLookupIndexes();
    QTest::keyClick(m_form.get(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(ui().vords->count() > 5000);
    ui().TntEdit1->setFocus();
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, ui().TntEdit1, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(ui().TntEdit1->Text(), typed);
    QCOMPARE(this->selected(), selected);
    if (!russian.isEmpty())
        QVERIFY2(viewLines().contains(russian), qPrintable(viewLines().join(u" | ")));
    // Whatever the list shows first never begins with a look-alike of the letter typed: ң, ө
    // and ү are letters of their own.
    const QString top = ui().vords->item(ui().vords->topIndex());
    QVERIFY2(!top.startsWith(u'н', Qt::CaseInsensitive) || typed.front() == u'н', qPrintable(top));
    if (selected.isEmpty())
        QCOMPARE(ui().vords->ItemIndex(), -1);
}

QTEST_MAIN(TestKyrgyzWindow)
#include "tst_kyrgyzwindow.moc"
