/*
 * Tests the text-file layer that turns raw bytes into text and text into lines. `decode` picks an
 * encoding from a leading mark or, with no mark, from the bytes themselves, and ends the text at a
 * NUL. `TextDecoder` must give the same text and dropped flag whether it is fed all at once or in
 * small pieces. `readFile` must keep multi-byte sequences whole across its read blocks, and
 * `splitLines` returns spans that `linesOf` turns back into strings. Most slots take their cases
 * from the rows of the matching `_data` function, so a new case is usually just a new row.
 */
#include "platform/textfile.h"
#include "platform/textservices.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace textfile;

namespace {

// Writes each UTF-16 code unit as two bytes, low byte first when little is true, and adds no mark,
// so callers prepend one. Iteration is by QChar, so a character beyond the Basic Multilingual
// Plane comes out as its surrogate pair. Example: U+0451 gives 51 04 little-endian and 04 51
// big-endian.
QByteArray utf16(const QString& text, bool little)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        bytes.append(little ? lo : hi);
        bytes.append(little ? hi : lo);
    }
    return bytes;
}

// Cuts out the substring each span covers; the break characters lie outside the spans, which is
// why the expected lines in lines_data carry none.
QStringList linesOf(const QString& text)
{
    QStringList lines;
    for (const LineSpan& span : splitLines(text))
        lines.append(text.mid(span.offset, span.length));
    return lines;
}

} // namespace

class TestTextFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decoding_data();
    void decoding();
    void decodingInPiecesMatchesWhole();
    void encoding_data();
    void encoding();
    void readingInBlocks_data();
    void readingInBlocks();
    void droppedText_data();
    void droppedText();
    void damagedUtf8_data();
    void damagedUtf8();
    void lines_data();
    void lines();
};

// Each row pairs raw bytes with the exact text decode must return; the sample mixes Kyrgyz
// letters, a bar and a tab, so a wrong byte order or a wrong code page shows up in the result.
void TestTextFile::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QString sample = u"Өрүк|ңы\tё"_qs;

    QTest::addRow("utf-16le") << QByteArray("\xFF\xFE") + utf16(sample, true) << sample;
    QTest::addRow("utf-16be") << QByteArray("\xFE\xFF") + utf16(sample, false) << sample;
    QTest::addRow("utf-8") << QByteArray("\xEF\xBB\xBF") + sample.toUtf8() << sample;
    QTest::addRow("ansi") << QByteArray("\xCF\xF0\xE8|a") << u"При|a"_qs;
    QTest::addRow("utf-8 four bytes") << QByteArray("\xEF\xBB\xBF") + u"a😀|ң"_qs.toUtf8() << u"a😀|ң"_qs;
    // Behind a UTF-8 mark, a two-byte form longer than needed still decodes to its letter, while
    // the same two bytes without a mark are read as windows-1251, as a later row shows.
    QTest::addRow("utf-8 longer form than needed") << QByteArray("\xEF\xBB\xBF\xC1\x81") << u"A"_qs;

    // Without a mark: UTF-8 when the bytes are strict UTF-8 throughout with a multi-byte
    // sequence, windows-1251 otherwise.
    QTest::addRow("utf-8 without mark") << u"ё"_qs.toUtf8() << u"ё"_qs;
    QTest::addRow("utf-8 without mark, kyrgyz and an emoji")
        << u"Өкмөт|өкмөт 😀\r\n"_qs.toUtf8() << u"Өкмөт|өкмөт 😀\r\n"_qs;
    // A single byte that breaks strict UTF-8 sends the whole text to windows-1251, so the valid
    // letter before it also comes out as two code-page characters.
    QTest::addRow("utf-8 without mark, a windows-1251 byte at the end") << u"ё"_qs.toUtf8() + "\xCF" << u"С‘П"_qs;
    QTest::addRow("utf-8 without mark, cut at the end") << QByteArray("ab\xD1") << u"abС"_qs;
    QTest::addRow("without mark, a longer form is windows-1251") << QByteArray("\xC1\x81") << u"БЃ"_qs;
    QTest::addRow("without mark, a surrogate is windows-1251") << QByteArray("\xED\xA0\x80") << u"н\u00A0Ђ"_qs;
    QTest::addRow("without mark, beyond U+10FFFF is windows-1251") << QByteArray("\xF4\x90\x80\x80") << u"фђЂЂ"_qs;
    // The guess also weighs bytes after a NUL, though the text ends there: a bad byte after the
    // NUL turns the text to the code page, while valid UTF-8 after it keeps UTF-8.
    QTest::addRow("without mark, valid up to a nul, then not")
        << u"ё"_qs.toUtf8() + QByteArray("\0\xFF", 2) << u"С‘"_qs;
    QTest::addRow("utf-8 without mark up to a nul")
        << u"ё"_qs.toUtf8() + QByteArray("\0", 1) + u"ж"_qs.toUtf8() << u"ё"_qs;

    QTest::addRow("empty file") << QByteArray() << QString();
    QTest::addRow("one byte is ansi") << QByteArray("A") << u"A"_qs;
    // A mark with nothing after it gives empty text, and so does a mark followed by less than one
    // whole code unit; an odd final UTF-16 byte is simply left out.
    QTest::addRow("utf-16 mark alone") << QByteArray("\xFF\xFE") << QString();
    QTest::addRow("utf-16 mark and one byte") << QByteArray("\xFF\xFE"
                                                            "A")
                                              << QString();
    QTest::addRow("utf-16 odd final byte ignored") << QByteArray("\xFF\xFE"
                                                                 "A\0B",
                                                                 5)
                                                   << u"A"_qs;
    QTest::addRow("utf-8 mark alone") << QByteArray("\xEF\xBB\xBF") << QString();
    // Only the complete three-byte mark counts; two of its bytes alone are plain windows-1251.
    QTest::addRow("two bytes of a utf-8 mark are ansi") << QByteArray("\xEF\xBB") << u"п»"_qs;

    // A lead byte lacking a continuation byte empties the whole text, wherever it stands.
    QTest::addRow("utf-8 truncated at the end") << QByteArray("\xEF\xBB\xBF"
                                                              "abc\xD0")
                                                << QString();
    QTest::addRow("utf-8 three-byte sequence cut") << QByteArray("\xEF\xBB\xBF"
                                                                 "abc\xE2\x80")
                                                   << QString();
    QTest::addRow("utf-8 bad continuation") << QByteArray("\xEF\xBB\xBF"
                                                          "a\xD0"
                                                          "b")
                                            << QString();
    QTest::addRow("utf-8 stray continuation byte as lead") << QByteArray("\xEF\xBB\xBF"
                                                                         "\x80"
                                                                         "a")
                                                           << QString();
    // Behind a mark, a broken sequence empties the text even when it lies after a NUL that would
    // have ended the text anyway.
    QTest::addRow("utf-8 broken after a nul") << QByteArray("\xEF\xBB\xBF"
                                                            "a\0\xD0",
                                                            6)
                                              << QString();
    // U+2028 is a line break for splitLines, so the three-byte form must decode to it rather than
    // to something else.
    QTest::addRow("utf-8 three bytes") << QByteArray("\xEF\xBB\xBF\xE2\x80\xA8") << u"\u2028"_qs;
    QTest::addRow("utf-8 four-byte sequence cut") << QByteArray("\xEF\xBB\xBF"
                                                                "a\xF0\x9F\x98")
                                                  << QString();
    QTest::addRow("utf-8 beyond U+10FFFF") << QByteArray("\xEF\xBB\xBF"
                                                         "a\xF4\x90\x80\x80")
                                           << QString();
    QTest::addRow("utf-8 byte that starts no sequence") << QByteArray("\xEF\xBB\xBF"
                                                                      "a\xF8\x80\x80\x80\x80")
                                                        << QString();

    QTest::addRow("nul ends utf-8") << QByteArray("\xEF\xBB\xBF"
                                                  "ab\0cd",
                                                  8)
                                    << u"ab"_qs;
    // In UTF-16 the NUL is a whole zero code unit: 'a' followed by its zero high byte is kept, and
    // the text ends at the unit 00 00.
    QTest::addRow("nul ends utf-16") << QByteArray("\xFF\xFE"
                                                   "a\0\0\0b\0",
                                                   8)
                                     << u"a"_qs;
    QTest::addRow("nul ends ansi") << QByteArray("ab\0cd", 5) << u"ab"_qs;
}

void TestTextFile::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decode(bytes), text);
}

void TestTextFile::decodingInPiecesMatchesWhole()
{
    // Cutting the bytes anywhere, a mark or a sequence included, changes nothing.
    QRandomGenerator random(11);
    // The empty entry means no mark at all, so the decoder has to guess the encoding.
    const QList<QByteArray> marks = {QByteArray(), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF"),
                                     QByteArray("\xEF\xBB\xBF")};
    // A fixed seed makes all 3000 rounds repeatable, so a failure comes back with the same bytes.
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = marks.at(random.bounded(marks.size()));
        const QString text = u"Аб ңү|x\tё😀\r\n"_qs.repeated(1 + random.bounded(4));
        switch (random.bounded(3)) {
        case 0:
            bytes += text.toUtf8();
            break;
        case 1:
            bytes += utf16(text, true);
            break;
        default:
            // These bytes come from toAnsi and carry no mark of their own; a mark picked above may
            // still stand before them, giving a mismatch the decoder must also handle.
            bytes += textservices::toAnsi(u"Аб |x\tё\r\n"_qs.repeated(1 + random.bounded(4)));
            break;
        }
        // In roughly a quarter of the rounds one random byte is overwritten, and in a quarter up
        // to two bytes are chopped off, so broken sequences and cut marks are covered too.
        if (random.bounded(4) == 0)
            bytes[random.bounded(bytes.size())] = static_cast<char>(random.bounded(256)); // noise
        if (random.bounded(4) == 0)
            bytes.chop(random.bounded(3));
        // Half the rounds pass the total size and half pass 0; both must agree with decodeWhole.
        TextDecoder decoder(random.bounded(2) ? bytes.size() : 0);
        qsizetype at = 0;
        while (at < bytes.size()) {
            // Pieces of 1 to 5 bytes split marks and sequences at random points; the last piece is
            // clipped to the bytes that remain.
            const qsizetype piece = 1 + random.bounded(5);
            decoder.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
            at += piece;
        }
        // Both the text and the dropped flag must match the one-shot result.
        const DecodedText whole = decodeWhole(bytes);
        QCOMPARE(decoder.finish(), whole.text);
        QCOMPARE(decoder.droppedText(), whole.dropped);
    }
}

// Pure ASCII with no mark reports Ansi, not Utf8; UTF-8 followed by code-page bytes reports Ansi;
// and a UTF-16 mark with nothing after it is enough for Utf16LE.
void TestTextFile::encoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "a")
                                     << Encoding::Utf8;
    QTest::addRow("utf-8 without mark") << u"Үй"_qs.toUtf8() << Encoding::Utf8;
    QTest::addRow("plain ascii") << QByteArray("abc") << Encoding::Ansi;
    QTest::addRow("windows-1251") << textservices::toAnsi(u"Закон"_qs) << Encoding::Ansi;
    QTest::addRow("utf-8, then windows-1251")
        << u"Закон"_qs.toUtf8() + textservices::toAnsi(u"Закон"_qs) << Encoding::Ansi;
    QTest::addRow("utf-16le") << QByteArray("\xFF\xFE") << Encoding::Utf16LE;
}

void TestTextFile::encoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    TextDecoder decoder;
    decoder.feed(bytes);
    // The encoding is read only after finish, once every byte has been seen.
    decoder.finish();
    QCOMPARE(decoder.encoding(), encoding);
}

void TestTextFile::readingInBlocks_data()
{
    // The file is read in blocks of 256 KiB: Cyrillic in UTF-8 up to a few bytes before the first
    // boundary, then a tail whose sequences straddle it.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // One block is 256 << 10 = 262144 bytes.
    constexpr qsizetype kBlock = 256 << 10;
    // Each ж takes two bytes in UTF-8, so (262144 - 6) / 2 = 131069 letters fill 262138 bytes.
    // Three mark bytes plus "a" bring that to 262142, so the four-byte emoji runs from 262142 to
    // 262145 and straddles the boundary; with "abc" and no mark it starts at 262141.
    const QString cyrillic = u"ж"_qs.repeated((kBlock - 6) / 2);
    const QByteArray mark("\xEF\xBB\xBF");
    QTest::addRow("emoji after a mark") << mark + "a" + cyrillic.toUtf8() + u"😀|үй"_qs.toUtf8()
                                        << u"a"_qs + cyrillic + u"😀|үй"_qs;
    QTest::addRow("emoji without a mark")
        << QByteArray("abc") + cyrillic.toUtf8() + u"😀|үй"_qs.toUtf8() << u"abc"_qs + cyrillic + u"😀|үй"_qs;
    // Not UTF-8 after all: a first block of ASCII with one UTF-8 letter is decoded again in the
    // code page once the Russian text of the next block shows it.
    const QByteArray windows = QByteArray(kBlock - 2, 'a') + "\xD1\x91" +
                               textservices::toAnsi(u" Закон о государственном языке Кыргызской Республики"_qs);
    // The expected text is fromAnsi over all the bytes, so the UTF-8 pair ending exactly at the
    // block boundary must come out as two code-page characters, not one letter.
    QTest::addRow("windows-1251 after a long ascii start") << windows << textservices::fromAnsi(windows);
}

void TestTextFile::readingInBlocks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"text.txt"_qs);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    const DecodedText read = readFile(path);
    // The byte count covers every byte written, the mark included.
    QCOMPARE(read.bytes, bytes.size());
    QVERIFY(!read.dropped);
    // The sizes are compared first, and the texts only with QVERIFY, so a failure does not print a
    // quarter-million characters.
    QCOMPARE(read.text.size(), text.size());
    QVERIFY(read.text == text);
}

// dropped is set when decoded bytes were left out of the text: a broken sequence, anything after a
// NUL, or an odd final UTF-16 byte. A NUL as the very last byte drops nothing, and neither does a
// lone mark.
void TestTextFile::droppedText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("dropped");
    QTest::addRow("whole utf-8") << QByteArray("\xEF\xBB\xBF"
                                               "ab\r\n")
                                 << false;
    QTest::addRow("broken utf-8") << QByteArray("\xEF\xBB\xBF"
                                                "ab\xD0")
                                  << true;
    QTest::addRow("utf-8 after a nul") << QByteArray("\xEF\xBB\xBF"
                                                     "a\0b",
                                                     6)
                                       << true;
    QTest::addRow("a nul at the very end") << QByteArray("ab\0", 3) << false;
    QTest::addRow("utf-8 with an emoji") << QByteArray("\xEF\xBB\xBF") + u"😀|a"_qs.toUtf8() << false;
    QTest::addRow("utf-8 without mark") << u"Үй|үй"_qs.toUtf8() << false;
    QTest::addRow("utf-8 without mark, after a nul")
        << u"ё"_qs.toUtf8() + QByteArray("\0", 1) + u"ж"_qs.toUtf8() << true;
    QTest::addRow("windows-1251 found after a nul") << u"ё"_qs.toUtf8() + QByteArray("\0\xFF", 2) << true;
    QTest::addRow("ansi after a nul") << QByteArray("a\0b", 3) << true;
    QTest::addRow("utf-16 after a nul") << QByteArray("\xFF\xFE"
                                                      "a\0\0\0b\0",
                                                      8)
                                        << true;
    QTest::addRow("utf-16 odd last byte") << QByteArray("\xFF\xFE"
                                                        "a\0b",
                                                        5)
                                          << true;
    QTest::addRow("utf-16 mark alone") << QByteArray("\xFF\xFE") << false;
    QTest::addRow("empty") << QByteArray() << false;
}

void TestTextFile::droppedText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, dropped);
    TextDecoder decoder(bytes.size());
    decoder.feed(bytes);
    decoder.finish();
    QCOMPARE(decoder.droppedText(), dropped);
}

void TestTextFile::damagedUtf8_data()
{
    // A UTF-8 text with a few broken places, as a hand edit or a copy cut short leaves it: the
    // lines that decode cleanly, or no text at all, but never the whole file in the code page.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("cleanLines");
    const QByteArray mark("\xEF\xBB\xBF");
    const QByteArray first = u"Закон|мыйзам\r\n"_qs.toUtf8();
    const QByteArray last = u"Суд|сот\r\n"_qs.toUtf8();
    QTest::addRow("a stray byte in a term, no mark")
        << first + u"Прав"_qs.toUtf8() + "\xFF" + u"о|укук\r\n"_qs.toUtf8() + last
        << QStringList{u"Закон|мыйзам"_qs, u"Суд|сот"_qs};
    QTest::addRow("a stray byte in the first line, no mark") << "\xFF" + first + last << QStringList{u"Суд|сот"_qs};
    QTest::addRow("the last letter cut in half, no mark")
        << first + last + u"Право|уку"_qs.toUtf8() + "\xD0" << QStringList{u"Закон|мыйзам"_qs, u"Суд|сот"_qs};
    QTest::addRow("a broken sequence with a mark")
        << mark + first + "\xD0" + "\r\n" + last << QStringList{u"Закон|мыйзам"_qs, u"Суд|сот"_qs};
    QTest::addRow("a broken line between CR and LF") << mark + "a\r\x80\nb" << QStringList{u"a"_qs, u"b"_qs};
    QTest::addRow("broken after a nul") << mark + first + QByteArray("\0\xD0", 2) << QStringList{u"Закон|мыйзам"_qs};
}

void TestTextFile::damagedUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, cleanLines);
    // Each case is fed whole, then one byte at a time, then three at a time, so the result must
    // not depend on where sequences are cut.
    for (qsizetype block : {bytes.size(), qsizetype(1), qsizetype(3)}) {
        // CleanLines keeps the lines that decode cleanly and EmptyText gives nothing; both must
        // still report dropped text.
        TextDecoder clean(0, BrokenUtf8::CleanLines);
        TextDecoder empty(0, BrokenUtf8::EmptyText);
        for (qsizetype at = 0; at < bytes.size(); at += block) {
            clean.feed(QByteArrayView(bytes).sliced(at, std::min(block, bytes.size() - at)));
            empty.feed(QByteArrayView(bytes).sliced(at, std::min(block, bytes.size() - at)));
        }
        QCOMPARE(linesOf(clean.finish()), cleanLines);
        // In CleanLines mode even a damaged file without a mark stays UTF-8 and never falls back
        // to the code page.
        QCOMPARE(clean.encoding(), Encoding::Utf8);
        QVERIFY(clean.droppedText());
        QCOMPARE(empty.finish(), QString());
        QVERIFY(empty.droppedText());
    }
}

// CR, LF, CR LF and U+2028 each end a line. CR LF is one break and LF followed by CR is two; CR LF
// directly before U+2028 counts as one break, while U+2028 followed by CR counts as two. A final
// break adds no empty line, leading breaks give empty lines, and nothing is trimmed.
void TestTextFile::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("empty text has no lines") << QString() << QStringList();
    QTest::addRow("crlf") << u"a\r\nb\r\n"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::addRow("lf") << u"a\nb"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::addRow("cr") << u"a\rb\r"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::addRow("line separator") << u"a\u2028b"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::addRow("lf cr gives an empty line") << u"a\n\rb"_qs << QStringList{u"a"_qs, QString(), u"b"_qs};
    QTest::addRow("cr lf separator is one break") << u"a\r\n\u2028b"_qs << QStringList{u"a"_qs, u"b"_qs};
    QTest::addRow("separator cr is two") << u"a\u2028\rb"_qs << QStringList{u"a"_qs, QString(), u"b"_qs};
    QTest::addRow("blank lines kept") << u"\n\nx"_qs << QStringList{QString(), QString(), u"x"_qs};
    QTest::addRow("nothing trimmed") << u" a\t \n"_qs << QStringList{u" a\t "_qs};
}

void TestTextFile::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(linesOf(text), lines);
}

QTEST_GUILESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
