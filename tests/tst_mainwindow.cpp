/*
 * Drives the real main window, TForm1, through Qt Test. Each test builds it on a fresh temporary
 * folder that holds a dictionary. Message boxes are either taken by a MessageRecorder, which
 * counts requests, gives canned answers or runs a hook, or left real and handled by a zero-delay
 * timer that fires inside the modal loop the window starts. Platform and font overrides set by one
 * test are reset in cleanup so they never reach the next.
 */
#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/platforminfo.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/drawinglock.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "testutil.h"
#include "ui/BilimorU.h"
#include "ui/about.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <stdexcept>

using namespace testfiles;
using drawinglock::lockedWindow;

namespace {

// Four real entries plus 100 filler entries, 104 in all: this is the "всего 104" the status panel
// shows, and the term before the bar is what the list shows.
const QStringList kDictionary =
    QStringList{u"Закон|мыйзам"_qs, u"Өкмөт|өкмөт"_qs, u"Үй|үй"_qs, u"Суд|сот"_qs} + fillerEntries(100);

} // namespace

// Qt Test runs init before and cleanup after each private slot, and runs a _data slot first to
// supply the rows of the test with the same name.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void layout();
    void opensCentred();
    void startWithoutDictionary();
    void missingDictionaryInAFolderThatLooksLikeMarkup_data();
    void missingDictionaryInAFolderThatLooksLikeMarkup();
    void missingDictionaryOfALayout_data();
    void missingDictionaryOfALayout();
    void loadThatFails_data();
    void loadThatFails();
    void reload();
    void reloadEndedByAnError();
    void nonUnicodePlatform();
    void interfaceFont_data();
    void interfaceFont();
    void stayOnTop();
    void resizeKeepsButtonsAtTheRight();
    void hintInStatusPanel();
    void positionTextShownWhole();
    void twoAboutBoxes();
    void enterOrSpaceOnAFocusedButton_data();
    void enterOrSpaceOnAFocusedButton();
    void tabToAboutAndEnter();
    void deletionQuestionTakesNoEscOrCloseBox();

private:
    // Replaced in each init, so every test starts from its own folder; the folder written for the
    // previous test goes away when the old QTemporaryDir is destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestMainWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    writeDictionary(m_dir->path(), kDictionary);
}

void TestMainWindow::cleanup()
{
    // These overrides are process-wide, so a test that set them would otherwise change how every
    // later window is built.
    platforminfo::overrideWin32Platform(std::nullopt);
    application::overrideFontFamilies(std::nullopt);
}

void TestMainWindow::layout()
{
    MessageRecorder messages;
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // An empty request list means a normal start, with a dictionary present and a Unicode
    // platform, raises no box.
    QVERIFY(messages.requests.isEmpty());
    QCOMPARE(form.windowTitle(), u"Дармелин"_qs);
    QCOMPARE(form.size(), QSize(655, 327));
    QCOMPARE(controlsOf(form).TntPanel1->geometry(), QRect(0, 0, 655, 31));
    QCOMPARE(controlsOf(form).TntEdit1->geometry(), QRect(1, 3, 243, 24));
    QCOMPARE(controlsOf(form).b_add->geometry(), QRect(256, 3, 25, 25));
    QCOMPARE(controlsOf(form).b_del->geometry(), QRect(283, 3, 25, 25));
    QCOMPARE(controlsOf(form).SpeedButton2->geometry(), QRect(319, 3, 25, 25));
    // The two right-hand buttons follow the right edge: the frame of 4 pixels on either side
    // puts b_on flush with the client area.
    QCOMPARE(controlsOf(form).TntBitBtn1->geometry(), QRect(600, 3, 25, 25));
    // 630 plus the width of 25 ends at 655, the form's width, and "?" sits 30 pixels to the left
    // at 600.
    QCOMPARE(controlsOf(form).b_on->geometry(), QRect(630, 3, 25, 25));
    QCOMPARE(controlsOf(form).vords->width(), 241);
    // The bar sits at the bottom: 308 plus its height of 19 gives the form's height of 327.
    QCOMPARE(controlsOf(form).TntStatusBar1->geometry(), QRect(0, 308, 655, 19));
    QCOMPARE(controlsOf(form).TntStatusBar1->panelWidth(0), 186);
    QCOMPARE(controlsOf(form).vords->count(), kDictionary.size());
    // Nothing is selected yet, so the position reads 0 and the total is the 104 entries of
    // kDictionary.
    QCOMPARE(controlsOf(form).TntStatusBar1->panelText(0), u"Термин 0, всего 104"_qs);
    QCOMPARE(controlsOf(form).TntBitBtn1->text(), u"?"_qs);
    QCOMPARE(controlsOf(form).b_add->toolTip(), u"Добавление нового термина"_qs);

    // Tab goes through the list, the view, the panel's controls and back to the list.
    QTRY_VERIFY(controlsOf(form).vords->hasFocus());
    // Each Tab must land on the next widget here, and the last one comes back to the list, so b_on
    // is not in the cycle.
    const QList<QWidget*> order = {controlsOf(form).perevod, controlsOf(form).b_add,        controlsOf(form).TntEdit1,
                                   controlsOf(form).b_del,   controlsOf(form).SpeedButton2, controlsOf(form).TntBitBtn1,
                                   controlsOf(form).vords};
    for (QWidget* next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void TestMainWindow::opensCentred()
{
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offCentre = form.frameGeometry().center() - available.center();
    // Allows two pixels of rounding between the frame's centre and the centre of the screen's
    // available area.
    QVERIFY2(offCentre.manhattanLength() <= 2, "centred on the screen's available area");
}

void TestMainWindow::startWithoutDictionary()
{
    QTemporaryDir empty;
    MessageRecorder messages;
    // Only construction is needed: the error comes from the constructor, before the window is ever
    // shown.
    TForm1 form(empty.path());
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].caption, u"Ошибка"_qs);
    QCOMPARE(messages.requests[0].icon, application::MessageIcon::Error);
    // The message names the full path of the missing file in the given folder.
    QVERIFY(messages.requests[0].text.contains(empty.path() + u"/Bilimor.dic"));
    QCOMPARE(controlsOf(form).vords->count(), 0);
    // With no dictionary the window still opens, empty and with a zero total.
    QCOMPARE(controlsOf(form).TntStatusBar1->panelText(0), u"Термин 0, всего 0"_qs);
}

void TestMainWindow::missingDictionaryInAFolderThatLooksLikeMarkup_data()
{
    QTest::addColumn<QString>("name");
    // Folder names that a rich-text label would render as a tag or an entity; the box must show
    // them as typed.
    QTest::addRow("a<b>b") << u"a<b>b"_qs;
    QTest::addRow("tag<b>dir") << u"tag<b>dir"_qs;
    QTest::addRow("an entity") << u"x&lt;y"_qs;
}

void TestMainWindow::missingDictionaryInAFolderThatLooksLikeMarkup()
{
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkdir(name));
    const QString folder = QDir(m_dir->path()).filePath(name);
    // The real box, as the user sees it.
    QStringList shown;
    // The timer fires only once the modal box's own event loop runs inside the TForm1 constructor
    // below, so the box can be read and then closed by its first button.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            // Only non-empty plain-text labels count, so the check fails if the path was put into
            // a rich-text label.
            if (label->textFormat() == Qt::PlainText && !label->text().isEmpty())
                shown.append(label->text());
        }
        box->buttons().first()->click();
    });
    TForm1 form(folder);
    // A QVERIFY inside the lambda only leaves the lambda, so its failure has to be checked here.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown.size(), 1);
    // The whole folder name, markup included, appears word for word in the one label.
    QCOMPARE(shown[0], u"Словарь терминов " + folder + u"/Bilimor.dic не найдена.\r\nПереустановите программу.");
}

void TestMainWindow::missingDictionaryOfALayout_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("text"); // <bin> and <share> stand for the folders
    QTest::addRow("a portable copy: the file beside it, then the installed place")
        << true
        << u"Словарь терминов <bin>/Bilimor.dic не найдена.\r\nПереустановите программу.\r\n"
           u"Искали также: <share>/Bilimor.dic"_qs;
    QTest::addRow("installed: the installed place alone")
        << false << u"Словарь терминов <share>/Bilimor.dic не найдена.\r\nПереустановите программу."_qs;
}

void TestMainWindow::missingDictionaryOfALayout()
{
    // No dictionary anywhere. The box names where the program expects it: beside a program in a
    // folder that the user may write (a copied portable folder), where it is installed otherwise.
    QFETCH(bool, writable);
    QFETCH(QString, text);
    const QString bin = QDir(m_dir->path()).filePath(u"copy/bin"_qs);
    const QString share = QDir(m_dir->path()).filePath(u"copy/share/bilimor"_qs);
    QVERIFY(QDir().mkpath(bin));
    // Both data variables point into the temporary folder, so no data folder of the machine
    // running the test can supply a dictionary.
    const testutil::ScopedVariable home("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(u"home"_qs)));
    const testutil::ScopedVariable dirs("XDG_DATA_DIRS", QFile::encodeName(m_dir->filePath(u"system"_qs)));
    // The predicate tells locate whether the program's folder is writable; the row's flag decides
    // between the portable and the installed layout.
    const dictionary::filelocations::FileLocations files =
        dictionary::filelocations::locate(bin, [writable](const QString&) { return writable; });
    QStringList shown;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        for (const QLabel* label : box->findChildren<QLabel*>()) {
            if (label->textFormat() == Qt::PlainText && !label->text().isEmpty())
                shown.append(label->text());
        }
        box->buttons().first()->click();
    });
    TForm1 form(files);
    if (QTest::currentTestFailed())
        return;
    // The placeholders are replaced with the real folders; exactly one label may show the text.
    QCOMPARE(shown, QStringList{text.replace(u"<bin>"_qs, bin).replace(u"<share>"_qs, share)});
    QCOMPARE(controlsOf(form).vords->count(), 0);
}

void TestMainWindow::loadThatFails_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QString>("reason"); // for a file that cannot be read: which, and why
    // An empty but non-null array writes an empty file; a null array, in the last row, stands for
    // a folder.
    QTest::addRow("empty file") << QByteArray("") << u"Файл \"%1\" пуст."_qs;
    QTest::addRow("no entries") << QByteArray("\xEF\xBB\xBFno bar") << QString();
    QTest::addRow("a folder in its place")
        << QByteArray() << u"Не удаётся открыть файл \"%1\".\nНа месте файла находится папка."_qs;
}

void TestMainWindow::loadThatFails()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QString, reason);
    const QString path = m_dir->filePath(u"Bilimor.dic"_qs);
    // Only a default-constructed QByteArray is null, so this branch is taken just for the folder
    // row: the file written by init is removed and a folder is made at its path.
    if (dictionary.isNull()) {
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
    } else {
        writeDictionary(m_dir->path(), dictionary);
    }
    MessageRecorder messages;
    // Answers are handed out in order, one for each box the load raises.
    messages.answers = {application::MessageAnswer::Ok, application::MessageAnswer::Cancel};
    QList<bool> lockedAndBusy;
    // Records, for each box, whether the list is locked from drawing and the hourglass shows at
    // that moment.
    messages.onRequest = [&](const application::MessageRequest&) {
        lockedAndBusy.append(lockedWindow() && application::screenCursor() == application::TCursor::crHourGlass);
    };
    TForm1 form(m_dir->path());
    // Every entry must be true; a single box raised outside the lock would add false.
    QVERIFY(!lockedAndBusy.contains(false)); // the boxes come while the load holds both
    const application::MessageRequest& last = messages.requests.last();
    QCOMPARE(last.caption, u"Кевортан"_qs);
    // The reason line is added only when the row gives one, with %1 replaced by the file's path;
    // the "no entries" row expects the bare message.
    QCOMPARE(last.text, u"Произошла ошибка при загрузски словаря. \r\nПереустановите программу."_qs +
                            (reason.isEmpty() ? QString() : u"\r\n\r\n"_qs + reason.arg(path)));
    QCOMPARE(last.icon, application::MessageIcon::None);
    QCOMPARE(last.buttons, application::MessageButtons::OkCancel);
    // After the load the lock is released and the cursor restored, even though it failed.
    QCOMPARE(lockedWindow(), nullptr);
    QCOMPARE(application::screenCursor(), application::TCursor::crDefault);
    QCOMPARE(controlsOf(form).TntStatusBar1->panelText(0), u"Термин 0, всего 0"_qs);
}

void TestMainWindow::reload()
{
    MessageRecorder messages;
    // The non-Unicode platform makes the first load raise one warning, so the reload below can
    // show it is not repeated.
    platforminfo::overrideWin32Platform(platforminfo::kNonUnicodePlatform);
    TForm1 form(m_dir->path());
    QCOMPARE(messages.requests.size(), 1); // the platform warning
    const QFont font = controlsOf(form).vords->font();
    controlsOf(form).TntEdit1->setText(u"суд"_qs);
    controlsOf(form).perevod->setText(u"что было показано"_qs);
    controlsOf(form).vords->setItemIndex(2);

    writeUserTerms(m_dir->path(), {u"Абзац|абзац"_qs});
    // Calling FormCreate again is the reload: it reads the dictionary and the user terms written
    // just above.
    form.FormCreate(nullptr);
    QCOMPARE(messages.requests.size(), 1); // no second warning
    QCOMPARE(controlsOf(form).vords->font(), font);
    QCOMPARE(controlsOf(form).TntEdit1->Text(), u"суд"_qs);
    QCOMPARE(controlsOf(form).perevod->Text(), u"что было показано"_qs);
    // The selection is cleared, but the edit and the view keep their text.
    QCOMPARE(controlsOf(form).vords->ItemIndex(), -1);
    // 104 dictionary entries plus the one user term give 105.
    QCOMPARE(controlsOf(form).TntStatusBar1->panelText(0), u"Термин 0, всего 105"_qs);
    QCOMPARE(lockedWindow(), nullptr);
}

void TestMainWindow::reloadEndedByAnError()
{
    // A reload whose message box raises (the dictionary has become short, and showing its
    // message fails): the list draws again and the cursor is the default one.
    MessageRecorder messages;
    TForm1 form(m_dir->path());
    writeDictionary(m_dir->path(), QStringList{u"Закон|мыйзам"_qs});
    // Set from inside the hook, so the state during the box can be compared after the exception
    // has left FormCreate.
    application::TCursor cursorWhenTold = application::TCursor::crDefault;
    QWidget* lockedWhenTold = nullptr;
    messages.onRequest = [&](const application::MessageRequest&) {
        cursorWhenTold = application::screenCursor();
        lockedWhenTold = lockedWindow();
        // The exception is thrown from inside the box request, in the middle of the reload.
        throw std::runtime_error("the message box failed");
    };
    // The exception must reach the caller, not be swallowed by the reload.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.FormCreate(nullptr));
    QCOMPARE(cursorWhenTold, application::TCursor::crHourGlass);
    // During the box the list itself was the locked window; afterwards the lock and the hourglass
    // are both gone.
    QCOMPARE(lockedWhenTold, controlsOf(form).vords);
    QCOMPARE(application::screenCursor(), application::TCursor::crDefault);
    QCOMPARE(lockedWindow(), nullptr);
}

void TestMainWindow::nonUnicodePlatform()
{
    MessageRecorder messages;
    platforminfo::overrideWin32Platform(platforminfo::kNonUnicodePlatform);
    TForm1 form(m_dir->path());
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests[0].caption, u"Внимание"_qs);
    QCOMPARE(messages.requests[0].icon, application::MessageIcon::Warning);
    QVERIFY(messages.requests[0].text.startsWith(u"Данная версия программы расчитана"_qs));
    // Besides the warning, the list shows the entries with other letters: Єкмєт and Їй appear
    // where the dictionary has Өкмөт and Үй.
    QVERIFY(!form.IsUnicodePlatform());
    const QStringList items = controlsOf(form).vords->items().toStringList();
    QVERIFY(items.contains(u"Єкмєт"_qs));
    QVERIFY(items.contains(u"Їй"_qs));
    QVERIFY(!items.contains(u"Өкмөт"_qs));
}

void TestMainWindow::interfaceFont_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("face");
    // The installed name is lower-case, yet the face is reported with its own capitals, so the
    // match ignores case; without it, MS Sans Serif is used.
    QTest::addRow("installed") << QStringList{u"Arial"_qs, u"microsoft sans serif"_qs} << u"Microsoft Sans Serif"_qs;
    QTest::addRow("missing") << QStringList{u"Arial"_qs} << u"MS Sans Serif"_qs;
}

void TestMainWindow::interfaceFont()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, face);
    // Replaces the list of installed families that the window sees when it picks its face.
    application::overrideFontFamilies(installed);
    TForm1 form(m_dir->path());
    QCOMPARE(form.UIFontName(), face);
    for (QWidget* w :
         {static_cast<QWidget*>(&form), static_cast<QWidget*>(controlsOf(form).vords),
          static_cast<QWidget*>(controlsOf(form).perevod), static_cast<QWidget*>(controlsOf(form).TntEdit1),
          static_cast<QWidget*>(controlsOf(form).TntBitBtn1)})
        QCOMPARE(w->font().family(), face);
}

void TestMainWindow::stayOnTop()
{
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The position is kept to show that toggling the flag leaves the window where it was.
    const QPoint place = form.pos();
    QTest::mouseClick(controlsOf(form).b_on, Qt::LeftButton);
    QVERIFY(form.StayOnTop());
    QVERIFY(controlsOf(form).b_on->down());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Changing a widget's window flags can hide a Qt window, so the test waits until it is visible
    // again.
    QTRY_VERIFY(form.isVisible());
    QCOMPARE(form.pos(), place);
    QTest::mouseClick(controlsOf(form).b_on, Qt::LeftButton);
    QVERIFY(!form.StayOnTop());
    QVERIFY(!controlsOf(form).b_on->down());
    QVERIFY(!form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTRY_VERIFY(form.isVisible());

    // The keyboard stays where it was, in the edit, both ways.
    controlsOf(form).TntEdit1->setFocus();
    QCOMPARE(form.focusWidget(), controlsOf(form).TntEdit1);
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(controlsOf(form).b_on, Qt::LeftButton);
        QTRY_VERIFY(form.isVisible());
        QCOMPARE(form.focusWidget(), controlsOf(form).TntEdit1);
    }
}

void TestMainWindow::resizeKeepsButtonsAtTheRight()
{
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Asks for a size below the minimum, which the form must then raise to.
    form.resize(100, 50); // below the minimum
    // Wide enough at least for the direction button between the search button and "?".
    QTRY_COMPARE(form.width() + 2 * TForm1::kFrameWidth, 462);
    // The height is likewise held at a minimum: 73 plus 27 gives 100.
    QCOMPARE(form.height() + 27, 100);
    // With a frame of 4 on each side, 462 less 8 leaves a client width of 454, which is where b_on
    // ends: 429 plus 25. "?" stays 30 pixels to its left.
    QCOMPARE(controlsOf(form).b_on->x(), 429);
    QCOMPARE(controlsOf(form).TntBitBtn1->x(), 399);
    QVERIFY(controlsOf(form).b_dir->geometry().right() < controlsOf(form).TntBitBtn1->x());
    QCOMPARE(controlsOf(form).b_add->x(), 256);
    QCOMPARE(controlsOf(form).b_del->x(), 283);
    QCOMPARE(controlsOf(form).SpeedButton2->x(), 319);
    form.resize(800, 400);
    // When wider than the minimum, b_on follows the right edge: 775 plus 25 gives 800.
    QTRY_COMPARE(controlsOf(form).b_on->x() + controlsOf(form).b_on->width(), 800); // flush with the right edge
    QCOMPARE(controlsOf(form).TntBitBtn1->x(), controlsOf(form).b_on->x() - 30);
}

void TestMainWindow::hintInStatusPanel()
{
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Clicks an empty point of the panel at x 450, past the search button, which ends at 344, and
    // before "?", which starts at 600.
    QTest::mouseClick(controlsOf(form).TntPanel1, Qt::LeftButton, {}, QPoint(450, 15));
    QTest::mouseMove(controlsOf(form).b_add, QPoint(12, 12));
    QTRY_COMPARE(controlsOf(form).TntStatusBar1->panelText(1), u"Добавление нового термина"_qs);
    QTest::mouseMove(controlsOf(form).SpeedButton2, QPoint(12, 12));
    QTRY_COMPARE(controlsOf(form).TntStatusBar1->panelText(1), u"Поиск по словарю"_qs);
    QTest::mouseMove(controlsOf(form).vords->viewport(), QPoint(30, 30));
    QTRY_COMPARE(controlsOf(form).TntStatusBar1->panelText(1), QString());
}

void TestMainWindow::positionTextShownWhole()
{
    // Six-digit counts: status panel 0 grows past its width of 186 to show its whole text, and
    // the hint panel moves to its right.
    writeDictionary(m_dir->path(), fillerEntries(100000));
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Index 64486 is shown as term 64487, since the panel counts from one.
    controlsOf(form).vords->setItemIndex(64486);
    form.vordsDblClick(controlsOf(form).vords);
    TTntStatusBar& bar = *controlsOf(form).TntStatusBar1;
    // Both counts have five or six digits here, which makes the text wider than the panel's usual
    // 186.
    QCOMPARE(bar.panelText(0), u"Термин 64487, всего 100000"_qs);
    const int textWidth = bar.fontMetrics().horizontalAdvance(bar.panelText(0));
    QVERIFY(bar.panelWidth(0) > 186);
    // Seven pixels cover the frame and the margin beside the text.
    QVERIFY(bar.panelWidth(0) >= textWidth + 7); // the frame and the space beside the text
    // Panel 1 starts exactly where panel 0 ends.
    QCOMPARE(bar.panelRect(1).left(), bar.panelWidth(0));
}

void TestMainWindow::twoAboutBoxes()
{
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    struct Seen
    {
        // A QPointer becomes null once its box is deleted, which shows whether the command freed
        // the box.
        QPointer<TForm3> box;
        bool asDesigned = false;
        QPoint offCentre;
        bool buttonFocused = false;
        bool stayedOnEsc = false;
    };
    QList<Seen> seen;
    for (int round = 0; round < 2; ++round) {
        // Looked at, then closed with its OK button, whatever was seen: a box left open would
        // hold the test.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<TForm3*>(QApplication::activeModalWidget());
            if (!box)
                return;
            Seen s;
            s.box = box;
            s.asDesigned = box->Button1->isVisible() && box->TntLabel7->isVisible() && box->Bevel1->isVisible() &&
                           box->windowTitle() == u"О программе" && box->size() == QSize(388, 153) &&
                           !box->windowFlags().testFlag(Qt::FramelessWindowHint);
            s.offCentre = box->geometry().center() - form.geometry().center();
            s.buttonFocused = box->focusWidget() == box->Button1;
            // The box stays up on Esc; it is closed by its OK button below in any case.
            QTest::keyClick(box, Qt::Key_Escape); // no cancel button: the box stays
            s.stayedOnEsc = box->isVisible();
            seen.append(s);
            QTest::mouseClick(box->Button1, Qt::LeftButton);
        });
        QTest::mouseClick(controlsOf(form).TntBitBtn1, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(seen.size(), 2);
    for (const Seen& s : seen) {
        // Checked after both rounds, when each box has been closed and deleted.
        QVERIFY(s.box.isNull()); // each command frees its box; the next makes a fresh one
        QVERIFY(s.asDesigned);
        // Eight pixels of rounding are allowed between the box's centre and the main window's
        // centre.
        QVERIFY2(s.offCentre.manhattanLength() <= 8, "centred over the main window");
        QVERIFY(s.buttonFocused);
        QVERIFY(s.stayedOnEsc);
    }
}

void TestMainWindow::enterOrSpaceOnAFocusedButton_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Each of the four buttons gets three rows, one for each key: twelve rows in all.
    for (const QString& button : {u"b_add"_qs, u"b_del"_qs, u"SpeedButton2"_qs, u"TntBitBtn1"_qs}) {
        QTest::addRow("%s, Enter", qPrintable(button)) << button << int(Qt::Key_Return);
        QTest::addRow("%s, Enter of the keypad", qPrintable(button)) << button << int(Qt::Key_Enter);
        QTest::addRow("%s, Space", qPrintable(button)) << button << int(Qt::Key_Space);
    }
}

void TestMainWindow::enterOrSpaceOnAFocusedButton()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    MessageRecorder messages;
    writeUserTerms(m_dir->path(), {u"Абзац|абзац"_qs});
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* pressed = form.findChild<TTntBitBtn*>(button);
    QVERIFY(pressed);
    // The spy counts clicked signals, so one key must give exactly one click, neither none nor
    // two.
    QSignalSpy clicks(pressed, &QPushButton::clicked);
    // The add dialog and the About box close again as soon as they are up.
    QTimer::singleShot(0, &form, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    // The timer set just above closes whatever modal window a button opens, so the key press
    // returns.
    pressed->setFocus();
    QTest::keyClick(pressed, Qt::Key(key));
    QCOMPARE(clicks.count(), 1);
}

void TestMainWindow::tabToAboutAndEnter()
{
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTRY_VERIFY(controlsOf(form).vords->hasFocus());
    // Tab stops at the edit, or at "?" if the edit does not come first.
    while (QApplication::focusWidget() != controlsOf(form).TntBitBtn1 &&
           QApplication::focusWidget() != controlsOf(form).TntEdit1)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The edit has focus at this point, and Enter there must not open the About box.
    QTest::keyClick(controlsOf(form).TntEdit1, Qt::Key_Return); // Enter in the edit presses nothing
    QVERIFY(!QApplication::activeModalWidget());
    while (QApplication::focusWidget() != controlsOf(form).TntBitBtn1)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Set only when the About box actually opened.
    bool aboutShown = false;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<TForm3*>(QApplication::activeModalWidget());
        if (!box)
            return;
        aboutShown = true;
        QTest::keyClick(box->Button1, Qt::Key_Return); // its focused OK button closes it
    });
    QTest::keyClick(controlsOf(form).TntBitBtn1, Qt::Key_Return);
    QVERIFY(aboutShown);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestMainWindow::deletionQuestionTakesNoEscOrCloseBox()
{
    writeUserTerms(m_dir->path(), {u"Абзац|абзац"_qs});
    // Kept to prove below that answering No leaves the user-terms file byte for byte the same.
    const QByteArray stored = testutil::readAll(QDir(m_dir->path()).filePath(u"Термины пользователя.txt"_qs));
    TForm1 form(m_dir->path());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Selects the user term, looked up by its text because its place in the list depends on
    // sorting.
    controlsOf(form).vords->setItemIndex(
        static_cast<int>(controlsOf(form).vords->items().toStringList().indexOf(u"Абзац"_qs)));
    // The real question, as the user sees it: Esc and the close box leave it up; No answers it.
    QList<bool> upAfter;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->text(), u"Действительно хотите удалить?\nАбзац"_qs);
        // Esc first, then the close box through the window handle; after each, the box must still
        // be visible.
        QTest::keyClick(box, Qt::Key_Escape);
        upAfter.append(box->isVisible());
        box->windowHandle()->close();
        upAfter.append(box->isVisible());
        // No closes the box and must keep the term.
        box->button(QMessageBox::No)->click();
    });
    QTest::mouseClick(controlsOf(form).b_del, Qt::LeftButton);
    if (QTest::currentTestFailed())
        return;
    // Both attempts to dismiss the box left it up.
    QCOMPARE(upAfter, (QList<bool>{true, true}));
    QVERIFY(!QApplication::activeModalWidget());
    // The file is unchanged, so answering No deleted nothing.
    QCOMPARE(testutil::readAll(QDir(m_dir->path()).filePath(u"Термины пользователя.txt"_qs)), stored);
}

// Creates the application object that the widgets need, runs every test slot, and returns the
// result as the exit code.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
