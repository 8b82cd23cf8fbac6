#include "platform/collation.h"
#include "platform/platforminfo.h"
#include "platform/textservices.h"

#include <QRandomGenerator>
#include <QTest>

using namespace textservices;

class TestTextServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void caseMapping_data();
    void caseMapping();
    void caseMappingKeepsLength();
    void codePage_data();
    void codePage();
    void codePageRoundTrip();
    void ansiLowerCase_data();
    void ansiLowerCase();
    void collationOrder_data();
    void collationOrder();
    void collationUnderCLocaleIsNotCodePointOrder();
    void prefixKeysAgreeWithCompare();
    void platformIdCanBeOverridden();
};

void TestTextServices::caseMapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lower");
    QTest::addColumn<QString>("upper");
    QTest::addRow("latin") << u"aBc"_qs << u"abc"_qs << u"ABC"_qs;
    QTest::addRow("russian with yo") << u"ЁжИк"_qs << u"ёжик"_qs << u"ЁЖИК"_qs;
    QTest::addRow("kyrgyz letters") << u"ӨҮҢөүң"_qs << u"өүңөүң"_qs << u"ӨҮҢӨҮҢ"_qs;
    QTest::addRow("tab and bar kept") << u"a\t|B"_qs << u"a\t|b"_qs << u"A\t|B"_qs;
    // German sharp s has no one-unit upper case: the unit stays.
    QTest::addRow("sharp s") << u"ß"_qs << u"ß"_qs << u"ß"_qs;
}

void TestTextServices::caseMapping()
{
    QFETCH(QString, text);
    QFETCH(QString, lower);
    QFETCH(QString, upper);
    QCOMPARE(toLower(text), lower);
    QCOMPARE(toUpper(text), upper);
}

void TestTextServices::caseMappingKeepsLength()
{
    // Every code unit, surrogates included, maps to exactly one code unit.
    QString all(0x10000, Qt::Uninitialized);
    for (int c = 0; c < 0x10000; ++c)
        all[c] = QChar(char16_t(c));
    QCOMPARE(toLower(all).size(), all.size());
    QCOMPARE(toUpper(all).size(), all.size());
    QCOMPARE(toLowerUnit(0xD83D), char16_t(0xD83D));
}

void TestTextServices::codePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addRow("ascii") << u"Az|\t"_qs << QByteArray("Az|\t");
    QTest::addRow("russian") << u"Ёё Яя"_qs << QByteArray("\xA8\xB8 \xDF\xFF");
    QTest::addRow("ukrainian letters at the kyrgyz bytes") << u"ЄЇЎєїў"_qs << QByteArray("\xAA\xAF\xA1\xBA\xBF\xA2");
    QTest::addRow("kyrgyz letters lack a byte") << u"Өә"_qs << QByteArray("??");
    QTest::addRow("accented latin falls back to its base letter") << u"Àé"_qs << QByteArray("Ae");
    QTest::addRow("nul") << QString(QChar(u'\0')) << QByteArray(1, '\0');
}

void TestTextServices::codePage()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toAnsi(text), bytes);
}

void TestTextServices::codePageRoundTrip()
{
    // Every byte of the code page stands for a character that converts back to that byte.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        QCOMPARE(toAnsiByte(fromAnsiByte(byte)), byte);
    }
    QCOMPARE(fromAnsi(QByteArray("\xCF\xF0\xE8")), u"При"_qs);
}

void TestTextServices::ansiLowerCase_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("lower");
    QTest::addRow("latin") << QByteArray("AZaz09") << QByteArray("azaz09");
    QTest::addRow("russian") << QByteArray("\xC0\xDF\xA8") << QByteArray("\xE0\xFF\xB8");
    // The bytes given to the Kyrgyz capitals lower-case to those of the small letters.
    QTest::addRow("kyrgyz pairs") << QByteArray("\xAA\xAF\xA1") << QByteArray("\xBA\xBF\xA2");
    QTest::addRow("small letters stay") << QByteArray("\xBA\xBF\xA2\xE0") << QByteArray("\xBA\xBF\xA2\xE0");
}

void TestTextServices::ansiLowerCase()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, lower);
    QCOMPARE(ansiLower(bytes), lower);
}

void TestTextServices::collationOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("sorted");
    // The Kyrgyz letters are letters of their own, right after their base letters; Ё is a
    // variant of Е in Russian and a letter of its own in Kyrgyz. None of them goes after Я.
    const QStringList russian = {u"Еж"_qs, u"Ёж"_qs, u"Ежа"_qs, u"На"_qs, u"Нб"_qs, u"Ңа"_qs, u"Оа"_qs,
                                 u"Об"_qs, u"Өа"_qs, u"Уа"_qs,  u"Уб"_qs, u"Үа"_qs, u"Яа"_qs};
    QStringList kyrgyz = russian;
    kyrgyz.move(1, 2);
    QTest::addRow("C locale") << u"C"_qs << russian;
    QTest::addRow("russian") << u"ru_RU"_qs << russian;
    QTest::addRow("kyrgyz") << u"ky_KG"_qs << kyrgyz;
}

void TestTextServices::collationOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, sorted);
    const Collation collation{QLocale(locale)};
    QStringList shuffled = sorted;
    std::reverse(shuffled.begin(), shuffled.end());
    std::sort(shuffled.begin(), shuffled.end(),
              [&](const QString& a, const QString& b) { return collation.compare(a, b) < 0; });
    QCOMPARE(shuffled, sorted);
    QCOMPARE(collation.compare(u"абв", u"АБВ"), 0);
}

void TestTextServices::collationUnderCLocaleIsNotCodePointOrder()
{
    const Collation collation{QLocale::c()};
    QVERIFY(collation.compare(u"Ёлка", u"Жук") < 0); // Ё is U+0401, after Ж in code points
    QVERIFY(collation.compare(u"a", u"B") < 0);
}

void TestTextServices::prefixKeysAgreeWithCompare()
{
    // Texts that share long beginnings, differ in case, accents and punctuation: the comparison
    // by the ranks of units must agree with the collator's, and wherever the prefix keys differ
    // they must order the texts as the collator does.
    const QStringList pieces = {u"а"_qs,      u"А"_qs, u"ё"_qs,       u"е"_qs, u"ң"_qs, u"н"_qs, u"|"_qs,
                                u" "_qs,      u"-"_qs, u"z"_qs,       u"É"_qs, u"e"_qs, u"1"_qs, u"\t"_qs,
                                u"й"_qs,      u"и"_qs, u"c"_qs,       u"h"_qs, u"ө"_qs, u"о"_qs, u"«"_qs,
                                u"\u00AD"_qs, u"Ё"_qs, u"е\u0308"_qs, u"æ"_qs};
    for (const QString& name : {u"C"_qs, u"ru_RU"_qs, u"ky_KG"_qs, u"cs_CZ"_qs}) {
        const Collation collation{QLocale(name)};
        // Cyrillic and the signs of dictionary lines are letters of their own in each.
        QVERIFY(collation.prefixKey(u"Өкм|").has_value());
        QVERIFY(collation.prefixKey(u"ёлка-Ёж «А»").has_value());
        QRandomGenerator random(7);
        for (int n = 0; n < 20000; ++n) {
            QString a;
            QString b;
            const int common = random.bounded(12);
            for (int i = 0; i < common; ++i)
                a += pieces.at(random.bounded(pieces.size()));
            b = a;
            for (int i = random.bounded(6); i > 0; --i)
                a += pieces.at(random.bounded(pieces.size()));
            for (int i = random.bounded(6); i > 0; --i)
                b += pieces.at(random.bounded(pieces.size()));
            const int c = collation.compareByCollator(a, b);
            const int quick = collation.compare(a, b);
            if ((quick < 0) != (c < 0) || (quick == 0) != (c == 0))
                QFAIL(qPrintable(u"the ranks disagree with the collator for «" + a + u"» and «" + b + u"» in " + name));
            const auto ka = collation.prefixKey(a);
            const auto kb = collation.prefixKey(b);
            if (!ka || !kb || *ka == *kb)
                continue;
            if ((*ka < *kb) != (c < 0) || c == 0)
                QFAIL(qPrintable(u"prefix keys disagree for «" + a + u"» and «" + b + u"» in " + name));
        }
    }
}

void TestTextServices::platformIdCanBeOverridden()
{
    QCOMPARE(platforminfo::Win32Platform(), 2);
    platforminfo::overrideWin32Platform(1);
    QCOMPARE(platforminfo::Win32Platform(), 1);
    platforminfo::overrideWin32Platform(std::nullopt);
    QCOMPARE(platforminfo::Win32Platform(), 2);
}

QTEST_GUILESS_MAIN(TestTextServices)
#include "tst_textservices.moc"
