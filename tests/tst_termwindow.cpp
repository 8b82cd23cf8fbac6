#include "fullfilesystem.h"
#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/tntstringlist.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "testutil.h"
#include "ui/BilimorU.h"
#include "ui/term_add.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

using namespace testfiles;

namespace {

QStringList userLines(const QString& path)
{
    if (!QFile::exists(path))
        return {};
    TTntStringList lines;
    lines.loadFromFile(path);
    return lines.toStringList();
}

void typeInto(QWidget* widget, const QString& text)
{
    widget->setFocus();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\n') {
            QTest::keyClick(widget, Qt::Key_Return);
            continue;
        }
        // A character beyond the Basic Multilingual Plane is one key: both halves of its pair.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

} // namespace

class TestTermWindow : public MainWindowTest
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void dialogLayout();
    void addTerm_data();
    void addTerm();
    void refusals_data();
    void refusals();
    void refusalOfATermTheListTakesForTheSame();
    void closingWithoutOkChangesNothing();
    void enterInTheTermFieldPressesNothing();
    void addThatCannotWrite();
    void addWhenTheEditHeldTheTerm();
    void deleteTerm();
    void deleteAnswers();
    void deleteOnlyTheSelectedEntrysLines();
    void deleteWhatCannotBeDeleted();
    void deleteThatCannotRead();
    void deleteADictionaryTermBesideADamagedFile_data();
    void deleteADictionaryTermBesideADamagedFile();
    void userTermsThatCannotBeRead();

private:
    // Runs the add command; work(dialog) types into the open dialog, which is closed afterwards
    // whatever happened, so that a failure cannot hold the test. False when a check failed on the
    // way: the test then stops there.
    [[nodiscard]] bool runAdd(const std::function<void(TForm2&)>& work);
    QString userPath() const { return m_form->store().userTermsPath(); }
};

void TestTermWindow::init()
{
    openWindow(QStringList{u"Закон|мыйзам"_qs, u"Суд|сот"_qs} + fillerEntries(100));
}

void TestTermWindow::cleanup()
{
    closeWindow();
}

bool TestTermWindow::runAdd(const std::function<void(TForm2&)>& work)
{
    // Should no dialog open, the timer goes with the context, not later into another test.
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        QPointer<TForm2> dialog = qobject_cast<TForm2*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        work(*dialog);
        if (dialog && dialog->isVisible())
            dialog->close();
    });
    QTest::mouseClick(ui().b_add, Qt::LeftButton);
    if (QApplication::activeModalWidget())
        QTest::qFail("the dialog is still open", __FILE__, __LINE__);
    return !QTest::currentTestFailed();
}

void TestTermWindow::dialogLayout()
{
    struct Seen
    {
        QString caption;
        QSize size;
        QPoint place;
        QList<QRect> bounds;
        QString font;
        bool tabOrder = false;
        bool escCloses = false;
        Qt::WindowFlags flags;
    } seen;
    if (!runAdd([&](TForm2& d) {
            d.activateWindow(); // shortcuts such as Esc work in the active window
            QTRY_COMPARE(QApplication::activeWindow(), &d);
            seen.caption = d.windowTitle();
            seen.size = d.size();
            seen.place = d.geometry().center();
            seen.flags = d.windowFlags();
            for (QWidget* w : std::initializer_list<QWidget*>{d.TntLabel1, d.TntEdit1, d.TntLabel2, d.TntMemo1,
                                                              d.Button1, d.Button2})
                seen.bounds.append(w->geometry());
            seen.font = d.font().family();
            // Tab goes from the term to the translation, OK and Закрыть; Tab in the memo moves on.
            QList<QWidget*> order{d.focusWidget()};
            for (int i = 0; i < 3; ++i) {
                QTest::keyClick(order.last(), Qt::Key_Tab);
                order.append(d.focusWidget());
            }
            seen.tabOrder = order == QList<QWidget*>{d.TntEdit1, d.TntMemo1, d.Button1, d.Button2} &&
                            d.TntMemo1->toPlainText().isEmpty();
            QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            seen.escCloses = !d.isVisible();
        }))
        return;
    QCOMPARE(seen.caption, u"Добавление термина/Термин кошуу"_qs);
    // As designed, or wider where the caption would not fit its bar, the fields and the buttons
    // following the right edge.
    QCOMPARE(seen.size.height(), 205);
    QVERIFY(seen.size.width() >= 326);
    const int extra = seen.size.width() - 326;
    // Over the middle of the main window, with a caption bar that holds only the close box.
    QVERIFY((seen.place - m_form->geometry().center()).manhattanLength() <= 8); // frames aside
    QVERIFY(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The labels take the size of their text from their places.
    QCOMPARE(seen.bounds.at(0).topLeft(), QPoint(5, 2));
    QCOMPARE(seen.bounds.at(2).topLeft(), QPoint(5, 50));
    QCOMPARE(seen.bounds.mid(1, 1) + seen.bounds.mid(3),
             (QList<QRect>{QRect(5, 18, 313 + extra, 21), QRect(5, 66, 313 + extra, 89),
                           QRect(120 + extra, 168, 75, 25), QRect(240 + extra, 168, 75, 25)}));
    QCOMPARE(seen.font, m_form->UIFontName());
    QVERIFY(seen.tabOrder);
    QVERIFY(seen.escCloses);
}

void TestTermWindow::addTerm_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("stored");
    QTest::addRow("lower case capitalised")
        << u"аб"_qs << u"один\nдва"_qs << u"Аб|один\tдва"_qs << u"Аб"_qs << u"Аб"_qs;
    QTest::addRow("only the first letter") << u"аБВ"_qs << u"перевод"_qs << u"АБВ|перевод"_qs << u"АБВ"_qs << u"АБВ"_qs;
    QTest::addRow("empty middle line, final break")
        << u"өрүк"_qs << u"a\n\nb\n"_qs << u"Өрүк|a\t\tb"_qs << u"Өрүк"_qs << u"Өрүк"_qs;
    QTest::addRow("one letter and Enter") << u"ай"_qs << u"x\n"_qs << u"Ай|x"_qs << u"Ай"_qs << u"Ай"_qs;
    QTest::addRow("spaces at both ends taken off")
        << u"  абзац "_qs << u"абзац"_qs << u"Абзац|абзац"_qs << u"Абзац"_qs << u"Абзац"_qs;
    QTest::addRow("an emoji") << u"күн"_qs << u"☀️ 😀"_qs << u"Күн|☀️ 😀"_qs << u"Күн"_qs << u"Күн"_qs;
}

void TestTermWindow::addTerm()
{
    QFETCH(QString, term);
    QFETCH(QString, memo);
    QFETCH(QString, line);
    QFETCH(QString, listed);
    QFETCH(QString, stored);
    MessageRecorder messages;
    bool closed = false;
    if (!runAdd([&](TForm2& d) {
            typeInto(d.TntEdit1, term);
            typeInto(d.TntMemo1, memo);
            QTest::mouseClick(d.Button1, Qt::LeftButton);
            closed = !d.isVisible();
        }))
        return;
    QVERIFY(messages.requests.isEmpty());
    QVERIFY(closed);
    QCOMPARE(userLines(userPath()), QStringList{line}); // the first add creates the file with this line
    QCOMPARE(m_form->AddedTerm, stored);
    QCOMPARE(ui().TntEdit1->Text(), stored);
    QCOMPARE(ui().vords->count(), 103);
    QVERIFY(ui().vords->items().toStringList().contains(listed));
    if (stored != listed)
        return;
    // The new term is in its sorted place, selected and shown.
    const int index = ui().vords->ItemIndex();
    QVERIFY(index >= 0);
    QCOMPARE(ui().vords->item(index), listed);
    QVERIFY(ui().perevod->Text().startsWith(listed + u"  -"));
}

void TestTermWindow::refusals_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("message");
    QTest::addRow("a listed term in other case")
        << u"ЗАКОН"_qs << u"мыйзам"_qs << u"Такой термин уже есть в словаре.\n\rСлово не добавлено."_qs;
    QTest::addRow("a listed term with a space after it")
        << u"Закон "_qs << u"мыйзам"_qs << u"Такой термин уже есть в словаре.\n\rСлово не добавлено."_qs;
    // Invisible characters pasted with a term are no part of it: the list's comparison passes over
    // them, so the term would stand unseen beside the listed one.
    QTest::addRow("a listed term with a soft hyphen")
        << u"Зако\u00ADн"_qs << u"мыйзам"_qs << u"Такой термин уже есть в словаре.\n\rСлово не добавлено."_qs;
    QTest::addRow("a listed term after a direction mark")
        << u"\u200FЗакон"_qs << u"мыйзам"_qs << u"Такой термин уже есть в словаре.\n\rСлово не добавлено."_qs;
    QTest::addRow("a term of one letter") << u"з"_qs << u"мыйзам"_qs << QString();
    QTest::addRow("a term of one letter and spaces") << u" з  "_qs << u"мыйзам"_qs << QString();
    QTest::addRow("a term of spaces") << u"     "_qs << u"мыйзам"_qs << QString();
    QTest::addRow("a translation of one letter") << u"закончик"_qs << u"м"_qs << QString();
    QTest::addRow("a bar in the term")
        << u"за|кон"_qs << u"мыйзам"_qs
        << u"Термин не может содержать знак «|»: в словаре им отделяется перевод.\n\rСлово не добавлено."_qs;
    QTest::addRow("a tab in the term") << u"за\tкон"_qs << u"мыйзам"_qs
                                       << u"Термин не может содержать знак табуляции: в словаре им разделяются строки "
                                          u"перевода.\n\rСлово не добавлено."_qs;
    QTest::addRow("a translation of empty lines")
        << u"абзац"_qs << u"\n\n\n"_qs
        << u"Перевод пустой: в нём только пустые строки и пробелы.\n\rСлово не добавлено."_qs;
    QTest::addRow("a translation of spaces")
        << u"абзац"_qs << u"   \n  "_qs
        << u"Перевод пустой: в нём только пустые строки и пробелы.\n\rСлово не добавлено."_qs;
}

void TestTermWindow::refusals()
{
    QFETCH(QString, term);
    QFETCH(QString, memo);
    QFETCH(QString, message);
    MessageRecorder messages;
    bool stayedOpen = false;
    if (!runAdd([&](TForm2& d) {
            if (term.contains(u'\t'))
                d.TntEdit1->setText(term); // Tab moves the focus on: pasted
            else
                typeInto(d.TntEdit1, term);
            typeInto(d.TntMemo1, memo);
            QTest::mouseClick(d.Button1, Qt::LeftButton);
            stayedOpen = d.isVisible();
        }))
        return;
    QVERIFY(stayedOpen);
    QVERIFY(!QFile::exists(userPath()));
    QCOMPARE(m_form->AddedTerm, QString());
    if (message.isEmpty()) {
        QVERIFY(messages.requests.isEmpty());
    } else {
        QCOMPARE(messages.requests.size(), 1);
        QCOMPARE(messages.requests[0].kind, application::MessageRequest::Kind::Plain);
        QCOMPARE(messages.requests[0].text, message);
    }
}

void TestTermWindow::refusalOfATermTheListTakesForTheSame()
{
    // A line edited in by hand with a zero-width space in its term: the list shows it as "Абзац",
    // and adding "абзац" would put a second, hidden line beside it.
    writeUserTerms(m_dir->path(), {u"Абзац\u200B|абзац"_qs});
    m_form->FormCreate(nullptr);
    const QByteArray before = testutil::readAll(userPath());
    MessageRecorder messages;
    if (!runAdd([&](TForm2& d) {
            typeInto(d.TntEdit1, u"абзац"_qs);
            typeInto(d.TntMemo1, u"башка абзац"_qs);
            QTest::mouseClick(d.Button1, Qt::LeftButton);
        }))
        return;
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].text, u"Такой термин уже есть в словаре.\n\rСлово не добавлено."_qs);
    QCOMPARE(testutil::readAll(userPath()), before);
}

void TestTermWindow::closingWithoutOkChangesNothing()
{
    m_form->AddedTerm = u"Суд"_qs; // as after an earlier add
    ui().TntEdit1->setText(u"зак"_qs);
    if (!runAdd([](TForm2& d) { QTest::mouseClick(d.Button2, Qt::LeftButton); }))
        return;
    QCOMPARE(ui().TntEdit1->Text(), u"зак"_qs);
    QCOMPARE(m_form->AddedTerm, QString());
}

void TestTermWindow::enterInTheTermFieldPressesNothing()
{
    bool stayedOpen = false;
    if (!runAdd([&](TForm2& d) {
            typeInto(d.TntMemo1, u"перевод"_qs);
            typeInto(d.TntEdit1, u"термин"_qs);
            QTest::keyClick(d.TntEdit1, Qt::Key_Return);
            stayedOpen = d.isVisible();
        }))
        return;
    QVERIFY(stayedOpen);
    QVERIFY(!QFile::exists(userPath()));
}

void TestTermWindow::addThatCannotWrite()
{
    writeUserTerms(m_dir->path(), {u"Старый|эски"_qs});
    QFile file(userPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    MessageRecorder messages;
    bool stayedOpen = false;
    if (!runAdd([&](TForm2& d) {
            typeInto(d.TntEdit1, u"новый"_qs);
            typeInto(d.TntMemo1, u"жаңы"_qs);
            {
                const FullFileSystem full;
                QTest::mouseClick(d.Button1, Qt::LeftButton);
            }
            stayedOpen = d.isVisible();
        }))
        return;
    QVERIFY(stayedOpen);
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].icon, application::MessageIcon::Error);
    QCOMPARE(messages.requests[0].text,
             u"Ошибка записи файла \"%1\".\nФайл слишком велик."_qs.arg(userPath())); // the disk is full
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The term was taken: on closing, the main window reloads and looks it up, finding nothing.
    QCOMPARE(ui().TntEdit1->Text(), u"Новый"_qs);
    QCOMPARE(ui().vords->ItemIndex(), -1);
}

void TestTermWindow::addWhenTheEditHeldTheTerm()
{
    ui().TntEdit1->setText(u"Абзац"_qs); // no such term yet
    if (!runAdd([](TForm2& d) {
            typeInto(d.TntEdit1, u"абзац"_qs);
            typeInto(d.TntMemo1, u"абзац"_qs);
            QTest::mouseClick(d.Button1, Qt::LeftButton);
        }))
        return;
    QCOMPARE(ui().vords->item(ui().vords->ItemIndex()), u"Абзац"_qs);
    QVERIFY(ui().perevod->Text().startsWith(u"Абзац  -"_qs));
}

void TestTermWindow::deleteTerm()
{
    writeUserTerms(m_dir->path(), {u"Абзац|абзац"_qs, u"Где|кайда"_qs});
    m_form->FormCreate(nullptr);
    ui().TntEdit1->setText(u"абзац"_qs);
    QCOMPARE(ui().vords->item(ui().vords->ItemIndex()), u"Абзац"_qs);
    MessageRecorder messages;
    QTest::mouseClick(ui().b_del, Qt::LeftButton);
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].caption, u"Удаление термина"_qs);
    // The term that would go stands below the question: it may not be on the screen.
    QCOMPARE(messages.requests[0].text, u"Действительно хотите удалить?\nАбзац"_qs);
    QCOMPARE(messages.requests[0].icon, application::MessageIcon::Information);
    QCOMPARE(messages.requests[0].buttons, application::MessageButtons::YesNo);
    QCOMPARE(userLines(userPath()), QStringList{u"Где|кайда"_qs});
    QCOMPARE(ui().vords->count(), 103);
    QCOMPARE(ui().vords->ItemIndex(), -1);
    QCOMPARE(ui().TntStatusBar1->panelText(0), u"Термин 0, всего 103"_qs);
}

void TestTermWindow::deleteAnswers()
{
    // The selected entry is made by two lines (the second a repeat, case aside): each is asked
    // about, the first declined, the second deleted. The entry of the same term with another
    // translation is not asked about.
    writeUserTerms(m_dir->path(), {u"Абзац|один"_qs, u"абзац|ОДИН"_qs, u"Абзац|два"_qs});
    m_form->FormCreate(nullptr);
    QCOMPARE(ui().vords->count(), 104);
    ui().vords->setItemIndex(1);
    QCOMPARE(m_form->store().TranslationList().at(1), u"один"_qs);
    MessageRecorder messages;
    messages.answers = {application::MessageAnswer::No, application::MessageAnswer::Yes};
    m_form->b_delClick(ui().b_del);
    QCOMPARE(messages.requests.size(), 2);
    QCOMPARE(userLines(userPath()), (QStringList{u"Абзац|один"_qs, u"Абзац|два"_qs}));
    QCOMPARE(ui().vords->count(), 104);
}

void TestTermWindow::deleteOnlyTheSelectedEntrysLines()
{
    // A user line with a dictionary term, a user line equal to a dictionary line (merged away),
    // a note without a bar and an entry with an empty term.
    writeUserTerms(m_dir->path(),
                   {u"Закон|укук"_qs, u"закон|мыйзам"_qs, u"заметка без черты"_qs, u"|пустой термин"_qs});
    m_form->FormCreate(nullptr);
    QCOMPARE(ui().vords->count(), 104);
    MessageRecorder messages;

    ui().TntEdit1->setText(u"закон"_qs); // the dictionary's entry
    QCOMPARE(m_form->store().TranslationList().at(ui().vords->ItemIndex()), u"мыйзам"_qs);
    m_form->b_delClick(ui().b_del);
    QCOMPARE(messages.texts(), QStringList{u"Удалить можно только термины, добавленные пользователем."_qs});
    QCOMPARE(userLines(userPath()).size(), 4);

    ui().vords->setItemIndex(0); // the empty term
    QCOMPARE(ui().vords->item(0), QString());
    m_form->b_delClick(ui().b_del);
    QCOMPARE(messages.requests.size(), 2);
    QCOMPARE(messages.requests[1].text, u"Действительно хотите удалить?\n|пустой термин"_qs);
    QCOMPARE(userLines(userPath()), (QStringList{u"Закон|укук"_qs, u"закон|мыйзам"_qs, u"заметка без черты"_qs}));

    // The user's entry of the term, beside the dictionary's.
    const int user = m_form->store().TranslationList().toStringList().indexOf(u"укук"_qs);
    ui().vords->setItemIndex(user);
    m_form->b_delClick(ui().b_del);
    QCOMPARE(messages.requests.size(), 3);
    QCOMPARE(userLines(userPath()), (QStringList{u"закон|мыйзам"_qs, u"заметка без черты"_qs}));
    QCOMPARE(ui().vords->count(), 102);
}

void TestTermWindow::deleteWhatCannotBeDeleted()
{
    writeUserTerms(m_dir->path(), {u"Где|кайда"_qs});
    m_form->FormCreate(nullptr);
    MessageRecorder messages;
    ui().TntEdit1->setText(u"закон"_qs); // a term of the dictionary
    m_form->b_delClick(ui().b_del);
    ui().vords->setItemIndex(-1); // nothing selected
    m_form->b_delClick(ui().b_del);
    QCOMPARE(messages.texts(), QStringList(2, u"Удалить можно только термины, добавленные пользователем."_qs));
    QCOMPARE(messages.requests[0].buttons, application::MessageButtons::Ok);
    QCOMPARE(userLines(userPath()), QStringList{u"Где|кайда"_qs});
}

void TestTermWindow::deleteThatCannotRead()
{
    // The user's own entry, whose file has become a folder since it was loaded: no line can
    // match, which is said, and then the error itself.
    writeUserTerms(m_dir->path(), {u"Абзац|абзац"_qs});
    m_form->FormCreate(nullptr);
    ui().TntEdit1->setText(u"абзац"_qs);
    QVERIFY(QFile::remove(userPath()));
    QVERIFY(QDir().mkpath(userPath())); // there, but not a file that can be read
    MessageRecorder messages;
    QTest::mouseClick(ui().b_del, Qt::LeftButton);
    QCOMPARE(messages.requests.size(), 2);
    QCOMPARE(messages.requests[0].text, u"Удалить можно только термины, добавленные пользователем."_qs);
    QCOMPARE(messages.requests[1].icon, application::MessageIcon::Error); // then the error itself
}

void TestTermWindow::deleteADictionaryTermBesideADamagedFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("a folder in the file's place") << QByteArray();
    // Read by the file's rules, a NUL ends the text: the lines after it would be lost.
    QTest::addRow("damaged") << encode(QString(u"Абзац|абзац\r\n"_qs + QChar(u'\0') + u"Где|кайда\r\n"_qs),
                                       Encoding::Utf16LE);
}

void TestTermWindow::deleteADictionaryTermBesideADamagedFile()
{
    // Nothing would be written for a dictionary term, so the user hears only that it cannot be
    // deleted, not what is wrong with a file that deleting it would not touch.
    QFETCH(QByteArray, bytes);
    if (bytes.isEmpty())
        QVERIFY(QDir().mkpath(userPath()));
    else
        writeFile(userPath(), bytes);
    {
        MessageRecorder loadMessages;
        m_form->FormCreate(nullptr);
        QCOMPARE(loadMessages.requests.size(), 1); // the load says what is wrong with it
    }
    MessageRecorder messages;
    ui().TntEdit1->setText(u"закон"_qs);
    QTest::mouseClick(ui().b_del, Qt::LeftButton);
    QCOMPARE(messages.texts(), QStringList{u"Удалить можно только термины, добавленные пользователем."_qs});
    if (!bytes.isEmpty())
        QCOMPARE(testutil::readAll(userPath()), bytes);
}

void TestTermWindow::userTermsThatCannotBeRead()
{
    // A folder in the file's place: the dictionary is listed, the user told which file and why.
    QVERIFY(QDir().mkpath(userPath()));
    MessageRecorder messages;
    m_form->FormCreate(nullptr);
    QCOMPARE(ui().vords->count(), 102);
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].caption, u"Ошибка"_qs);
    QCOMPARE(messages.requests[0].text,
             u"Термины пользователя не загружены.\nНе удаётся открыть файл \"%1\".\nНа месте файла находится "
             u"папка.\nСловарь загружен без них. Добавлять и удалять термины нельзя, пока этот файл не удастся "
             u"прочитать."_qs.arg(userPath()));

    // Adding is refused, with the same words, while it cannot be read.
    bool opened = false;
    if (!runAdd([&](TForm2&) { opened = true; }))
        return;
    QVERIFY(!opened);
    QCOMPARE(messages.texts(), QStringList(2, messages.requests[0].text));
    QVERIFY(QFileInfo(userPath()).isDir());

    // Once it can be read, adding works again.
    QVERIFY(QDir(userPath()).removeRecursively());
    writeUserTerms(m_dir->path(), {u"Где|кайда"_qs});
    if (!runAdd([&](TForm2& d) {
            opened = true;
            typeInto(d.TntEdit1, u"абзац"_qs);
            typeInto(d.TntMemo1, u"абзац"_qs);
            QTest::mouseClick(d.Button1, Qt::LeftButton);
        }))
        return;
    QVERIFY(opened);
    QCOMPARE(messages.requests.size(), 2);
    QCOMPARE(userLines(userPath()), (QStringList{u"Где|кайда"_qs, u"Абзац|абзац"_qs}));
    QCOMPARE(ui().vords->count(), 104);
}

QTEST_MAIN(TestTermWindow)
#include "tst_termwindow.moc"
