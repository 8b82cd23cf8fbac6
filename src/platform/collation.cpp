#include "platform/collation.h"

#include <QSet>

#include <unicode/ucol.h>
#include <unicode/ucoleitr.h>
#include <unicode/uset.h>

#include <algorithm>

Collation::Collation(const QLocale& locale) : m_collator(collationLocale(locale))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_collator.setNumericMode(false);
    m_collator.setIgnorePunctuation(false);

    // The prefix keys come from ICU directly, opened with the settings that QCollator gives its
    // own ICU collator, so that both order texts alike.
    const QByteArray name = m_collator.locale().bcp47Name().replace(u'-', u'_').toLatin1();
    UErrorCode status = U_ZERO_ERROR;
    m_icu.reset(ucol_open(name.constData(), &status));
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        m_icu.reset(ucol_open("", &status));
    }
    ucol_setAttribute(m_icu.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(m_icu.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(m_icu.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(m_icu.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);

    // QCollator sets itself up on its first comparison; doing it now lets threads share it.
    m_collator.compare(u"a", u"b");
    status = U_ZERO_ERROR;
    m_primary.reset(ucol_clone(m_icu.get(), &status));
    ucol_setAttribute(m_primary.get(), UCOL_STRENGTH, UCOL_PRIMARY, &status);
    deriveRanks();
}

void Collation::deriveRanks()
{
    // The units that texts of the dictionary are made of: ASCII, Latin-1, Cyrillic with its
    // Kyrgyz letters, dashes, quotes and signs. Each that the collation weighs with one primary
    // weight (its other weights only break ties of letters) gets the place of that weight among
    // theirs: texts whose first units differ in such weights compare as those places do.
    QList<char16_t> units;
    for (const auto& [first, last] : {std::pair<char16_t, char16_t>{0x20, 0x7E},
                                      {0xA0, 0xFF},
                                      {0x400, 0x4FF},
                                      {0x2010, 0x2027},
                                      {0x2116, 0x2116}}) {
        for (char16_t unit = first; unit <= last; ++unit)
            units.append(unit);
    }
    // What begins a contraction with another letter ("ch" where that is one letter) is no letter
    // of its own; a contraction with a combining mark is, as a mark after a text's first units
    // keeps it from having a key at all.
    UErrorCode status = U_ZERO_ERROR;
    USet* contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(m_icu.get(), contractions, nullptr, false, &status);
    QSet<char16_t> contracting;
    UChar text[64];
    for (int32_t i = 0; U_SUCCESS(status) && i < uset_getItemCount(contractions); ++i) {
        UChar32 start = 0;
        UChar32 end = 0;
        UErrorCode itemStatus = U_ZERO_ERROR;
        const int32_t length = uset_getItem(contractions, i, &start, &end, text, 64, &itemStatus);
        if (length < 2 || U_FAILURE(itemStatus))
            continue;
        bool withLetter = false;
        for (int32_t k = 1; k < length; ++k)
            withLetter = withLetter || !QChar::isMark(text[k]);
        if (withLetter)
            contracting.insert(char16_t(text[0]));
    }
    uset_close(contractions);
    if (U_FAILURE(status))
        return; // no ranks: every text is compared in full

    // The primary weights are compared through sort keys at primary strength, which apply the
    // locale's reordering of scripts (Cyrillic before Latin in Russian) as comparisons do.
    const UCollator* primary = m_primary.get();
    if (!primary)
        return; // no ranks: every text is compared in full
    std::vector<std::pair<QByteArray, char16_t>> weighed;
    for (const char16_t unit : std::as_const(units)) {
        if (contracting.contains(unit))
            continue;
        UErrorCode elementsStatus = U_ZERO_ERROR;
        UCollationElements* elements = ucol_openElements(m_icu.get(), &unit, 1, &elementsStatus);
        if (U_FAILURE(elementsStatus))
            continue;
        int primaries = 0;
        for (int32_t ce = ucol_next(elements, &elementsStatus); ce != UCOL_NULLORDER && U_SUCCESS(elementsStatus);
             ce = ucol_next(elements, &elementsStatus)) {
            if (ucol_primaryOrder(ce) != 0)
                ++primaries;
        }
        ucol_closeElements(elements);
        if (primaries != 1)
            continue;
        uint8_t key[32];
        const int32_t length = ucol_getSortKey(primary, &unit, 1, key, sizeof key);
        if (length > 0 && length <= int32_t(sizeof key))
            weighed.push_back({QByteArray(reinterpret_cast<const char*>(key), length), unit});
    }
    std::sort(weighed.begin(), weighed.end());
    quint16 rank = 0;
    for (size_t i = 0; i < weighed.size(); ++i) {
        if (i == 0 || weighed[i].first != weighed[i - 1].first)
            ++rank;
        m_ranks[weighed[i].second] = rank;
    }
    // As few bits as the ranks need, so that a prefix key holds as many units as it can.
    m_rankBits = 1;
    while ((1u << m_rankBits) <= rank)
        ++m_rankBits;
    m_unitsPerWord = 64 / m_rankBits;
}

Collation::~Collation() = default;

void Collation::IcuCloser::operator()(UCollator* collator) const
{
    ucol_close(collator);
}

QLocale Collation::collationLocale(const QLocale& locale)
{
    // QCollator compares code points under the C locale; English has no tailoring, so it
    // gives the root collation.
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English);
    return locale;
}

const Collation& Collation::system()
{
    static const Collation collation(QLocale::system());
    return collation;
}

const Collation& Collation::kyrgyz()
{
    static const Collation collation(QLocale(QLocale::Kyrgyz, QLocale::Kyrgyzstan));
    return collation;
}

std::optional<Collation::PrefixKey> Collation::prefixKey(QStringView text) const
{
    // A combining mark after the first units may make one letter with the last of them.
    const qsizetype units = prefixUnits();
    if (text.size() > units && text[units].isMark())
        return std::nullopt;
    PrefixKey key;
    for (qsizetype k = 0; k < units; ++k) {
        quint16 rank = 0;
        if (k < text.size()) {
            rank = m_ranks[text[k].unicode()];
            if (rank == 0)
                return std::nullopt;
        }
        quint64& word = k < m_unitsPerWord ? key.high : key.low;
        word = (word << m_rankBits) | rank;
    }
    return key;
}

int Collation::compareByRanks(QStringView a, QStringView b) const
{
    // A combining mark after a unit may make one letter with it, of another weight.
    const auto markAt = [](QStringView text, qsizetype k) {
        return k < text.size() && text[k].unicode() >= 0x300 && text[k].isMark();
    };
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < common; ++k) {
        const quint16 p = m_ranks[a[k].unicode()];
        const quint16 q = m_ranks[b[k].unicode()];
        if (p == 0 || q == 0)
            return 0;
        if (p != q)
            return markAt(a, k + 1) || markAt(b, k + 1) ? 0 : (p < q ? -1 : 1);
    }
    // The ranks agree as far as the shorter text goes: a letter more puts the longer text after.
    if (a.size() == b.size())
        return 0;
    const QStringView longer = a.size() > b.size() ? a : b;
    if (m_ranks[longer[common].unicode()] == 0 || markAt(longer, common + 1))
        return 0;
    return a.size() > b.size() ? 1 : -1;
}

int Collation::comparePrimary(QStringView a, QStringView b) const
{
    // Texts of ranked units alone compare as their ranks do; any other goes to the collator.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype k = 0;
    for (; k < common; ++k) {
        const quint16 p = m_ranks[a[k].unicode()];
        const quint16 q = m_ranks[b[k].unicode()];
        if (p == 0 || q == 0)
            break;
        if (p != q) {
            if (k + 1 < a.size() && a[k + 1].isMark())
                break;
            if (k + 1 < b.size() && b[k + 1].isMark())
                break;
            return p < q ? -1 : 1;
        }
    }
    if (k == common) {
        const QStringView longer = a.size() > b.size() ? a : b;
        if (a.size() == b.size())
            return 0;
        if (m_ranks[longer[common].unicode()] != 0 && !(common + 1 < longer.size() && longer[common + 1].isMark()))
            return a.size() > b.size() ? 1 : -1;
    }
    const UCollationResult result =
        ucol_strcoll(m_primary ? m_primary.get() : m_icu.get(), reinterpret_cast<const UChar*>(a.utf16()),
                     int32_t(a.size()), reinterpret_cast<const UChar*>(b.utf16()), int32_t(b.size()));
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

int Collation::comparePrimaryPrefix(QStringView text, QStringView prefix) const
{
    if (text.size() < prefix.size())
        return comparePrimary(text, prefix) <= 0 ? -1 : 1;
    return comparePrimary(text.first(prefix.size()), prefix);
}
