/*
 * Reduces Russian words to dictionary forms with Hunspell, and derives adjective forms from their
 * endings. findRussianHunspell picks the dictionary, and the constructor loads it and notes
 * whether it is UTF-8. encoded and decoded convert each word to and from the dictionary's encoding
 * around every Hunspell call. When Hunspell gives no stem for a word it does not know, lemmas
 * falls back on adjectiveNominatives. adjectiveGenders goes the other way, from a masculine
 * nominative to the other nominatives.
 */
#include "lookup/wordforms.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <hunspell.hxx>

namespace lookup {
namespace {

const QString kRussian = QStringLiteral("ru_RU");

// A path without .dic/.aff, when both files are there.
QString dictionaryAt(const QString& base)
{
    // Both files are required; with either one missing, the base counts as absent.
    if (QFileInfo::exists(base + u".dic") && QFileInfo::exists(base + u".aff"))
        return base;
    return {};
}

// The endings of a declined adjective, the longest first.
constexpr std::array<QStringView, 22> kAdjectiveEndings = {
    u"ыми", u"ими", u"ого", u"его", u"ому", u"ему", u"ым", u"им", u"ом", u"ем", u"ой",
    u"ей",  u"ая",  u"яя",  u"ую",  u"юю",  u"ое",  u"ее", u"ые", u"ие", u"ых", u"их",
};

bool endsInOneOf(QStringView text, QStringView letters)
{
    // letters is a set, matched against the last letter; an empty text matches nothing.
    return !text.isEmpty() && letters.contains(text.back());
}

} // namespace

QString findRussianHunspell()
{
    // Once the variable is set, it alone decides: the system folders are not searched, even when
    // it names nothing usable.
    const QString named = qEnvironmentVariable(kHunspellVariable);
    if (!named.isEmpty()) {
        const QFileInfo info(named);
        if (info.isDir())
            return dictionaryAt(QDir(named).filePath(kRussian));
        // chopped(4) drops ".dic" or ".aff", leaving the base.
        if (named.endsWith(u".dic") || named.endsWith(u".aff"))
            return dictionaryAt(named.chopped(4));
        return dictionaryAt(named);
    }
    // The generic data folders come first and /usr/share last; the first folder holding both files
    // wins.
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    folders.append(QStringLiteral("/usr/share"));
    for (const QString& folder : std::as_const(folders)) {
        if (const QString found = dictionaryAt(QDir(folder).filePath(u"hunspell/" + kRussian)); !found.isEmpty())
            return found;
    }
    return {};
}

WordForms::WordForms(const QString& dictionaryBase) : m_base(dictionaryBase)
{
    // Without both files, m_hunspell stays null, and every query gives nothing.
    if (dictionaryAt(m_base).isEmpty())
        return;
    const QByteArray aff = QFile::encodeName(m_base + u".aff");
    const QByteArray dic = QFile::encodeName(m_base + u".dic");
    m_hunspell = std::make_unique<Hunspell>(aff.constData(), dic.constData());
    // Upper-casing lets a name such as "utf-8" match.
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding()).toUpper();
    m_utf8 = encoding == u"UTF-8";
    // The dictionary is dropped when it uses an encoding QStringEncoder cannot handle, so
    // encoded() is never asked for one.
    if (!m_utf8 && !QStringEncoder(encoding.toLatin1().constData()).isValid())
        m_hunspell.reset(); // a dictionary in an encoding that cannot be written
}

WordForms::~WordForms() = default;

std::string WordForms::encoded(QStringView word) const
{
    if (m_utf8)
        return word.toUtf8().toStdString();
    QStringEncoder encoder(QString::fromStdString(m_hunspell->get_dict_encoding()).toLatin1().constData());
    const QByteArray bytes = encoder(word);
    return bytes.toStdString();
}

QString WordForms::decoded(const std::string& word) const
{
    if (m_utf8)
        return QString::fromStdString(word);
    QStringDecoder decoder(QString::fromStdString(m_hunspell->get_dict_encoding()).toLatin1().constData());
    return decoder(QByteArrayView(word.data(), qsizetype(word.size())));
}

QStringList WordForms::lemmas(QStringView word) const
{
    if (!m_hunspell || word.isEmpty())
        return {};
    // Lowering first lets a capitalised word stem as its lower-case form.
    const QString lower = word.toString().toLower();
    QStringList result;
    for (const std::string& stem : m_hunspell->stem(encoded(lower))) {
        const QString lemma = decoded(stem).toLower();
        // Duplicate stems are dropped, and Hunspell's order is kept.
        if (!result.contains(lemma))
            result.append(lemma);
    }
    // The fallback applies only to unknown words: a known word without stems gives an empty list.
    if (result.isEmpty() && !m_hunspell->spell(encoded(lower)))
        result = adjectiveNominatives(lower);
    return result;
}

QStringList WordForms::suggestions(QStringView word) const
{
    // Unlike lemmas, the word goes to Hunspell with its case as typed.
    if (!m_hunspell || word.isEmpty() || m_hunspell->spell(encoded(word)))
        return {};
    QStringList result;
    for (const std::string& suggestion : m_hunspell->suggest(encoded(word)))
        result.append(decoded(suggestion));
    return result;
}

QStringList adjectiveGenders(QStringView masculine)
{
    const QString word = masculine.toString().toLower();
    // The word needs at least a two-letter stem before the two-letter ending.
    if (word.size() < 4)
        return {};
    const QStringView stem = QStringView(word).chopped(2);
    const QStringView ending = QStringView(word).last(2);
    const auto forms = [&](QStringView feminine, QStringView neuter, QStringView plural) {
        return QStringList{word, stem + feminine, stem + neuter, stem + plural};
    };
    if (ending == u"ый")
        return forms(u"ая", u"ое", u"ые");
    // After к, г, х, ж, ш, ч or щ the plural takes -ие: "большой" gives большой, большая, большое,
    // большие.
    if (ending == u"ой")
        return forms(u"ая", u"ое", endsInOneOf(stem, u"кгхжшчщ") ? u"ие" : u"ые");
    if (ending == u"ий") {
        if (endsInOneOf(stem, u"кгх"))
            return forms(u"ая", u"ое", u"ие");
        if (endsInOneOf(stem, u"жшчщц"))
            return forms(u"ая", u"ее", u"ие");
        // "синий" gives синий, синяя, синее, синие.
        if (endsInOneOf(stem, u"н"))
            return forms(u"яя", u"ее", u"ие");
    }
    // Any other ending, or -ий after a letter not listed, gives nothing.
    return {};
}

QStringList adjectiveNominatives(QStringView declined)
{
    const QString word = declined.toString().toLower();
    for (const QStringView ending : kAdjectiveEndings) {
        // At least three letters must stay before the ending: "синих" gives синый, синий, синой,
        // while "того" gives nothing.
        if (word.size() > ending.size() + 2 && word.endsWith(ending)) {
            const QStringView stem = QStringView(word).chopped(ending.size());
            return {stem + u"ый", stem + u"ий", stem + u"ой"};
        }
    }
    return {};
}

} // namespace lookup
