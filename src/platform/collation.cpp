#include "platform/collation.h"

#include <unicode/ucol.h>
#include <unicode/uiter.h>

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

Collation::PrefixKey Collation::prefixKey(QStringView text) const
{
    UCharIterator iterator;
    uiter_setString(&iterator, reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    uint32_t state[2] = {0, 0};
    uint8_t bytes[16] = {};
    UErrorCode status = U_ZERO_ERROR;
    ucol_nextSortKeyPart(m_icu.get(), &iterator, state, bytes, sizeof bytes, &status);
    PrefixKey key{0, 0};
    for (int i = 0; i < 8; ++i) {
        key[0] = (key[0] << 8) | bytes[i];
        key[1] = (key[1] << 8) | bytes[8 + i];
    }
    return key;
}
