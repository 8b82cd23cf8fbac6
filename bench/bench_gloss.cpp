// The glossary of a whole text, with the 1,000,000-entry generated dictionary (the larger list is
// the harder case: the table of its terms' word sequences is made at each call, and more of the
// text's phrases begin some term; Hunspell's side does not depend on the list):
//  - a text of 1,000,000 characters (about 150,000 words: a megabyte in windows-1251), inflected
//    forms of the dictionary's terms among other words, glossed in process once the word forms
//    are loaded, next to `hunspell -d ru_RU -s` over the same text as a process fed the text
//    (target: at most half its time), each the median of 3 runs;
//  - a text of 60,000 words, glossed as the window would, on one thread (target: under 1 s).

#include "benchutil.h"
#include "generator.h"
#include "lookup/indexeddictionary.h"
#include "lookup/wordforms.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The words that stand between the terms of any Russian text, the most frequent first.
const QStringList kFunctionWords = {
    u"в"_qs,     u"и"_qs,     u"на"_qs,  u"с"_qs,   u"по"_qs,       u"не"_qs,         u"что"_qs,     u"о"_qs,
    u"к"_qs,     u"для"_qs,   u"из"_qs,  u"от"_qs,  u"а"_qs,        u"при"_qs,        u"или"_qs,     u"как"_qs,
    u"за"_qs,    u"это"_qs,   u"его"_qs, u"их"_qs,  u"также"_qs,    u"который"_qs,    u"которые"_qs, u"быть"_qs,
    u"может"_qs, u"если"_qs,  u"то"_qs,  u"до"_qs,  u"после"_qs,    u"между"_qs,      u"без"_qs,     u"об"_qs,
    u"все"_qs,   u"этого"_qs, u"она"_qs, u"они"_qs, u"является"_qs, u"настоящего"_qs,
};

// Endings of the cases of nouns and adjectives: put on a word for its last letter when that is a
// vowel, й or ь, they make its inflected forms, and now and then a word that is none.
const QStringList kEndings = {u"а"_qs,  u"у"_qs,   u"ом"_qs,  u"е"_qs,  u"ы"_qs,  u"ов"_qs, u"ами"_qs,
                              u"ах"_qs, u"ого"_qs, u"ому"_qs, u"ой"_qs, u"ых"_qs, u"ым"_qs, u"ую"_qs};

QString inflected(const QString& word, QRandomGenerator& random)
{
    if (word.size() < 4 || random.bounded(10) < 4)
        return word;
    QString stem = word;
    if (QStringView(u"аяоеыийьэюу").contains(stem.back()))
        stem.chop(1);
    return stem + kEndings.at(random.bounded(kEndings.size()));
}

// A running text: sentences of words drawn with the frequencies of a natural text (Zipf's law)
// from a vocabulary of the dictionary's terms (one item in four; phrases too) and other Russian
// words, most of them inflected, with the function words between them; commas, full stops, line
// breaks and paragraphs. It ends at the sentence that reaches `characters` or `words`.
struct Text
{
    QString text;
    qsizetype words = 0;
};

Text russianText(const TTntStringList& terms, qsizetype characters, qsizetype words, quint32 seed)
{
    QRandomGenerator random(seed);
    const QStringList& russian = generator::russianWords();
    constexpr int kVocabulary = 40000;
    QStringList vocabulary;
    std::vector<double> cumulative;
    double total = 0;
    for (int r = 0; r < kVocabulary; ++r) {
        const bool term = random.bounded(4) == 0;
        const QString base = term ? terms.strings(random.bounded(int(terms.count()))).toLower()
                                  : russian.at(random.bounded(russian.size())).toLower();
        QStringList item;
        for (const QString& word : base.split(u' '))
            item.append(inflected(word, random));
        vocabulary.append(item.join(u' '));
        total += 1.0 / (r + 1);
        cumulative.push_back(total);
    }
    Text result;
    while (result.text.size() < characters && result.words < words) {
        const int length = 6 + random.bounded(15);
        QString sentence;
        for (int w = 0; w < length; ++w) {
            if (w > 0)
                sentence += random.bounded(12) == 0 ? u", "_qs : u" "_qs;
            QString item;
            if (random.bounded(100) < 35) {
                item = kFunctionWords.at(
                    std::min<int>(random.bounded(kFunctionWords.size()), random.bounded(kFunctionWords.size())));
            } else {
                const double at = random.generateDouble() * total;
                item = vocabulary.at(std::lower_bound(cumulative.begin(), cumulative.end(), at) - cumulative.begin());
            }
            result.words += item.count(u' ') + 1;
            sentence += item;
        }
        sentence[0] = sentence[0].toUpper();
        result.text += sentence + u'.';
        const int gap = random.bounded(10);
        result.text += gap == 0 ? u"\n\n"_qs : gap == 1 ? u"\n"_qs : u" "_qs;
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const benchutil::Options options(app.arguments(), 1000000);
    QTextStream out(stdout);
    if (lookup::findRussianHunspell().isEmpty()) {
        out << "no Russian Hunspell dictionary: bench/run installs hunspell-ru\n";
        return 2;
    }
    const QString folder = generator::cachedDictionary(options.size, options.cache);
    lookup::IndexedDictionary dictionary(folder);
    dictionary.load(true);
    dictionary.waitForIndexes();
    dictionary.waitForWordForms();
    const TTntStringList& terms = dictionary.dictionary().TermList();
    out << "dictionary: " << terms.count() << " generated entries\n";
    bool ok = true;

    const auto timeOf = [](const auto& work) {
        std::vector<double> times;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            work();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        return benchutil::median(times);
    };

    // A megabyte, next to hunspell -s.
    const Text megabyte = russianText(terms, 1000000, 1 << 30, 20261214);
    QTemporaryDir dir;
    QFile file(dir.filePath(u"text.txt"_qs));
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    const QByteArray utf8 = megabyte.text.toUtf8();
    file.write(utf8);
    file.close();
    std::vector<lookup::GlossTerm> found;
    const double ours = timeOf([&] { found = dictionary.gloss(megabyte.text); });
    qsizetype occurrences = 0;
    for (const lookup::GlossTerm& term : found)
        occurrences += term.count;
    const auto indexes = dictionary.readyIndexes();
    const double withoutForms = timeOf([&] {
        lookup::gloss(
            megabyte.text, terms, [&](QStringView phrase) { return indexes->exact.find(phrase); }, nullptr);
    });
    // What every call costs at this size before it reads a word: the table of the terms' words.
    const double empty = timeOf([&] { dictionary.gloss(u"."); });
    QSet<QString> distinct;
    for (const QString& word : megabyte.text.toLower().split(
             QRegularExpression(u"[^\\w-]+"_qs, QRegularExpression::UseUnicodePropertiesOption), Qt::SkipEmptyParts))
        distinct.insert(word);
    const double hunspell = benchutil::timeCommand(
        u"sh"_qs, {u"-c"_qs, u"hunspell -d ru_RU -i UTF-8 -s < \"$1\""_qs, u"sh"_qs, file.fileName()}, {},
        benchutil::Output::Discard);
    out << QString::asprintf("text of %lld characters (%lld bytes of UTF-8), %lld words, %lld distinct: gloss %.0f ms "
                             "(%lld terms, %lld occurrences; without word forms %.0f ms, of an empty text %.0f ms), "
                             "hunspell -d ru_RU -s %.0f ms (%.2fx)\n",
                             static_cast<long long>(megabyte.text.size()), static_cast<long long>(utf8.size()),
                             static_cast<long long>(megabyte.words), static_cast<long long>(distinct.size()), ours,
                             static_cast<long long>(found.size()), static_cast<long long>(occurrences), withoutForms,
                             empty, hunspell, ours / hunspell);
    ok = ok && ours <= hunspell / 2;

    // A document of 60,000 words, on the thread that asks.
    const Text document = russianText(terms, 1 << 30, 60000, 20261215);
    const double window = timeOf([&] { found = dictionary.gloss(document.text); });
    out << QString::asprintf("document of %lld words: gloss %.0f ms (%lld terms; target 1000 ms)\n",
                             static_cast<long long>(document.words), window, static_cast<long long>(found.size()));
    ok = ok && window <= 1000;

    out << (ok ? "targets met\n" : "TARGET MISSED\n");
    return ok ? 0 : 1;
}
