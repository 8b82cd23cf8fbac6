#include "dictionary/dictionarystore.h"
#include "platform/textservices.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using testutil::readAll;

namespace {

const QString kSourceDir = QStringLiteral(BILIMOR_SOURCE_DIR "/data");

// Terms that stand twice on purpose, with different senses. None at present.
const QSet<QString> kIntendedHomonyms;

// Words that have a plural of their own meaning beside a singular that is a term too.
const QSet<QString> kPluralsOfTheirOwn = {
    u"выборы"_qs,  // elections, beside Выбор, a choice
    u"часы"_qs,    // a clock, beside Час, an hour
    u"очки"_qs,    // glasses, beside Очко, a point
    u"духи"_qs,    // perfume, beside Дух, the spirit
    u"права"_qs,   // a driving licence, beside Право, a right
    u"весы"_qs,    // scales, beside Вес, a weight
    u"супруги"_qs, // a married couple, beside Супруг, a husband
    u"кадры"_qs,   // the staff of an office, beside Кадр, a frame of a film
    u"роды"_qs,    // childbirth, beside Род, a kin or a genus
};

// Words that only look like a plural of another term.
const QSet<QString> kNoPlurals = {
    u"возрасти"_qs, // to grow, beside Возраст
    u"почти"_qs,    // almost, beside Почта
    u"среди"_qs,    // among, beside Среда
};

// Headwords that once stood only in the plural, where Russian has a singular: the singular is
// the headword, and the plural's sense a line of it.
const QList<std::pair<QString, QString>> kSingulars = {
    {u"Показания"_qs, u"Показание"_qs},
    {u"Лёгкие"_qs, u"Лёгкое"_qs},
    {u"Наушники"_qs, u"Наушник"_qs},
    {u"Близнецы"_qs, u"Близнец"_qs},
    {u"Ценные бумаги"_qs, u"Ценная бумага"_qs},
    {u"Смягчающие обстоятельства"_qs, u"Смягчающее обстоятельство"_qs},
    {u"Затраты"_qs, u"Затрата"_qs},
};

struct Entry
{
    QString file; // the domain file's name
    int line;     // its line number there, from 1
    QString text;

    QString term() const { return text.section(u'|', 0, 0); }
    QStringList translation() const { return text.section(u'|', 1).split(u'\t'); }
    QByteArray where() const { return (file + u':' + QString::number(line) + u": " + text).toUtf8(); }
};

// A translation line's label: "(юр.) берене" gives "(юр.)"; a line without one gives nothing.
QString labelOf(const QString& piece)
{
    if (!piece.startsWith(u'('))
        return {};
    const qsizetype close = piece.indexOf(u')');
    return close < 0 ? piece : piece.left(close + 1);
}

} // namespace

class TestBundledDictionary : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyLineIsAnEntry();
    void onlyCyrillicLetters();
    void labelsAreInTheLegend();
    void noTermTwiceByAccident();
    void dictionaryForms();
    void singularsOfFormerPlurals();
    void crossReferencesResolve();
    void coversTheAlphabet();
    void packedFileLoadsEveryLine();

private:
    QList<Entry> m_entries;
    QSet<QString> m_legend;
};

void TestBundledDictionary::initTestCase()
{
    // The domain files: UTF-8 without a byte-order mark, one entry a line, "#" comments.
    const QDir terms(kSourceDir + u"/terms");
    const QStringList files = terms.entryList({u"*.txt"_qs}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString& name : files) {
        const QByteArray bytes = readAll(terms.filePath(name));
        QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), qPrintable(name));
        const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
        int entries = 0;
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].isEmpty() || lines[i].startsWith(u'#'))
                continue;
            m_entries.append({name, i + 1, lines[i]});
            ++entries;
        }
        QVERIFY2(entries > 0, qPrintable(name));
    }
    QVERIFY(m_entries.size() >= 12000);

    const QStringList legend = QString::fromUtf8(readAll(kSourceDir + u"/labels.txt")).split(u'\n');
    for (const QString& row : legend) {
        if (!row.isEmpty() && !row.startsWith(u'#'))
            m_legend.insert(row.section(u'\t', 0, 0));
    }
    QVERIFY(!m_legend.isEmpty());
}

void TestBundledDictionary::everyLineIsAnEntry()
{
    for (const Entry& e : std::as_const(m_entries)) {
        QVERIFY2(e.text.count(u'|') == 1, e.where());
        const QString term = e.term();
        QVERIFY2(!term.isEmpty() && term.trimmed() == term && !term.contains(u"  "), e.where());
        QVERIFY2(term.at(0).isUpper(), e.where()); // a glossary heading
        QVERIFY2(!e.text.contains(u'\r'), e.where());
        for (const QString& piece : e.translation())
            QVERIFY2(!piece.isEmpty() && piece.trimmed() == piece && !piece.contains(u"  "), e.where());
    }
}

void TestBundledDictionary::onlyCyrillicLetters()
{
    // Russian and Kyrgyz are both written in Cyrillic: a Latin look-alike ("o" for "о") or a letter
    // of another Turkic alphabet ("қ", "ғ") inside a word is a typo that no reader can see.
    static const QRegularExpression letters(u"\\p{L}"_qs);
    static const QString kyrgyzOnly = u"ӨөҮүҢң"_qs;
    for (const Entry& e : std::as_const(m_entries)) {
        for (auto it = letters.globalMatch(e.text); it.hasNext();) {
            const QChar c = it.next().captured().at(0);
            const bool russian = (c >= u'А' && c <= u'я') || c == u'Ё' || c == u'ё';
            QVERIFY2(russian || kyrgyzOnly.contains(c), QByteArray(e.where() + " holds " + QString(c).toUtf8()));
        }
        // The Kyrgyz letters have no place in the Russian term.
        for (const QChar c : kyrgyzOnly)
            QVERIFY2(!e.term().contains(c), e.where());
    }
}

void TestBundledDictionary::labelsAreInTheLegend()
{
    for (const Entry& e : std::as_const(m_entries)) {
        for (const QString& piece : e.translation()) {
            const QString label = labelOf(piece);
            if (label.isEmpty())
                continue;
            QVERIFY2(m_legend.contains(label), e.where());
            // A label begins the line and a translation follows it.
            QVERIFY2(piece.size() > label.size() + 1 && piece.at(label.size()) == u' ', e.where());
        }
    }
}

void TestBundledDictionary::noTermTwiceByAccident()
{
    QHash<QString, const Entry*> seen;
    for (const Entry& e : std::as_const(m_entries)) {
        const QString term = textservices::toLower(e.term());
        const auto earlier = seen.constFind(term);
        QVERIFY2(
            earlier == seen.cend() || kIntendedHomonyms.contains(term),
            QByteArray(e.where() + "\n  also at " + (earlier == seen.cend() ? QByteArray() : (*earlier)->where())));
        seen.insert(term, &e);
    }
}

void TestBundledDictionary::dictionaryForms()
{
    // Nouns stand in the singular: a one-word term that reads as the plural of another term is a
    // slip ("Налоги" beside "Налог", "Книги" beside "Книга"), unless the plural has a sense of
    // its own.
    QSet<QString> terms;
    for (const Entry& e : std::as_const(m_entries))
        terms.insert(textservices::toLower(e.term()));
    for (const Entry& e : std::as_const(m_entries)) {
        const QString term = textservices::toLower(e.term());
        if (term.contains(u' ') || term.size() < 4 || kPluralsOfTheirOwn.contains(term) || kNoPlurals.contains(term))
            continue;
        if (!term.endsWith(u'ы') && !term.endsWith(u'и'))
            continue;
        const QString stem = term.chopped(1);
        for (const QChar ending : u" аяьйо"_qs) {
            const QString singular = ending == u' ' ? stem : stem + ending;
            QVERIFY2(!terms.contains(singular), QByteArray(e.where() + " beside " + singular.toUtf8()));
        }
    }
}

void TestBundledDictionary::singularsOfFormerPlurals()
{
    QSet<QString> terms;
    for (const Entry& e : std::as_const(m_entries))
        terms.insert(e.term());
    for (const auto& [plural, singular] : kSingulars) {
        QVERIFY2(!terms.contains(plural), qPrintable(plural));
        QVERIFY2(terms.contains(singular), qPrintable(singular));
    }
}

void TestBundledDictionary::crossReferencesResolve()
{
    // A line "(к.) Инъекция" points a common word to the standard term: that term is a headword,
    // written as it stands there, and no entry points to itself.
    QSet<QString> terms;
    for (const Entry& e : std::as_const(m_entries))
        terms.insert(e.term());
    const QString see = u"(к.) "_qs;
    int pointers = 0;
    for (const Entry& e : std::as_const(m_entries)) {
        for (const QString& piece : e.translation()) {
            if (!piece.startsWith(see))
                continue;
            const QString target = piece.mid(see.size());
            QVERIFY2(terms.contains(target), e.where());
            QVERIFY2(target != e.term(), e.where());
            ++pointers;
        }
    }
    QVERIFY(pointers > 0);
}

void TestBundledDictionary::coversTheAlphabet()
{
    QSet<QChar> initials;
    bool kyrgyzLetters = false;
    for (const Entry& e : std::as_const(m_entries)) {
        initials.insert(e.text.at(0));
        kyrgyzLetters = kyrgyzLetters || e.text.contains(u'ө') || e.text.contains(u'ү') || e.text.contains(u'ң');
    }
    for (const QChar letter : u"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ"_qs)
        QVERIFY2(initials.contains(letter), qPrintable(QString(letter)));
    QVERIFY(kyrgyzLetters);
}

void TestBundledDictionary::packedFileLoadsEveryLine()
{
    // The build joins the domain files and packs them beside the executables; loaded as the
    // viewer loads it (without any terms a user may have added there), every line is an entry of
    // its own and nothing is reported.
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(BILIMOR_OUTPUT_DIR "/Bilimor.dic"), dir.filePath(u"Bilimor.dic"_qs)));
    dictionary::DictionaryStore store(dir.path());
    const dictionary::LoadResult result = store.load_dic(true);
    QCOMPARE(result.outcome, dictionary::LoadResult::Outcome::Loaded);
    QVERIFY(result.messages.isEmpty());
    QCOMPARE(store.count(), m_entries.size());
}

QTEST_GUILESS_MAIN(TestBundledDictionary)
#include "tst_bundleddictionary.moc"
