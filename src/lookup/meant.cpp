#include "lookup/meant.h"

#include "lookup/wordforms.h"

#include <QHash>

#include <algorithm>

namespace lookup {
namespace {

// A phrase of more words is taken as a sentence, not a term.
constexpr qsizetype kMostWords = 6;
// The combinations of a phrase's word forms tried at most.
constexpr qsizetype kMostCombinations = 4096;

bool isEdge(QChar c)
{
    return c.isSpace() || c.isPunct() || c.isSymbol() || c.category() == QChar::Other_Format;
}

// The Russian letters of the keys of the US layout, unshifted and shifted.
const QHash<QChar, QChar>& russianKeys()
{
    static const QHash<QChar, QChar> keys = [] {
        QHash<QChar, QChar> map;
        const QStringView latin = u"qwertyuiop[]asdfghjkl;'zxcvbnm,./`QWERTYUIOP{}ASDFGHJKL:\"ZXCVBNM<>?~";
        const QStringView russian = u"йцукенгшщзхъфывапролджэячсмитьбю.ёЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ,Ё";
        for (qsizetype i = 0; i < latin.size(); ++i)
            map.insert(latin[i], russian[i]);
        return map;
    }();
    return keys;
}

class Finder
{
public:
    Finder(const FindExact& findWhole, const WordForms* forms) : m_findWhole(findWhole), m_forms(forms) {}

    // The first term in list order that the text's forms make; -1 for none.
    int viaForms(QStringView text) const
    {
        if (!m_forms || !m_forms->isValid())
            return -1;
        const QStringList words = text.toString().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words.size() > kMostWords)
            return -1;
        const bool phrase = words.size() > 1;
        std::vector<QStringList> choices;
        for (const QString& word : words) {
            // In a phrase a word may stand as it is ("органов местного самоуправления").
            QStringList forms = phrase ? QStringList{word.toLower()} : QStringList();
            for (const QString& lemma : m_forms->lemmas(word)) {
                const QStringList genders = adjectiveGenders(lemma);
                for (const QString& form : genders.isEmpty() ? QStringList{lemma} : genders) {
                    if (!forms.contains(form))
                        forms.append(form);
                }
            }
            if (forms.isEmpty())
                return -1;
            choices.push_back(forms);
        }
        int best = -1;
        std::vector<qsizetype> pick(choices.size(), 0);
        for (qsizetype tried = 0; tried < kMostCombinations; ++tried) {
            QStringList combination;
            for (size_t w = 0; w < choices.size(); ++w)
                combination.append(choices[w].at(pick[w]));
            const int found = m_findWhole(combination.join(u' '));
            if (found != -1 && (best == -1 || found < best))
                best = found;
            // The next combination, the last word's choice turning fastest.
            size_t w = choices.size();
            while (w > 0 && ++pick[w - 1] == choices[w - 1].size()) {
                pick[w - 1] = 0;
                --w;
            }
            if (w == 0)
                break;
        }
        return best;
    }

    const FindExact& findWhole() const { return m_findWhole; }

private:
    const FindExact& m_findWhole;
    const WordForms* m_forms;
};

} // namespace

QString withoutEdges(QStringView typed)
{
    qsizetype first = 0;
    qsizetype end = typed.size();
    while (first < end && isEdge(typed[first]))
        ++first;
    while (end > first && isEdge(typed[end - 1]))
        --end;
    return typed.sliced(first, end - first).toString();
}

QString retypedInRussian(QStringView typed)
{
    const QHash<QChar, QChar>& keys = russianKeys();
    QString retyped;
    bool letters = false;
    for (const QChar c : typed) {
        if (c == u' ') {
            retyped.append(c);
            continue;
        }
        const auto key = keys.constFind(c);
        if (key == keys.cend())
            return {};
        letters = letters || (c.unicode() < 0x80 && c.isLetter());
        retyped.append(*key);
    }
    return letters ? retyped : QString();
}

std::optional<Meant> findMeant(QStringView typed, const TTntStringList& items, const FindExact& findWhole,
                               const WordForms* forms)
{
    const QString text = withoutEdges(typed);
    if (text.size() < 2)
        return std::nullopt;
    const Finder finder(findWhole, forms);
    if (text != typed) {
        if (const int found = findWhole(text); found != -1)
            return Meant{found, {}};
    }
    if (const int found = finder.viaForms(text); found != -1)
        return Meant{found, text + u" → " + items.at(found)};

    // The keys of б, ю, ж, э, х and ъ give signs in the Latin layout: the text is retyped whole,
    // and only then loses its edges.
    const QString latin = typed.trimmed().toString();
    const QString retyped = withoutEdges(retypedInRussian(latin));
    if (retyped.size() < 2)
        return std::nullopt;
    if (const int found = findWhole(retyped); found != -1)
        return Meant{found, latin + u" → " + retyped};
    if (const int found = finder.viaForms(retyped); found != -1)
        return Meant{found, latin + u" → " + retyped + u" → " + items.at(found)};
    return std::nullopt;
}

} // namespace lookup
