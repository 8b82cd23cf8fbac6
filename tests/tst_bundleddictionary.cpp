#include "dictionarystore.h"
#include "testutil.h"
#include "textservices.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using testutil::readAll;

namespace {

// Terms that stand twice on purpose, with different senses. None at present.
const QSet<QString> kIntendedHomonyms;

} // namespace

class TestBundledDictionary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyLineIsAnEntry();
    void noTermTwiceByAccident();
    void coversTheAlphabet();
    void packedFileLoadsEveryLine();

private:
    QByteArray m_source;
    QStringList m_lines;
};

void TestBundledDictionary::initTestCase()
{
    m_source = readAll(QStringLiteral(BILIMOR_SOURCE_DIR "/data/dictionary.txt"));
    QVERIFY(m_source.startsWith("\xEF\xBB\xBF"));
    m_lines = QString::fromUtf8(m_source.mid(3)).split(u'\n');
    if (m_lines.last().isEmpty())
        m_lines.removeLast();
    QVERIFY(m_lines.size() >= 500);
}

void TestBundledDictionary::everyLineIsAnEntry()
{
    for (const QString& line : std::as_const(m_lines)) {
        const QString term = line.section(u'|', 0, 0);
        const QString translation = line.section(u'|', 1);
        QVERIFY2(line.contains(u'|') && !term.isEmpty() && !translation.isEmpty(), qPrintable(line));
        QVERIFY2(!line.contains(u'\r') && term.trimmed() == term, qPrintable(line));
        QVERIFY2(term.at(0).isUpper(), qPrintable(line)); // a glossary heading
        for (const QString& piece : translation.split(u'\t'))
            QVERIFY2(!piece.isEmpty() && piece.trimmed() == piece, qPrintable(line));
    }
}

void TestBundledDictionary::noTermTwiceByAccident()
{
    QSet<QString> seen;
    for (const QString& line : std::as_const(m_lines)) {
        const QString term = textservices::toLower(line.section(u'|', 0, 0));
        QVERIFY2(!seen.contains(term) || kIntendedHomonyms.contains(term), qPrintable(line));
        seen.insert(term);
    }
}

void TestBundledDictionary::coversTheAlphabet()
{
    QSet<QChar> initials;
    bool kyrgyzLetters = false;
    for (const QString& line : std::as_const(m_lines)) {
        initials.insert(line.at(0));
        kyrgyzLetters = kyrgyzLetters || line.contains(u'ө') || line.contains(u'ү') || line.contains(u'ң');
    }
    for (const QChar letter : u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ"_qs)
        QVERIFY2(initials.contains(letter), qPrintable(QString(letter)));
    QVERIFY(kyrgyzLetters);
}

void TestBundledDictionary::packedFileLoadsEveryLine()
{
    // The build packs the source beside the executables; loaded as the viewer loads it (without
    // any terms a user may have added there), every line is an entry of its own and nothing is
    // reported.
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(BILIMOR_OUTPUT_DIR "/Bilimor.dic"), dir.filePath(u"Bilimor.dic"_qs)));
    DictionaryStore store(dir.path());
    PlainTermItems items;
    QStringList messages;
    QVERIFY(store.load_dic(items, true, [&](const QString&, const QString& text) { messages.append(text); }));
    QVERIFY(messages.isEmpty());
    QCOMPARE(store.count(), m_lines.size());
}

QTEST_GUILESS_MAIN(TestBundledDictionary)
#include "tst_bundleddictionary.moc"
