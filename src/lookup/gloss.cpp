#include "lookup/gloss.h"

#include "lookup/wordforms.h"
#include "lookup/yeyo.h"

#include <QHash>

#include <algorithm>
#include <bit>

namespace lookup {
namespace {

// A phrase of more words is taken as a sentence, not a term (as in findMeant).
constexpr int kMostWords = 6;
// The phrases tried at one word at most: a bound for words of very many forms in a row.
constexpr int kMostTries = 4096;

// Hashes of words folded (lower-cased, ё as е, one code unit at a time, as the whole-term
// search compares them), and of phrases made of such words one after another.
constexpr quint64 kNoWords = 0x243F6A8885A308D3ull;

quint64 wordHash(const char16_t* fold, QStringView word)
{
    quint64 hash = 14695981039346656037ull; // FNV-1a over the folded code units
    for (const QChar c : word) {
        hash ^= fold[c.unicode()];
        hash *= 1099511628211ull;
    }
    return hash;
}

// The phrase followed by one more word; the order of the words counts.
quint64 followedBy(quint64 phrase, quint64 word)
{
    quint64 z = (phrase * 0x9E3779B97F4A7C15ull) ^ word; // the mixing of splitmix64
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The word sequences that begin the terms of a list: for each term of up to kMostWords words
// (split at its spaces), the hash of each of its first words, first two words, and so on, marked
// as ending a term or going on into a longer one. Hashes of 30 bits: two phrases that share one
// only make findWhole look up a phrase that is no term.
class PhraseTable
{
public:
    enum Flag : quint32
    {
        GoesOn = 1, // some term has more words after these
        Ends = 2,   // some term is these words
    };

    explicit PhraseTable(const TTntStringList& items)
    {
        const char16_t* fold = yeyo::lowerTable();
        qsizetype words = 0;
        for (qsizetype i = 0; i < items.count(); ++i) {
            const QStringView item = items.at(i);
            words += 1 + std::count(item.begin(), item.end(), u' ');
        }
        const quint64 size = std::bit_ceil(std::max<quint64>(16, quint64(words) * 2));
        m_slots.assign(size, 0);
        m_mask = size - 1;
        for (qsizetype i = 0; i < items.count(); ++i) {
            const QStringView item = items.at(i);
            if (std::count(item.begin(), item.end(), u' ') >= kMostWords)
                continue;
            quint64 phrase = kNoWords;
            int count = 0;
            qsizetype from = 0;
            for (qsizetype k = 0; k <= item.size(); ++k) {
                if (k < item.size() && item[k] != u' ')
                    continue;
                if (count > 0)
                    add(phrase, GoesOn);
                phrase = followedBy(phrase, wordHash(fold, item.sliced(from, k - from)));
                ++count;
                from = k + 1;
            }
            add(phrase, Ends);
            m_mostWords = std::max(m_mostWords, count);
        }
    }

    // The flags of a phrase's hash; 0 when no term begins with these words.
    quint32 flagsOf(quint64 phrase) const
    {
        const quint32 tag = tagOf(phrase);
        for (quint64 slot = phrase & m_mask;; slot = (slot + 1) & m_mask) {
            const quint32 key = m_slots[slot];
            if (key == 0)
                return 0;
            if ((key & ~3u) == tag)
                return key & 3u;
        }
    }

    // The most words of a term that a phrase can match.
    int mostWords() const { return m_mostWords; }

private:
    // The high bits of the hash (the low ones choose the slot), the flags beside them.
    static quint32 tagOf(quint64 phrase) { return quint32(phrase >> 32) & ~3u; }

    void add(quint64 phrase, quint32 flag)
    {
        const quint32 tag = tagOf(phrase);
        for (quint64 slot = phrase & m_mask;; slot = (slot + 1) & m_mask) {
            quint32& key = m_slots[slot];
            if (key == 0 || (key & ~3u) == tag) {
                key = tag | (key & 3u) | flag;
                return;
            }
        }
    }

    std::vector<quint32> m_slots; // 0: empty
    quint64 m_mask = 0;
    int m_mostWords = 0;
};

// A word of the text: where it stands, which distinct word it is, and whether it goes on the
// phrase of the word before it.
struct Token
{
    qsizetype start;
    qsizetype end;
    int word;
    bool joinsPrevious;
};

// What a word may stand for in a term: as written, lower-cased, or one of its forms.
struct Choice
{
    QString text;
    quint64 hash;
};

bool isHyphen(QChar c)
{
    return c == u'-' || c == u'\u2010' || c == u'\u2011';
}

// Inside a word, and left out of it: a combining accent (stress marks) or a soft hyphen.
bool isPassedOver(QChar c)
{
    return c.category() == QChar::Mark_NonSpacing || c == u'\u00AD';
}

// The text with each run of white space as one space.
QString asItStood(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool space = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            space = true;
            continue;
        }
        if (space)
            result.append(u' ');
        space = false;
        result.append(c);
    }
    return result;
}

class Glossary
{
public:
    Glossary(QStringView text, const TTntStringList& items, const FindExact& findWhole, const WordForms* forms)
        : m_text(text), m_findWhole(findWhole), m_forms(forms && forms->isValid() ? forms : nullptr), m_table(items),
          m_fold(yeyo::lowerTable())
    {}

    std::vector<GlossTerm> run()
    {
        if (m_table.mostWords() == 0)
            return {};
        cutIntoWords();
        const int most = std::min(kMostWords, m_table.mostWords());
        for (size_t at = 0; at < m_tokens.size();) {
            m_best = {};
            m_tries = 0;
            extend(at, 0, kNoWords, most);
            if (m_best.words == 0) {
                ++at;
                continue;
            }
            count(m_best.index,
                  m_text.sliced(m_tokens[at].start, m_tokens[at + size_t(m_best.words) - 1].end - m_tokens[at].start));
            at += size_t(m_best.words);
        }
        std::sort(m_found.begin(), m_found.end(),
                  [](const GlossTerm& a, const GlossTerm& b) { return a.index < b.index; });
        return std::move(m_found);
    }

private:
    struct Best
    {
        int words = 0;
        int index = -1;
    };

    void cutIntoWords()
    {
        int lineBreaks = 0;
        bool broken = false; // something other than white space since the last word
        const qsizetype size = m_text.size();
        for (qsizetype p = 0; p < size;) {
            const QChar c = m_text[p];
            if (c.isLetter()) {
                const qsizetype start = p;
                qsizetype end = p;
                QString word;
                while (p < size) {
                    const QChar d = m_text[p];
                    if (d.isLetter())
                        word.append(d);
                    else if (isHyphen(d) && p + 1 < size && m_text[p + 1].isLetter())
                        word.append(u'-');
                    else if (!isPassedOver(d))
                        break;
                    ++p;
                    if (d.isLetter())
                        end = p;
                }
                const bool joins = !m_tokens.empty() && !broken && lineBreaks < 2;
                m_tokens.push_back({start, end, wordId(word), joins});
                lineBreaks = 0;
                broken = false;
                continue;
            }
            if (c == u'\r') {
                ++lineBreaks;
                if (p + 1 < size && m_text[p + 1] == u'\n')
                    ++p;
            } else if (c == u'\n' || c == u'\u2028') {
                ++lineBreaks;
            } else if (c == u'\u2029' || c == u'\f' || c == u'\v') {
                broken = true; // a paragraph or a page ends
            } else if (!c.isSpace() && c.category() != QChar::Other_Format) {
                broken = true;
            }
            ++p;
        }
    }

    // The distinct word, and the first time it is met, what it may stand for.
    int wordId(const QString& word)
    {
        const QString lower = word.toLower();
        const auto known = m_wordIds.constFind(lower);
        if (known != m_wordIds.cend())
            return *known;
        std::vector<Choice> choices;
        const auto add = [&](const QString& form) {
            if (std::none_of(choices.begin(), choices.end(), [&](const Choice& c) { return c.text == form; }))
                choices.push_back({form, wordHash(m_fold, form)});
        };
        const auto addForms = [&](QStringView before, const QStringList& lemmas) {
            for (const QString& lemma : lemmas) {
                const QStringList genders = adjectiveGenders(lemma);
                if (genders.isEmpty())
                    add(before + lemma);
                for (const QString& form : genders)
                    add(before + form);
            }
        };
        add(lower);
        if (m_forms) {
            addForms({}, m_forms->lemmas(lower));
            // Of a word written with a hyphen, mostly the last part is inflected: "северо-западе",
            // "уголовно-процессуального". Hunspell knows few such words whole.
            if (const qsizetype hyphen = lower.lastIndexOf(u'-'); hyphen > 0)
                addForms(QStringView(lower).first(hyphen + 1), m_forms->lemmas(QStringView(lower).sliced(hyphen + 1)));
        }
        const int id = int(m_choices.size());
        m_choices.push_back(std::move(choices));
        m_wordIds.insert(lower, id);
        return id;
    }

    // Tries the phrases that go on, with the word at `at`, the `taken` words chosen before it
    // (whose hash is phrase), keeping the longest that is a term in m_best.
    void extend(size_t at, int taken, quint64 phrase, int most)
    {
        if (taken == most || at == m_tokens.size() || (taken > 0 && !m_tokens[at].joinsPrevious))
            return;
        const std::vector<Choice>& choices = m_choices[size_t(m_tokens[at].word)];
        for (size_t c = 0; c < choices.size(); ++c) {
            if (++m_tries > kMostTries)
                return;
            const quint64 next = followedBy(phrase, choices[c].hash);
            const quint32 flags = m_table.flagsOf(next);
            if (flags == 0)
                continue;
            m_picks[size_t(taken)] = c;
            const int words = taken + 1;
            if ((flags & PhraseTable::Ends) && words >= m_best.words) {
                const int found = termOf(at + 1 - size_t(words), words);
                if (found != -1 && (words > m_best.words || found < m_best.index))
                    m_best = {words, found};
            }
            if (flags & PhraseTable::GoesOn)
                extend(at + 1, words, next, most);
        }
    }

    // The term that the words chosen in m_picks, from the token at first on, make; -1 for none.
    int termOf(size_t first, int words)
    {
        QString phrase;
        for (int w = 0; w < words; ++w) {
            if (w > 0)
                phrase.append(u' ');
            phrase.append(m_choices[size_t(m_tokens[first + size_t(w)].word)][m_picks[size_t(w)]].text);
        }
        const auto known = m_terms.constFind(phrase);
        if (known != m_terms.cend())
            return *known;
        const int found = m_findWhole(phrase);
        m_terms.insert(phrase, found);
        return found;
    }

    void count(int index, QStringView form)
    {
        const auto known = m_foundAt.constFind(index);
        if (known != m_foundAt.cend()) {
            ++m_found[*known].count;
            return;
        }
        m_foundAt.insert(index, m_found.size());
        m_found.push_back({index, 1, asItStood(form)});
    }

    QStringView m_text;
    const FindExact& m_findWhole;
    const WordForms* m_forms;
    const PhraseTable m_table;
    const char16_t* m_fold;

    std::vector<Token> m_tokens;
    QHash<QString, int> m_wordIds;
    std::vector<std::vector<Choice>> m_choices; // of each distinct word
    QHash<QString, int> m_terms;                // each phrase looked up, and what findWhole found

    Best m_best;
    int m_tries = 0;
    size_t m_picks[kMostWords] = {};

    std::vector<GlossTerm> m_found;
    QHash<int, size_t> m_foundAt;
};

} // namespace

std::vector<GlossTerm> gloss(QStringView text, const TTntStringList& items, const FindExact& findWhole,
                             const WordForms* forms)
{
    return Glossary(text, items, findWhole, forms).run();
}

} // namespace lookup
