/*
 * Checks how Kyrgyz text is folded to single bytes: the single-letter checks IsKyrgyzLetter and
 * KyrgyzLetterByte, FoldToAnsi over the first len units of a string, and termKeyByte against
 * lowering the first folded byte. Each _data function fills named rows whose columns the paired
 * test reads with QFETCH.
 */
#include "dictionary/kyrgyzfolding.h"
#include "dictionary/letterindex.h"
#include "platform/textservices.h"

#include <QTest>

class TestKyrgyzFolding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kyrgyzLetters_data();
    void kyrgyzLetters();
    void folding_data();
    void folding();
    void capitalAndSmallLetterShareAKeyByte();
    void termKeyByteFoldsTheFirstUnit();
};

void TestKyrgyzFolding::kyrgyzLetters_data()
{
    QTest::addColumn<char16_t>("letter");
    QTest::addColumn<bool>("kyrgyz");
    QTest::addColumn<QByteArray>("byte");
    QTest::addRow("Ө") << char16_t(0x04E8) << true << QByteArray("\xAA");
    QTest::addRow("Ү") << char16_t(0x04AE) << true << QByteArray("\xAF");
    QTest::addRow("Ң") << char16_t(0x04A2) << true << QByteArray("\xA1");
    QTest::addRow("ө") << char16_t(0x04E9) << true << QByteArray("\xBA");
    QTest::addRow("ү") << char16_t(0x04AF) << true << QByteArray("\xBF");
    QTest::addRow("ң") << char16_t(0x04A3) << true << QByteArray("\xA2");
    // Anything outside the six Kyrgyz letters, even the Cyrillic schwa or NUL, expects false and
    // the byte '?'.
    QTest::addRow("latin A") << char16_t(u'A') << false << QByteArray("?");
    QTest::addRow("schwa") << char16_t(0x04D9) << false << QByteArray("?");
    QTest::addRow("nul") << char16_t(0) << false << QByteArray("?");
}

void TestKyrgyzFolding::kyrgyzLetters()
{
    QFETCH(char16_t, letter);
    QFETCH(bool, kyrgyz);
    QFETCH(QByteArray, byte);
    QCOMPARE(dictionary::IsKyrgyzLetter(letter), kyrgyz);
    QCOMPARE(dictionary::KyrgyzLetterByte(letter), byte.at(0));
}

void TestKyrgyzFolding::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("len");
    QTest::addColumn<QByteArray>("folded");
    QTest::addRow("Өрүк") << u"Өрүк"_qs << 4 << QByteArray("\xAA\xF0\xBF\xEA");
    QTest::addRow("only the first len units") << u"аң"_qs << 1 << QByteArray("\xE0");
    // An empty string yields one NUL byte, whether len is 0 or 1.
    QTest::addRow("empty, len 0") << QString() << 0 << QByteArray(1, '\0');
    QTest::addRow("empty, len 1") << QString() << 1 << QByteArray(1, '\0');
    // By this row, len 0 still gives three bytes: the folded first unit, '?' for ң, then the NUL.
    QTest::addRow("len 0 folds position 0 and keeps the nul") << u"Өң"_qs << 0 << QByteArray("\xAA?\0", 3);
    // Folding stops at a NUL, though the conversion covers all len units.
    QTest::addRow("nul at 2") << u"ңү"_qs + QChar(u'\0') + u"ңа"_qs << 5 << QByteArray("\xA2\xBF\0?\xE0", 5);
    // Schwa is not folded, so it comes out as '?' while the ң after it is folded.
    QTest::addRow("schwa is left to the conversion") << u"әң"_qs << 2 << QByteArray("?\xA2");
}

void TestKyrgyzFolding::folding()
{
    QFETCH(QString, text);
    QFETCH(int, len);
    QFETCH(QByteArray, folded);
    QCOMPARE(dictionary::FoldToAnsi(text, len), folded);
}

void TestKyrgyzFolding::capitalAndSmallLetterShareAKeyByte()
{
    // Lowering the folded capital turns its first byte 0xAA into 0xBA, the byte small ө gets; the
    // other three bytes stay as they are.
    const QByteArray capital = textservices::ansiLower(dictionary::FoldToAnsi(u"Өрүк", 4));
    QCOMPARE(capital, QByteArray("\xBA\xF0\xBF\xEA"));
    QCOMPARE(capital.at(0), textservices::ansiLower(dictionary::FoldToAnsi(u"өрүк", 4)).at(0));
}

void TestKyrgyzFolding::termKeyByteFoldsTheFirstUnit()
{
    // The shortcut used for a million terms gives what folding the first character gives.
    for (int c = 0; c < 0x10000; ++c) {
        const QString text = QString(QChar(char16_t(c))) + u"x";
        const auto expected =
            static_cast<unsigned char>(textservices::ansiLower(dictionary::FoldToAnsi(text, 1)).at(0));
        if (dictionary::termKeyByte(text) != expected)
            QFAIL(qPrintable(QStringLiteral("key byte differs for U+%1").arg(c, 4, 16, QLatin1Char('0'))));
    }
    // An empty term gives 0.
    QCOMPARE(dictionary::termKeyByte(u""), 0);
    // A capital gives the lowered byte, the same one its small letter gets.
    QCOMPARE(dictionary::termKeyByte(u"Ө"), 0xBA);
}

QTEST_GUILESS_MAIN(TestKyrgyzFolding)
#include "tst_kyrgyzfolding.moc"
