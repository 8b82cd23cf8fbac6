/*
 * Checks that StateDump keeps a JSON file describing the main window up to date as the window
 * changes. Each test gets a fresh temporary folder holding a dictionary, a shown TForm1 built on
 * those file locations, and a StateDump writing state.json in the same folder. Tests read the file
 * back with readDump. Because the file follows the window without being asked, most checks poll it
 * with QTRY macros; only the serial test calls update directly.
 */
#include "guitest.h"
#include "mainwindowtest.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "ui/BilimorU.h"
#include "ui/statedump.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace testfiles;

namespace {

// A missing or unreadable file gives an empty object whose values read as null, so the polling
// macros simply retry until the file has been written.
QJsonObject readDump(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestStateDump : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void followsTheWindow();
    void tellsTheFocusedEdit();
    void writesOnlyChanges();
    void tellsTheModalWindow();

private:
    // Held by pointer so init and cleanup can build and destroy everything afresh for each test.
    QTemporaryDir* m_dir = nullptr;
    MessageRecorder* m_messages = nullptr;
    TForm1* m_form = nullptr;
    StateDump* m_dump = nullptr;
    QString m_path;
    dictionary::filelocations::FileLocations m_files;
};

void TestStateDump::init()
{
    m_dir = new QTemporaryDir;
    m_messages = new MessageRecorder;
    const QString data = m_dir->filePath(u"share"_qs);
    QVERIFY(QDir().mkpath(data));
    // Two named entries plus 100 filler ones make the 102 that the count field must report.
    writeDictionary(data, QStringList{u"Закон|мыйзам"_qs, u"Абзац|абзац\tбөлүм"_qs} + fillerEntries(100));
    m_files = {dictionary::filelocations::Layout::Installed, data + u"/Bilimor.dic",
               m_dir->filePath(u"home/terms.txt"_qs)};
    m_form = new TForm1(m_files);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    m_path = m_dir->filePath(u"state.json"_qs);
    // followsTheWindow reads the file at once without polling, so constructing the dump must
    // already write it.
    m_dump = new StateDump(*m_form, m_files, m_path);
}

void TestStateDump::cleanup()
{
    // Torn down in reverse order of creation, the dump before the form it was given.
    delete m_dump;
    delete m_form;
    delete m_messages;
    delete m_dir;
}

void TestStateDump::followsTheWindow()
{
    QJsonObject state = readDump(m_path);
    QCOMPARE(state.value(u"layout"_qs).toString(), u"installed"_qs);
    QCOMPARE(state.value(u"dictionary"_qs).toString(), m_files.dictionaryPath);
    QCOMPARE(state.value(u"userTerms"_qs).toString(), m_files.userTermsPath);
    QCOMPARE(state.value(u"visible"_qs).toBool(), true);
    QCOMPARE(state.value(u"count"_qs).toInt(), 102);
    QVERIFY(state.value(u"modal"_qs).isNull());
    const QJsonArray edit = state.value(u"controls"_qs).toObject().value(u"TntEdit1"_qs).toArray();
    // Each control entry holds four numbers; the first two are the control's global top-left
    // corner and the third is its width.
    QCOMPARE(edit.size(), 4);
    QCOMPARE(QPoint(edit[0].toInt(), edit[1].toInt()), controlsOf(*m_form).TntEdit1->mapToGlobal(QPoint(0, 0)));
    QCOMPARE(edit[2].toInt(), controlsOf(*m_form).TntEdit1->width());
    QVERIFY(state.value(u"controls"_qs).toObject().contains(u"b_add"_qs));
    QVERIFY(state.value(u"controls"_qs).toObject().contains(u"b_del"_qs));

    // Typing looks the term up: the dump follows without being asked.
    controlsOf(*m_form).TntEdit1->setText(u"абзац"_qs);
    QTRY_COMPARE(readDump(m_path).value(u"edit"_qs).toString(), u"абзац"_qs);
    state = readDump(m_path);
    // The lookup selects an entry in the word list, and the dump reports that index, its term and
    // the translation text shown.
    QCOMPARE(state.value(u"selected"_qs).toInt(), controlsOf(*m_form).vords->ItemIndex());
    QCOMPARE(state.value(u"term"_qs).toString(), u"Абзац"_qs);
    QCOMPARE(state.value(u"entry"_qs).toString(), controlsOf(*m_form).perevod->Text());
    QVERIFY(state.value(u"entry"_qs).toString().contains(u"бөлүм"_qs));
}

void TestStateDump::tellsTheFocusedEdit()
{
    // What was typed where, also in a dialog, whose edits the rest of the state does not show.
    m_form->activateWindow();
    controlsOf(*m_form).TntEdit1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), controlsOf(*m_form).TntEdit1);
    controlsOf(*m_form).TntEdit1->setText(u"зак"_qs);
    QTRY_COMPARE(readDump(m_path).value(u"focus"_qs).toObject().value(u"text"_qs).toString(), u"зак"_qs);
    QCOMPARE(readDump(m_path).value(u"focus"_qs).toObject().value(u"name"_qs).toString(), u"TntEdit1"_qs);

    // The memo is not one of the form's usual controls, yet the focus entry must still report its
    // name and its multi-line text.
    TTntMemo memo(m_form);
    memo.setObjectName(u"TntMemo1"_qs);
    memo.show();
    memo.setFocus();
    memo.setPlainText(u"бир\nэки"_qs);
    QTRY_COMPARE(readDump(m_path).value(u"focus"_qs).toObject().value(u"name"_qs).toString(), u"TntMemo1"_qs);
    QCOMPARE(readDump(m_path).value(u"focus"_qs).toObject().value(u"text"_qs).toString(), u"бир\nэки"_qs);
}

void TestStateDump::writesOnlyChanges()
{
    // The serial counts writes. An update with nothing changed must leave it alone, and one change
    // must raise it by exactly one.
    const int serial = readDump(m_path).value(u"serial"_qs).toInt();
    QVERIFY(serial > 0);
    m_dump->update();
    QCOMPARE(readDump(m_path).value(u"serial"_qs).toInt(), serial);
    controlsOf(*m_form).TntEdit1->setText(u"закон"_qs);
    m_dump->update();
    const QJsonObject state = readDump(m_path);
    QCOMPARE(state.value(u"serial"_qs).toInt(), serial + 1);
    QCOMPARE(state.value(u"term"_qs).toString(), u"Закон"_qs);
}

void TestStateDump::tellsTheModalWindow()
{
    QMessageBox box(QMessageBox::Information, u"Удаление термина"_qs, u"Действительно хотите удалить?"_qs,
                    QMessageBox::Yes | QMessageBox::No);
    box.setObjectName(u"box"_qs);
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
    // An application-modal box must appear in the modal entry with its object name, title and
    // text; once the box is hidden the entry turns null again.
    QTRY_VERIFY(readDump(m_path).value(u"modal"_qs).isObject());
    const QJsonObject modal = readDump(m_path).value(u"modal"_qs).toObject();
    QCOMPARE(modal.value(u"name"_qs).toString(), u"box"_qs);
    QCOMPARE(modal.value(u"title"_qs).toString(), u"Удаление термина"_qs);
    QCOMPARE(modal.value(u"text"_qs).toString(), u"Действительно хотите удалить?"_qs);
    box.hide();
    QTRY_VERIFY(readDump(m_path).value(u"modal"_qs).isNull());
}

QTEST_MAIN(TestStateDump)
#include "tst_statedump.moc"
