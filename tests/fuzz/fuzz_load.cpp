// The whole load from a pair of files, a dictionary and a user terms file, cut out of one input.
//
// Input: a byte of options, the dictionary's plain bytes (scrambled here into Bilimor.dic), then
// "@@@@" and the bytes of the user terms file; without "@@@@" there is no user terms file.
// Options: bit 0, without the Unicode controls; bit 1, the Russian collation rather than the
// root one; bit 2, a load of another dictionary comes first.
//
// Checked: the load completes, or fails with the state it promises; the entries are the
// dictionary's lines that hold "|", all of them, and the user's lines that compare equal to no
// other, in sorted order; the term list, the translation list and the items agree; every slot of
// the letter sections is -1 or the first (last) entry with its key byte. (The packed file and the
// user terms file on their own have targets of their own: packed, userterms.)

#include "dictionary/kyrgyzfolding.h"
#include "fuzzsupport.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "platform/textservices.h"
#include "platform/tntstringlist.h"

#include <QHash>
#include <QSet>

#include <optional>

using namespace fuzz;

namespace {

// Everything that a load fills, to compare the state before and after one.
struct State
{
    QStringList terms;
    QStringList translations;
    dictionary::LetterSections sections;

    static State of(const Loaded& loaded)
    {
        return {loaded.store.TermList().toStringList(), loaded.store.TranslationList().toStringList(),
                loaded.store.letterSections()};
    }
    static State empty()
    {
        State state;
        state.sections.first.fill(-1);
        state.sections.last.fill(-1);
        return state;
    }
    bool operator==(const State& other) const
    {
        return terms == other.terms && translations == other.translations && sections.first == other.sections.first &&
               sections.last == other.sections.last;
    }
};

void checkEntries(const Loaded& loaded, const QStringList& dictionaryLines, const QStringList& userLines)
{
    const dictionary::DictionaryStore& store = loaded.store;
    const TTntStringList& terms = store.TermList();
    const TTntStringList& translations = store.TranslationList();
    const qsizetype count = terms.count();
    FUZZ_CHECK(translations.count() == count);

    QStringList entries;
    for (qsizetype i = 0; i < count; ++i) {
        FUZZ_CHECK(!terms.at(i).contains(u'|'));
        entries.append(terms.at(i) + u'|' + translations.at(i));
    }
    const Collation& collation = store.collation();
    for (qsizetype i = 0; i + 1 < count; ++i)
        FUZZ_CHECK_DETAIL(collation.compare(entries.at(i), entries.at(i + 1)) <= 0,
                          units(entries.at(i)) + u" before " + units(entries.at(i + 1)));

    // Every line of the dictionary that holds "|" stays, equal lines included; the rest are the
    // user's lines that compare equal to no other entry (equal entries stand side by side).
    QHash<QString, int> fromDictionary;
    qsizetype dictionaryEntries = 0;
    for (const QString& line : dictionaryLines) {
        if (line.contains(u'|')) {
            ++fromDictionary[line];
            ++dictionaryEntries;
        }
    }
    QHash<QString, int> listed;
    for (const QString& entry : std::as_const(entries))
        ++listed[entry];
    for (auto it = fromDictionary.cbegin(); it != fromDictionary.cend(); ++it)
        FUZZ_CHECK_DETAIL(listed.value(it.key()) >= it.value(), u"dictionary line lost: " + units(it.key()));
    const QSet<QString> user(userLines.cbegin(), userLines.cend());
    qsizetype added = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QString& entry = entries.at(i);
        if (fromDictionary.contains(entry))
            continue;
        ++added;
        FUZZ_CHECK_DETAIL(user.contains(entry), u"entry from neither file: " + units(entry));
        FUZZ_CHECK(listed.value(entry) == 1);
        FUZZ_CHECK(i == 0 || collation.compare(entries.at(i - 1), entry) != 0);
        FUZZ_CHECK(i + 1 == count || collation.compare(entries.at(i + 1), entry) != 0);
    }
    FUZZ_CHECK(count == dictionaryEntries + added);
    // A user line that was left out compares equal to an entry.
    for (const QString& line : userLines) {
        if (!line.contains(u'|'))
            continue;
        const auto place =
            std::lower_bound(entries.cbegin(), entries.cend(), line,
                             [&](const QString& a, const QString& b) { return collation.compare(a, b) < 0; });
        FUZZ_CHECK_DETAIL(place != entries.cend() && collation.compare(*place, line) == 0,
                          u"user line neither listed nor equal to an entry: " + units(line));
    }

    // The sections: for each key byte, its first and last entry; -1 for a key byte of none.
    dictionary::LetterSections want;
    want.first.fill(-1);
    want.last.fill(-1);
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned char key = dictionary::termKeyByte(terms.at(i));
        if (want.first[key] == -1)
            want.first[key] = static_cast<qint32>(i);
        want.last[key] = static_cast<qint32>(i);
    }
    FUZZ_CHECK(store.letterSections().first == want.first);
    FUZZ_CHECK(store.letterSections().last == want.last);
    FUZZ_CHECK(store.FirstLetterIndex() == want.first && store.LastLetterIndex() == want.last);
}

const QByteArray kEarlierDictionary = "\xEF\xBB\xBF"
                                      "Алма|алма\r\nБаш|баш\r\nӨрүк|өрүк\r\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Input input(data, size);
    const bool unicode = !input.option(0);
    Loaded loaded(collation(input.option(1)));
    State before = State::empty();
    if (input.option(2)) {
        writeFiles(kEarlierDictionary, nullptr);
        FUZZ_CHECK(loaded.load(true));
        before = State::of(loaded);
    }

    writeFiles(input.first, input.hasSecond ? &input.second : nullptr);

    QStringList dictionaryLines = linesOf(input.first);
    if (!unicode) {
        for (QString& line : dictionaryLines)
            line = textservices::fromAnsi(dictionary::FoldToAnsi(line, static_cast<qint32>(line.size())));
    }
    const QStringList userLines =
        input.hasSecond ? linesOf(input.second, textfile::BrokenUtf8::CleanLines) : QStringList();
    const bool anyEntry =
        std::any_of(dictionaryLines.cbegin(), dictionaryLines.cend(),
                    [](const QString& l) { return l.contains(u'|'); }) ||
        std::any_of(userLines.cbegin(), userLines.cend(), [](const QString& l) { return l.contains(u'|'); });

    const std::shared_ptr<const dictionary::Dictionary> previous = loaded.store.dictionary();
    const bool completed = loaded.load(unicode);
    const dictionary::LoadResult& result = loaded.result;
    // The dictionary is there: the load completes, or fails and says why.
    FUZZ_CHECK(completed != result.failure.has_value());
    const std::optional<QString> error =
        result.failure ? std::optional<QString>(result.failure->message) : std::optional<QString>();
    FUZZ_CHECK((result.dictionary != nullptr) ==
               (result.outcome == dictionary::LoadResult::Outcome::Loaded ||
                result.outcome == dictionary::LoadResult::Outcome::FailedWithoutEntries));
    FUZZ_CHECK(loaded.store.dictionary() == (result.dictionary ? result.dictionary : previous));

    if (input.first.isEmpty()) {
        // An empty dictionary is unreadable: nothing has changed, and nothing was shown.
        FUZZ_CHECK(result.outcome == dictionary::LoadResult::Outcome::Failed && result.failure->fileError);
        FUZZ_CHECK(State::of(loaded) == before);
        FUZZ_CHECK(result.messages.isEmpty());
    } else {
        // A dictionary of fewer than 100 lines is reported once, then a user terms file that holds
        // more than its lines; the load goes on with what was read.
        const bool short_ = dictionaryLines.size() < 100;
        const bool damagedUserTerms = input.hasSecond && textfile::decodeWhole(input.second).dropped;
        QStringList told;
        if (short_)
            told.append(dictionary::DictionaryStore::kDamagedDictionaryText.toString());
        if (damagedUserTerms)
            told.append(dictionary::DictionaryStore::damagedUserTermsText(
                Folder::instance().filePath(dictionary::DictionaryStore::kUserTermsFileName)));
        FUZZ_CHECK(result.messages.size() == told.size());
        for (qsizetype i = 0; i < told.size(); ++i) {
            FUZZ_CHECK(result.messages.at(i).caption == dictionary::DictionaryStore::kErrorCaption);
            FUZZ_CHECK_DETAIL(result.messages.at(i).text == told.at(i), result.messages.at(i).text);
        }
        FUZZ_CHECK(loaded.store.userTerms() ==
                   (damagedUserTerms ? dictionary::UserTermsState::Damaged : dictionary::UserTermsState::Read));
        if (!anyEntry) {
            // No entry: the load fails with every list empty and every slot -1.
            FUZZ_CHECK(result.outcome == dictionary::LoadResult::Outcome::FailedWithoutEntries);
            FUZZ_CHECK(State::of(loaded) == State::empty());
        } else {
            FUZZ_CHECK_DETAIL(completed, error.value_or(QString()));
            checkEntries(loaded, dictionaryLines, userLines);
        }
    }

    return 0;
}
