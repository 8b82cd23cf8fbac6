#include "platform/widgets/drawinglock.h"
#include "platform/widgets/richlayout.h"
#include "platform/widgets/tntrichedit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

using drawinglock::LockWindowUpdate;
using Numbering = TTntRichEdit::Numbering;

namespace {

// Suspends the painting of a widget for a scope when asked to, as the program does while it
// rebuilds a view.
class PaintingLock
{
public:
    PaintingLock(QWidget* widget, bool active)
    {
        if (active)
            m_lock.emplace(widget);
    }
    void release() { m_lock.reset(); }

private:
    std::optional<DrawingLock> m_lock;
};

// A format in words, so that a failed comparison says what differs.
QString describe(const TTntRichEdit::CharFormat& format)
{
    QStringList words;
    words << (format.autoColor ? u"auto "_qs : u"explicit "_qs) + format.color.name();
    if (format.bold)
        words << u"bold"_qs;
    if (format.italic)
        words << u"italic"_qs;
    if (format.underline)
        words << u"underline"_qs;
    if (format.strikeOut)
        words << u"strike-out"_qs;
    return words.join(u' ');
}

QString plainFormat(const TTntRichEdit& edit)
{
    return describe({true, edit.palette().color(QPalette::Text), false, false, false, false, {}});
}

QString boldIn(const QColor& color)
{
    return describe({false, color, true, false, false, false, {}});
}

// Rows for a test that runs the same steps with painting going on and with painting locked.
void addPaintingRows(const char* name)
{
    QTest::addRow("%s", name) << false;
    QTest::addRow("%s, painting locked", name) << true;
}

// The position the view settles on for a CR-LF position in a text whose breaks are all CR LF.
int settled(const QString& text, int position)
{
    position = std::clamp(position, 0, int(text.size()));
    if (position > 0 && position < text.size() && text[position - 1] == u'\r' && text[position] == u'\n')
        return position - 1;
    return position;
}

int lineStartOf(const QString& text, int position)
{
    return position == 0 ? 0 : int(text.lastIndexOf(u'\n', position - 1)) + 1;
}

QColor highlight()
{
    return QApplication::palette().color(QPalette::Highlight);
}

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class TestRichEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void textAndLines_data();
    void textAndLines();
    void positionsInCrLfUnits_data();
    void positionsInCrLfUnits();
    void linesAdd_data();
    void linesAdd();
    void newParagraphKeepsParagraphFormat();
    void clearAndSetTextResetFormats_data();
    void clearAndSetTextResetFormats();
    void boldAndColourOnSelectionOnly_data();
    void boldAndColourOnSelectionOnly();
    void autoColourRemovesExplicitColour();
    void insertionFormatAppliesToNextLine_data();
    void insertionFormatAppliesToNextLine();
    void bulletsOnSelectedParagraphs_data();
    void bulletsOnSelectedParagraphs();
    void bulletKeepsLargerOffset();
    void noNumberingResetsOffset();
    void wordWrapSwitchKeepsContent();
    void lineScrollByParagraphs();
    void lineScrollWhilePaintingIsSuspended();
    void lineScrollByScreenLines();
    void changesWhilePaintingLockedShowOnUnlock();
    void searchResultsWhilePaintingLocked();
    void viewDestroyedWhilePaintingLocked();
    void onlyWhatIsShownIsLaidOut();
    void estimatedHeightsCorrectedWithoutJumps();
    void selectionAndCopyAcrossParagraphsNeverLaidOut();
    void groupHeightsAgreeWithTheirUnits_data();
    void groupHeightsAgreeWithTheirUnits();
    void selectAndCopyAcrossGroups_data();
    void selectAndCopyAcrossGroups();
    void selectWithMouseAndKeys();
    void megabyteWord();
    void drawingLockOneWidgetAtATime();
    void drawingLockSuspendsPainting();
    void drawingLockFreedByDestroyedWidget();
};

void TestRichEdit::cleanup()
{
    LockWindowUpdate(nullptr); // a failed test may have left a widget locked
}

void TestRichEdit::textAndLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QList<int>>("lineIndexes"); // LineIndex(0), LineIndex(1), ...

    QTest::addRow("empty") << QString() << QString() << 0 << QList<int>{0, -1};
    QTest::addRow("one line") << u"a"_qs << u"a"_qs << 1 << QList<int>{0, -1};
    QTest::addRow("one line and a break") << u"a\r\n"_qs << u"a\r\n"_qs << 1 << QList<int>{0, 3, -1};
    QTest::addRow("two lines") << u"a\r\nb"_qs << u"a\r\nb"_qs << 2 << QList<int>{0, 3, -1};
    QTest::addRow("empty paragraphs and a break at the end")
        << u"ab\r\n\r\ncd\r\n"_qs << u"ab\r\n\r\ncd\r\n"_qs << 3 << QList<int>{0, 4, 6, 10, -1};
    QTest::addRow("only a break") << u"\r\n"_qs << u"\r\n"_qs << 1 << QList<int>{0, 2, -1};
    QTest::addRow("lone CR and lone LF") << u"a\rb\nc"_qs << u"a\r\nb\r\nc"_qs << 3 << QList<int>{0, 3, 6, -1};
    QTest::addRow("LF CR is two breaks") << u"a\n\rb"_qs << u"a\r\n\r\nb"_qs << 3 << QList<int>{0, 3, 5, -1};
    QTest::addRow("cyrillic") << u"жол\r\nүй"_qs << u"жол\r\nүй"_qs << 2 << QList<int>{0, 5, -1};
    // Qt would start a paragraph at U+2029; inside a line it stays one character.
    QTest::addRow("paragraph separator inside a line")
        << u"a\u2029b\r\nc"_qs << u"a\u2028b\r\nc"_qs << 2 << QList<int>{0, 5, -1};
}

void TestRichEdit::textAndLines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, lines);
    QFETCH(QList<int>, lineIndexes);

    TTntRichEdit edit;
    edit.setText(text);
    QCOMPARE(edit.Text(), expected);
    QCOMPARE(edit.textLength(), expected.size());
    QCOMPARE(edit.LinesCount(), lines);
    for (int line = 0; line < lineIndexes.size(); ++line)
        QCOMPARE(edit.LineIndex(line), lineIndexes[line]);
    QCOMPARE(edit.LineIndex(lineIndexes.size() + 5), -1);
    QCOMPARE(edit.LineIndex(-2), -1);
}

void TestRichEdit::positionsInCrLfUnits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("allLengths"); // otherwise a few lengths from every start

    const QString paragraphs = u"ab\r\ncd\r\n\r\nef"_qs;
    QTest::addRow("paragraphs") << paragraphs << false << true;
    QTest::addRow("paragraphs, painting locked") << paragraphs << true << true;
    QTest::addRow("ends with breaks") << u"x\r\n\r\n"_qs << false << true;
    QTest::addRow("cyrillic") << u"сөз\r\nтерм"_qs << false << true;

    // Enough paragraphs of uneven lengths for the search over paragraph numbers to matter.
    QString many;
    for (int i = 0; i < 400; ++i) {
        if (i > 0)
            many += u"\r\n"_qs;
        many += QString(i * 7 % 11, QChar(u'a' + i % 26));
    }
    QTest::addRow("many paragraphs") << many << false << false;
    QTest::addRow("many paragraphs, painting locked") << many << true << false;
}

void TestRichEdit::positionsInCrLfUnits()
{
    QFETCH(QString, text);
    QFETCH(bool, locked);
    QFETCH(bool, allLengths);

    TTntRichEdit edit;
    PaintingLock lock(&edit, locked);
    QCOMPARE(edit.updatesEnabled(), !locked);
    edit.setText(text);
    QCOMPARE(edit.textLength(), text.size());
    const int length = int(text.size());
    const QList<int> someLengths = {-1, 0, 1, 2, 3, 17, length + 1};
    for (int start = -2; start <= length + 2; ++start) {
        edit.setSelStart(start);
        const int expectedStart = settled(text, start);
        QCOMPARE(edit.selStart(), expectedStart);
        QCOMPARE(edit.selLength(), 0);
        QCOMPARE(edit.LineIndex(-1), lineStartOf(text, expectedStart));

        QList<int> lengths = someLengths;
        if (allLengths) {
            lengths.clear();
            for (int n = -2; n <= length + 2; ++n)
                lengths << n;
        }
        for (int n : lengths) {
            edit.setSelStart(start);
            edit.setSelLength(n);
            const int expectedEnd = settled(text, expectedStart + std::max(n, 0));
            QCOMPARE(edit.selStart(), expectedStart);
            QCOMPARE(edit.selLength(), expectedEnd - expectedStart);
            QCOMPARE(edit.selText(), text.mid(expectedStart, expectedEnd - expectedStart));
        }
    }
    lock.release();
    QCOMPARE(edit.Text(), text);
}

void TestRichEdit::linesAdd_data()
{
    QTest::addColumn<QString>("initial");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("locked");

    for (const bool locked : {false, true}) {
        const char* suffix = locked ? ", painting locked" : "";
        QTest::addRow("empty view%s", suffix) << QString() << u"x"_qs << u"x\r\n"_qs << locked;
        QTest::addRow("after a break%s", suffix) << u"a\r\n"_qs << u"x"_qs << u"a\r\nx\r\n"_qs << locked;
        QTest::addRow("after a line without a break%s", suffix) << u"a"_qs << u"x"_qs << u"a\r\nx"_qs << locked;
        QTest::addRow("several lines after a break%s", suffix)
            << u"a\r\n"_qs << u"x\r\ny"_qs << u"a\r\nx\r\ny\r\n"_qs << locked;
        QTest::addRow("several lines without a break%s", suffix)
            << u"a"_qs << u"x\r\ny"_qs << u"a\r\nx\r\ny"_qs << locked;
        QTest::addRow("empty line into an empty view%s", suffix) << QString() << QString() << u"\r\n"_qs << locked;
        QTest::addRow("empty line after a line%s", suffix) << u"a"_qs << QString() << u"a\r\n"_qs << locked;
        QTest::addRow("line ending with a break%s", suffix)
            << u"a\r\n"_qs << u"x\r\n"_qs << u"a\r\nx\r\n\r\n"_qs << locked;
    }
}

void TestRichEdit::linesAdd()
{
    QFETCH(QString, initial);
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QFETCH(bool, locked);

    TTntRichEdit edit;
    edit.setText(initial);
    PaintingLock lock(&edit, locked);
    QCOMPARE(edit.updatesEnabled(), !locked);
    edit.LinesAdd(line);
    QCOMPARE(edit.Text(), expected);
    QCOMPARE(edit.selStart(), expected.size()); // the caret follows the new text
    QCOMPARE(edit.selLength(), 0);
    lock.release();
    QCOMPARE(edit.Text(), expected);
    QCOMPARE(edit.selStart(), expected.size());
    QCOMPARE(edit.LinesCount(), expected.count(u"\r\n"_qs) + (expected.endsWith(u"\r\n"_qs) ? 0 : 1));
}

void TestRichEdit::newParagraphKeepsParagraphFormat()
{
    // The program bullets the caret's paragraph, adds lines, and takes the bullet off again.
    TTntRichEdit edit;
    edit.setText(u"title\r\n");
    edit.setSelStart(edit.textLength());
    edit.setSelNumbering(Numbering::Bullet);
    edit.LinesAdd(u"one");
    edit.LinesAdd(u"two");
    edit.setSelNumbering(Numbering::None);
    edit.LinesAdd(u"after");

    QCOMPARE(edit.Text(), u"title\r\none\r\ntwo\r\nafter\r\n"_qs);
    const QList<Numbering> numbering = {Numbering::None, Numbering::Bullet, Numbering::Bullet, Numbering::None,
                                        Numbering::None};
    const QList<int> offsets = {0, 200, 200, 0, 0};
    for (int line = 0; line < numbering.size(); ++line) {
        QCOMPARE(edit.numberingAt(line), numbering[line]);
        QCOMPARE(edit.paragraphOffsetTwips(line), offsets[line]);
    }
}

void TestRichEdit::clearAndSetTextResetFormats_data()
{
    QTest::addColumn<bool>("locked");
    addPaintingRows("clear");
}

void TestRichEdit::clearAndSetTextResetFormats()
{
    QFETCH(bool, locked);

    TTntRichEdit edit;
    PaintingLock lock(&edit, locked);
    QCOMPARE(edit.updatesEnabled(), !locked);
    auto formatEverything = [&] {
        edit.setSelStart(0);
        edit.setSelLength(edit.textLength());
        edit.setSelColor(Qt::red);
        edit.setSelBold(true);
        edit.setSelNumbering(Numbering::Bullet);
        edit.setSelStart(edit.textLength()); // and the insertion format at the end
        edit.setSelColor(Qt::red);
        edit.setSelBold(true);
    };

    edit.setText(u"a\r\nb");
    formatEverything();
    edit.Clear();
    QCOMPARE(edit.Text(), QString());
    QCOMPARE(edit.LinesCount(), 0);
    QCOMPARE(edit.selStart(), 0);
    edit.LinesAdd(u"x");
    QCOMPARE(describe(edit.charFormatAt(0)), plainFormat(edit));
    QCOMPARE(edit.numberingAt(0), Numbering::None);

    formatEverything();
    edit.setText(u"c\r\nd");
    QCOMPARE(edit.Text(), u"c\r\nd"_qs);
    QCOMPARE(edit.selStart(), 0);
    for (int position = 0; position < edit.textLength(); ++position)
        QCOMPARE(describe(edit.charFormatAt(position)), plainFormat(edit));
    QCOMPARE(edit.numberingAt(0), Numbering::None);
    QCOMPARE(edit.paragraphOffsetTwips(1), 0);
    lock.release();
    QCOMPARE(edit.Text(), u"c\r\nd"_qs);
    QCOMPARE(describe(edit.charFormatAt(3)), plainFormat(edit));
}

void TestRichEdit::boldAndColourOnSelectionOnly_data()
{
    QTest::addColumn<bool>("locked");
    addPaintingRows("term highlighted");
}

void TestRichEdit::boldAndColourOnSelectionOnly()
{
    QFETCH(bool, locked);

    TTntRichEdit edit;
    edit.setText(u"term and the rest\r\nnext");
    // Italic, underline and strike-out over "rm and", which the program never sets itself.
    edit.setSelStart(2);
    edit.setSelLength(6);
    edit.setSelStyle(TTntRichEdit::Italic | TTntRichEdit::Underline | TTntRichEdit::StrikeOut);
    PaintingLock lock(&edit, locked);
    QCOMPARE(edit.updatesEnabled(), !locked);
    edit.setSelStart(0);
    edit.setSelLength(4);
    edit.setSelColor(highlight());
    edit.setSelBold(true);
    QCOMPARE(edit.selText(), u"term"_qs);

    auto check = [&] {
        const QString decorated = describe({true, edit.palette().color(QPalette::Text), false, true, true, true, {}});
        for (int position = 0; position < edit.textLength(); ++position) {
            const QString expected = position < 4 ? boldIn(highlight()) : position < 8 ? decorated : plainFormat(edit);
            QCOMPARE(describe(edit.charFormatAt(position)), expected);
        }
    };
    check();
    if (QTest::currentTestFailed())
        return;
    lock.release();
    check();
    if (QTest::currentTestFailed())
        return;

    // Regular again keeps the colour.
    edit.setSelLength(2);
    edit.setSelBold(false);
    QCOMPARE(describe(edit.charFormatAt(0)), describe({false, highlight(), false, false, false, false, {}}));
    QCOMPARE(describe(edit.charFormatAt(2)), boldIn(highlight()));
}

void TestRichEdit::autoColourRemovesExplicitColour()
{
    TTntRichEdit edit;
    edit.setText(u"ab\r\ncd\r\nef");
    edit.setSelStart(0);
    edit.setSelLength(edit.textLength());
    edit.setSelColor(Qt::red);
    edit.setSelBold(true);

    edit.setSelStart(1);
    edit.setSelLength(4); // "b", a break, "c"
    edit.setSelAutoColor();
    auto automaticBold = [&] {
        return describe({true, edit.palette().color(QPalette::Text), true, false, false, false, {}});
    };
    const QList<int> automatic = {1, 4};
    for (const int position : {0, 1, 4, 5, 8, 9})
        QCOMPARE(describe(edit.charFormatAt(position)),
                 automatic.contains(position) ? automaticBold() : boldIn(Qt::red));

    // The automatic colour follows the palette.
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Text, Qt::darkGreen);
    edit.setPalette(palette);
    QCOMPARE(edit.charFormatAt(1).color, QColor(Qt::darkGreen));
    QCOMPARE(describe(edit.charFormatAt(1)), automaticBold());

    // Text typed at the empty paragraph after the selected break takes the automatic colour too.
    edit.setText(u"ab\r\n");
    edit.setSelStart(0);
    edit.setSelLength(4);
    edit.setSelColor(Qt::red);
    edit.setSelAutoColor();
    edit.LinesAdd(u"x");
    QCOMPARE(edit.charFormatAt(4).autoColor, true);
}

void TestRichEdit::insertionFormatAppliesToNextLine_data()
{
    QTest::addColumn<bool>("locked");
    addPaintingRows("insertion format");
}

void TestRichEdit::insertionFormatAppliesToNextLine()
{
    QFETCH(bool, locked);

    TTntRichEdit edit;
    edit.setText(u"a");
    PaintingLock lock(&edit, locked);
    QCOMPARE(edit.updatesEnabled(), !locked);

    // At the end of the text the insertion format is used, and stays for the lines after.
    edit.setSelStart(edit.textLength());
    edit.setSelColor(Qt::red);
    edit.setSelBold(true);
    QCOMPARE(describe(edit.charFormatAt(0)), plainFormat(edit)); // the text itself is untouched
    edit.setSelStart(edit.textLength());                         // setting the same selection again keeps the format
    edit.LinesAdd(u"xy");
    edit.LinesAdd(u"z");
    QCOMPARE(edit.Text(), u"a\r\nxy\r\nz"_qs);
    for (const int position : {3, 4, 7})
        QCOMPARE(describe(edit.charFormatAt(position)), boldIn(Qt::red));

    // Elsewhere the new line takes the format at the end of the text.
    edit.setSelStart(0);
    edit.setSelColor(Qt::blue);
    edit.LinesAdd(u"w");
    QCOMPARE(describe(edit.charFormatAt(10)), boldIn(Qt::red));

    edit.setSelStart(edit.textLength());
    edit.setSelAutoColor();
    edit.setSelBold(false);
    edit.LinesAdd(u"v");
    lock.release();
    QCOMPARE(edit.Text(), u"a\r\nxy\r\nz\r\nw\r\nv"_qs);
    QCOMPARE(describe(edit.charFormatAt(10)), boldIn(Qt::red));
    QCOMPARE(describe(edit.charFormatAt(13)), plainFormat(edit));
    QCOMPARE(describe(edit.charFormatAt(0)), plainFormat(edit));
}

void TestRichEdit::bulletsOnSelectedParagraphs_data()
{
    QTest::addColumn<bool>("locked");
    addPaintingRows("bullets");
}

void TestRichEdit::bulletsOnSelectedParagraphs()
{
    QFETCH(bool, locked);

    TTntRichEdit edit;
    edit.setText(u"title\r\none\r\ntwo\r\nthree\r\nend");
    PaintingLock lock(&edit, locked);
    QCOMPARE(edit.updatesEnabled(), !locked);

    // From within "one" to within "three".
    edit.setSelStart(edit.LineIndex(1) + 1);
    edit.setSelLength(edit.LineIndex(3) + 2 - edit.selStart());
    edit.setSelNumbering(Numbering::Bullet);
    // A selection that ends at the start of a paragraph touches that paragraph too.
    edit.setSelStart(edit.LineIndex(0));
    edit.setSelLength(edit.LineIndex(1) - edit.LineIndex(0));
    edit.setSelNumbering(Numbering::None);
    lock.release();

    const QList<Numbering> numbering = {Numbering::None, Numbering::None, Numbering::Bullet, Numbering::Bullet,
                                        Numbering::None};
    for (int line = 0; line < numbering.size(); ++line) {
        QCOMPARE(edit.numberingAt(line), numbering[line]);
        QCOMPARE(edit.paragraphOffsetTwips(line), numbering[line] == Numbering::Bullet ? 200 : 0);
    }
    QCOMPARE(edit.Text(), u"title\r\none\r\ntwo\r\nthree\r\nend"_qs);

    // The text of a bulleted paragraph starts after a left margin of 10 points, and the bullet
    // is drawn there: ink left of "two" and "three", none left of "title" and "one".
    edit.resize(300, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const int margin = edit.posFromChar(0).x();
    QCOMPARE(edit.posFromChar(edit.LineIndex(2)).x(), margin + qRound(200 * edit.logicalDpiX() / 1440.0));
    edit.setSelStart(edit.textLength()); // no selection or caret near the lines looked at
    const QImage shot = edit.viewport()->grab().toImage();
    const QColor background = shot.pixelColor(shot.width() - 1, shot.height() - 1);
    for (int line = 0; line < 4; ++line) {
        const QPoint start = edit.posFromChar(edit.LineIndex(line));
        const int bottom = edit.posFromChar(edit.LineIndex(line + 1)).y();
        bool ink = false;
        for (int x = margin + 1; x < start.x(); ++x) {
            for (int y = start.y(); y < bottom; ++y)
                ink = ink || shot.pixelColor(x, y) != background;
        }
        QCOMPARE(ink, numbering[line] == Numbering::Bullet);
    }

    // With an empty selection, the caret's paragraph.
    edit.setSelStart(edit.LineIndex(4) + 1);
    edit.setSelNumbering(Numbering::Bullet);
    QCOMPARE(edit.numberingAt(4), Numbering::Bullet);
    QCOMPARE(edit.numberingAt(0), Numbering::None);
}

void TestRichEdit::bulletKeepsLargerOffset()
{
    TTntRichEdit edit;
    edit.setText(u"one\r\ntwo\r\nthree");
    edit.setSelStart(edit.LineIndex(1));
    edit.setSelParagraphOffsetTwips(400);
    QCOMPARE(edit.paragraphOffsetTwips(1), 400);
    QCOMPARE(edit.numberingAt(1), Numbering::None);

    edit.setSelStart(0);
    edit.setSelLength(edit.textLength());
    edit.setSelNumbering(Numbering::Bullet);
    QCOMPARE(edit.paragraphOffsetTwips(0), 200);
    QCOMPARE(edit.paragraphOffsetTwips(1), 400);
    QCOMPARE(edit.paragraphOffsetTwips(2), 200);
    // The larger offset puts the text further from the bullet.
    QVERIFY(edit.posFromChar(edit.LineIndex(1)).x() > edit.posFromChar(edit.LineIndex(0)).x());
}

void TestRichEdit::noNumberingResetsOffset()
{
    TTntRichEdit edit;
    edit.setText(u"one\r\ntwo\r\nthree\r\nfour");
    edit.setSelStart(0);
    edit.setSelLength(edit.LineIndex(2));
    edit.setSelNumbering(Numbering::Bullet);
    edit.setSelStart(edit.LineIndex(3));
    edit.setSelParagraphOffsetTwips(300); // an offset without a bullet

    edit.setSelStart(edit.LineIndex(1));
    edit.setSelLength(edit.textLength());
    edit.setSelNumbering(Numbering::None);
    TTntRichEdit plain;
    plain.setText(u"one");
    QCOMPARE(edit.numberingAt(0), Numbering::Bullet);
    QCOMPARE(edit.paragraphOffsetTwips(0), 200);
    for (int line = 1; line <= 3; ++line) {
        QCOMPARE(edit.numberingAt(line), Numbering::None);
        QCOMPARE(edit.paragraphOffsetTwips(line), 0);
        QCOMPARE(edit.posFromChar(edit.LineIndex(line)).x(), plain.posFromChar(0).x()); // no margin left
    }
}

void TestRichEdit::wordWrapSwitchKeepsContent()
{
    TTntRichEdit edit;
    QVERIFY(edit.WordWrap());
    edit.setText(u"a term with quite a long line of text after it\r\nsecond\r\nthird");
    edit.setSelStart(2);
    edit.setSelLength(4);
    edit.setSelColor(highlight());
    edit.setSelBold(true);
    edit.setSelStart(edit.LineIndex(1));
    edit.setSelLength(8);
    edit.setSelNumbering(Numbering::Bullet);

    auto snapshot = [&] {
        QStringList state{edit.Text(), QString::number(edit.selStart()), QString::number(edit.selLength())};
        for (int position = 0; position < edit.textLength(); ++position)
            state << describe(edit.charFormatAt(position));
        for (int line = 0; line < edit.LinesCount(); ++line)
            state << QString::number(int(edit.numberingAt(line))) + QString::number(edit.paragraphOffsetTwips(line));
        return state;
    };
    const QStringList before = snapshot();

    edit.setWordWrap(false);
    QVERIFY(!edit.WordWrap());
    QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(snapshot(), before);

    edit.setWordWrap(true);
    QVERIFY(edit.WordWrap());
    QCOMPARE(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(snapshot(), before);
}

void TestRichEdit::lineScrollByParagraphs()
{
    TTntRichEdit edit;
    edit.setWordWrap(false);
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    for (int i = 0; i < 100; ++i)
        edit.LinesAdd(QString(u"line "_qs + QString::number(i)));
    edit.setSelStart(3);
    edit.setSelLength(2);
    edit.LineScroll(-edit.LinesCount());
    QCOMPARE(edit.firstVisibleLine(), 0);

    auto topParagraph = [&] { return edit.lineFromChar(edit.charFromPos(QPoint(5, 1))); };
    edit.LineScroll(10);
    QCOMPARE(edit.firstVisibleLine(), 10);
    QCOMPARE(topParagraph(), 10);
    edit.LineScroll(-3);
    QCOMPARE(edit.firstVisibleLine(), 7);
    QCOMPARE(topParagraph(), 7);
    QCOMPARE(edit.selStart(), 3); // the selection stays
    QCOMPARE(edit.selLength(), 2);

    edit.LineScroll(100000);
    QCOMPARE(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
    QVERIFY(edit.firstVisibleLine() > 80);
    edit.LineScroll(-1000);
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
    QCOMPARE(edit.firstVisibleLine(), 0);
}

void TestRichEdit::lineScrollWhilePaintingIsSuspended()
{
    // Held back with the other changes: the view goes there when painting resumes, unless a
    // later change scrolls the selection into view.
    TTntRichEdit edit;
    edit.setWordWrap(false);
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    drawinglock::LockWindowUpdate(&edit);
    for (int i = 0; i < 100; ++i)
        edit.LinesAdd(QString(u"line "_qs + QString::number(i)));
    edit.LineScroll(30);
    edit.LineScroll(-10);
    drawinglock::LockWindowUpdate(nullptr);
    QCOMPARE(edit.firstVisibleLine(), 20);

    drawinglock::LockWindowUpdate(&edit);
    edit.LineScroll(50);
    edit.setSelStart(edit.LineIndex(2));
    edit.setSelLength(1);
    drawinglock::LockWindowUpdate(nullptr);
    QVERIFY(edit.firstVisibleLine() <= 2);
}

void TestRichEdit::lineScrollByScreenLines()
{
    TTntRichEdit edit;
    edit.resize(200, 150);
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn); // keeps the width of the text
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << u"word"_qs + QString::number(i);
    const QString paragraph = words.join(u' ');
    edit.setText(QString(paragraph + u"\r\n"_qs + paragraph + u"\r\n"_qs + paragraph));

    // The top of every line on the screen, in the paragraph's coordinates (the view is at the
    // top), and the line that shows at the top of the view.
    auto lineTops = [&](int paragraph) {
        QList<int> tops;
        for (int position = edit.LineIndex(paragraph); position < edit.LineIndex(paragraph + 1) - 2; ++position) {
            const int y = edit.posFromChar(position).y() + edit.verticalScrollBar()->value();
            if (tops.isEmpty() || tops.last() != y)
                tops.append(y);
        }
        return tops;
    };
    const QList<int> firstTops = lineTops(0);
    const QList<int> secondTops = lineTops(1);
    const int linesInFirst = int(firstTops.size());
    QVERIFY(linesInFirst > 10);
    auto topLine = [&] {
        const int position = edit.charFromPos(QPoint(5, 1));
        const int paragraph = edit.lineFromChar(position);
        const int y = edit.posFromChar(position).y() + edit.verticalScrollBar()->value();
        return std::pair(paragraph, int((paragraph == 0 ? firstTops : secondTops).indexOf(y)));
    };
    auto topOf = [&](int paragraph, int line) { return (paragraph == 0 ? firstTops : secondTops).at(line); };

    edit.LineScroll(3);
    QCOMPARE(edit.verticalScrollBar()->value(), topOf(0, 3));
    QCOMPARE(topLine(), std::pair(0, 3));
    edit.LineScroll(-2);
    QCOMPARE(topLine(), std::pair(0, 1));
    edit.LineScroll(linesInFirst); // over the end of the first paragraph
    QCOMPARE(edit.verticalScrollBar()->value(), topOf(1, 1));
    QCOMPARE(topLine(), std::pair(1, 1));
    QCOMPARE(edit.firstVisibleLine(), 1);
    edit.LineScroll(-5000);
    QCOMPARE(edit.verticalScrollBar()->value(), 0);
}

void TestRichEdit::changesWhilePaintingLockedShowOnUnlock()
{
    TTntRichEdit edit;
    edit.setWordWrap(false);
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    PaintingLock lock(&edit, true);
    QVERIFY(!edit.updatesEnabled());
    for (int i = 0; i < 200; ++i)
        edit.LinesAdd(QString(u"line "_qs + QString::number(i)));
    edit.setSelStart(edit.LineIndex(150));
    edit.setSelLength(4);
    lock.release();

    // Painting takes the changes and shows the selection, without a further call.
    QTRY_VERIFY(edit.verticalScrollBar()->value() > 0);
    QCOMPARE(edit.selText(), u"line"_qs);
    const int top = edit.lineFromChar(edit.charFromPos(QPoint(5, 1)));
    const int bottom = edit.lineFromChar(edit.charFromPos(QPoint(5, edit.viewport()->height() - 2)));
    QVERIFY2(top <= 150 && 150 <= bottom, qPrintable(u"%1..%2"_qs.arg(top).arg(bottom)));
    QCOMPARE(edit.selStart(), edit.LineIndex(150));
}

void TestRichEdit::searchResultsWhilePaintingLocked()
{
    // A full-text search fills the view result by result while its painting is locked: the
    // term in bold highlight, its translations as bullets, then a line holding a space.
    constexpr int kResults = 20000;
    constexpr int kTranslations = 3;
    TTntRichEdit edit;
    edit.setWordWrap(false);
    edit.resize(400, 300);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    PaintingLock lock(&edit, true);
    edit.Clear();
    QString expected;
    QList<int> termStarts;
    for (int result = 0; result < kResults; ++result) {
        const QString term = u"термин "_qs + QString::number(result);
        edit.LinesAdd(term);
        const int termStart = edit.LineIndex(edit.LinesCount() - 1);
        termStarts << termStart;
        edit.setSelStart(termStart);
        edit.setSelLength(int(term.size()));
        edit.setSelColor(highlight());
        edit.setSelBold(true);
        edit.setSelStart(termStart + int(term.size()));
        edit.setSelAutoColor();
        edit.setSelBold(false);
        expected += term + u"\r\n"_qs;
        for (int i = 0; i < kTranslations; ++i) {
            const QString translation = u"котормо "_qs + QString::number(i) + u" / "_qs + QString::number(result);
            edit.LinesAdd(translation);
            edit.setSelStart(edit.LineIndex(edit.LinesCount() - 1));
            edit.setSelLength(int(translation.size()));
            edit.setSelNumbering(Numbering::Bullet);
            expected += translation + u"\r\n"_qs;
        }
        edit.LinesAdd(u" ");
        edit.setSelStart(edit.LineIndex(edit.LinesCount() - 1));
        edit.setSelNumbering(Numbering::None);
        expected += u" \r\n"_qs;
    }
    edit.setSelStart(0);
    edit.LineScroll(-edit.LinesCount());
    lock.release();
    QVERIFY(edit.updatesEnabled());

    constexpr int kParagraphs = 2 + kTranslations; // in a result
    QCOMPARE(edit.LinesCount(), kResults * kParagraphs);
    QCOMPARE(edit.Text(), expected);
    QCOMPARE(edit.firstVisibleLine(), 0);
    for (int line = 0; line < edit.LinesCount(); ++line) {
        const int inResult = line % kParagraphs;
        const bool bullet = inResult >= 1 && inResult <= kTranslations;
        QCOMPARE(edit.numberingAt(line), bullet ? Numbering::Bullet : Numbering::None);
        QCOMPARE(edit.paragraphOffsetTwips(line), bullet ? 200 : 0);
    }
    for (int result = 0; result < kResults; result += 7) {
        const int termStart = termStarts[result];
        QCOMPARE(edit.LineIndex(result * kParagraphs), termStart);
        QCOMPARE(describe(edit.charFormatAt(termStart)), boldIn(highlight()));
        QCOMPARE(describe(edit.charFormatAt(edit.LineIndex(result * kParagraphs + 1))), plainFormat(edit));
    }
    edit.LineScroll(kParagraphs * 100);
    QCOMPARE(edit.firstVisibleLine(), kParagraphs * 100);
}

void TestRichEdit::onlyWhatIsShownIsLaidOut()
{
    // Paragraph 40 is of wide letters, which wrap to more lines than its length lets one guess.
    RichText text;
    for (int i = 0; i < 100000; ++i) {
        text.append(i == 40 ? QString(2000, QChar(u'Ш')) : u"paragraph " + QString::number(i), {});
        text.appendBreak({});
    }
    RichLayout layout(text);
    layout.setGeometry(QApplication::font(), 300, true, 96);
    layout.setViewHeight(150);
    layout.settle();
    const int shown = layout.unitAtY(150) + 1;
    QVERIFY(shown > 3 && shown < 30);
    for (int u = 0; u < shown; ++u)
        QVERIFY(layout.isLaidOut(u));
    QVERIFY(!layout.isLaidOut(shown + 1));
    // Heights of their own only for the paragraphs near what is shown.
    QVERIFY2(layout.openedUnits() <= 2 * RichLayout::kGroupSize, qPrintable(QString::number(layout.openedUnits())));

    // The end, and the units above it that fill the view; nothing between.
    layout.setScrollY(layout.maxScrollY());
    QCOMPARE(layout.scrollY(), layout.maxScrollY());
    QVERIFY2(layout.openedUnits() <= 4 * RichLayout::kGroupSize, qPrintable(QString::number(layout.openedUnits())));
    QVERIFY(layout.isLaidOut(layout.unitCount() - 1));
    QVERIFY(layout.isLaidOut(layout.topUnit()));
    QVERIFY(layout.topUnit() > 100000 - 30);
    for (int u = 40; u < 99000; u += 997)
        QVERIFY(!layout.isLaidOut(u));

    // A height corrected above the view moves the scroll position, not what the view shows.
    layout.setScrollY(layout.top(50000) + 3);
    const int top = layout.topUnit();
    const qint64 into = layout.topUnitY();
    const qint64 before = layout.scrollY();
    const int estimated = layout.height(40);
    layout.layout(40);
    QVERIFY2(layout.height(40) > estimated, "the estimate of wide letters is too small");
    QCOMPARE(layout.topUnit(), top);
    QCOMPARE(layout.topUnitY(), into);
    QCOMPARE(layout.scrollY(), before + layout.height(40) - estimated);
}

void TestRichEdit::estimatedHeightsCorrectedWithoutJumps()
{
    // Paragraphs of wide letters wrap to more lines than their length lets one guess.
    TTntRichEdit edit;
    edit.resize(300, 200);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QString expected;
    for (int i = 0; i < 3000; ++i) {
        const QString line = QString(i % 5 == 0 ? 90 : 3, QChar(u'Ш')) + u' ' + QString::number(i);
        edit.LinesAdd(line);
        expected += line + u"\r\n";
    }
    edit.setSelStart(0);
    QScrollBar* bar = edit.verticalScrollBar();
    edit.viewport()->repaint();
    const int estimatedMaximum = bar->maximum();

    // Page by page to the end: the content moves by exactly a page each time, whatever the
    // estimates, and the range grows to the true height as the paragraphs come into view.
    int steps = 0;
    while (bar->value() < bar->maximum()) {
        const int value = bar->value();
        const int top = edit.charFromPos(QPoint(5, 1));
        const int y = edit.posFromChar(top).y();
        bar->setValue(value + bar->pageStep());
        edit.viewport()->repaint();
        if (bar->value() < bar->maximum())
            QCOMPARE(edit.posFromChar(top).y(), y - bar->pageStep());
        QVERIFY(++steps < 100000);
    }
    QVERIFY2(bar->maximum() > estimatedMaximum, qPrintable(u"%1 %2"_qs.arg(bar->maximum()).arg(estimatedMaximum)));
    // The end shows at the bottom, and going back up the range stays as it is now.
    QCOMPARE(edit.lineFromChar(edit.charFromPos(QPoint(5, edit.viewport()->height() - 8))),
             edit.lineFromChar(edit.textLength()));
    const int trueMaximum = bar->maximum();
    bar->setValue(0);
    edit.viewport()->repaint();
    QCOMPARE(bar->maximum(), trueMaximum);
    QCOMPARE(edit.charFromPos(QPoint(1, 1)), 0);
    QCOMPARE(edit.Text(), expected);
}

void TestRichEdit::selectionAndCopyAcrossParagraphsNeverLaidOut()
{
    TTntRichEdit edit;
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QString expected;
    for (int i = 0; i < 100000; ++i) {
        const QString line = u"строка "_qs + QString::number(i);
        edit.LinesAddStyled(line, {i % 3 == 0, std::nullopt, i % 3 == 1});
        expected += line + u"\n";
    }
    edit.setSelStart(0);
    edit.viewport()->repaint();

    // From a click in the first line to the end with the keyboard: the paragraphs between are
    // never shown.
    const QPoint second = edit.posFromChar(2) + QPoint(0, 3);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(edit.selStart(), 2);
    QTest::keyClick(&edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(edit.selStart(), 2);
    QCOMPARE(edit.selLength(), edit.textLength() - 2);
    QCOMPARE(edit.verticalScrollBar()->value(), edit.verticalScrollBar()->maximum());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.mid(2));

    // All of it, from the keyboard.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit.selLength(), edit.textLength());
    edit.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), expected);
}

void TestRichEdit::groupHeightsAgreeWithTheirUnits_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<int>("width");
    QTest::addRow("wrapped") << true << 300;
    QTest::addRow("wrapped, narrow") << true << 60;
    QTest::addRow("not wrapped") << false << 300;
}

void TestRichEdit::groupHeightsAgreeWithTheirUnits()
{
    // Most paragraphs nearly fill a line, so that a group of them is estimated higher than its
    // units are: it shrinks when its units get heights of their own. Their letters are wide, and
    // they wrap to more lines than their lengths let one guess once laid out. Every seventh
    // paragraph is of several lines, and every third group ends with a paragraph long enough to
    // be cut into units.
    QFETCH(bool, wrap);
    QFETCH(int, width);
    constexpr int kGroup = RichLayout::kGroupSize;
    const int nearlyALine =
        int(0.95 * (width - 2 * RichLayout::kMargin) / QFontMetricsF(QApplication::font()).averageCharWidth());
    RichText text;
    auto append = [&text, nearlyALine](int from, int to) {
        for (int i = from; i < to; ++i) {
            const QString number = QString::number(i).rightJustified(5, u'0');
            if (i % kGroup == kGroup - 1 && i / kGroup % 3 == 1)
                text.append(QString(3 * RichLayout::kUnitLength, QChar(u'ж')), {});
            else if (i % 7 == 0)
                text.append(QString(QString(200, QChar(u'Ш')) + number), {});
            else
                text.append(QString(QString(std::max(nearlyALine - 5, 1), QChar(u'Ш')) + number), {});
            text.appendBreak({});
        }
    };
    append(0, 40 * kGroup + 10);
    RichLayout layout(text);
    layout.setGeometry(QApplication::font(), width, wrap, 96);
    layout.setViewHeight(150);

    // Places where no unit has a height of its own yet are found in the units that cover them.
    {
        RichLayout fresh(text);
        fresh.setGeometry(QApplication::font(), width, wrap, 96);
        const qint64 estimatedHeight = fresh.documentHeight();
        for (int i = 1; i < 20; ++i) {
            const qint64 y = estimatedHeight * i / 20;
            const int u = fresh.unitAtY(y);
            QVERIFY2(fresh.top(u) <= y && y < fresh.top(u) + fresh.height(u),
                     qPrintable(u"%1: %2 + %3"_qs.arg(y).arg(fresh.top(u)).arg(fresh.height(u))));
        }
    }

    // Around what the view shows, every unit starts where the one before it ends, and is found
    // at its own top.
    auto checkView = [&layout] {
        QVERIFY(layout.scrollY() >= 0 && layout.scrollY() <= layout.maxScrollY());
        QCOMPARE(layout.scrollY(), layout.top(layout.topUnit()) - layout.topUnitY());
        const int first = std::max(layout.topUnit() - 1, 0);
        const int last = std::min(layout.unitAtY(layout.scrollY() + layout.viewHeight()) + 1, layout.unitCount() - 1);
        for (int u = first; u <= last; ++u) {
            QCOMPARE(layout.unitAtY(layout.top(u)), u);
            if (u < last)
                QCOMPARE(layout.top(u + 1), layout.top(u) + layout.height(u));
        }
    };
    layout.settle();
    checkView();
    if (QTest::currentTestFailed())
        return;
    layout.setScrollY(layout.maxScrollY() / 2);
    checkView();
    if (QTest::currentTestFailed())
        return;
    layout.setScrollY(layout.maxScrollY());
    checkView();
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(layout.openedUnits() < 8 * kGroup, qPrintable(QString::number(layout.openedUnits())));

    // More paragraphs while the end is shown: into the last group, whose units have heights of
    // their own already, and beyond it.
    const int last = text.paragraphCount() - 1;
    append(text.paragraphCount(), text.paragraphCount() + kGroup + 20);
    layout.textChanged(last);
    layout.setScrollY(layout.maxScrollY());
    checkView();
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(layout.unitAtY(layout.documentHeight() - 1), layout.unitCount() - 1);
    layout.setScrollY(layout.maxScrollY() / 3);
    checkView();
    if (QTest::currentTestFailed())
        return;

    // Every unit given a height of its own, then every unit laid out: the units follow one
    // another without gaps, and the document is as high as they are.
    for (const bool laidOut : {false, true}) {
        qint64 y = RichLayout::kMargin;
        for (int u = 0; u < layout.unitCount(); ++u) {
            if (laidOut)
                layout.layout(u);
            QCOMPARE(layout.top(u), y);
            y += layout.height(u);
        }
        QCOMPARE(layout.documentHeight(), y + RichLayout::kMargin);
        for (int u = 0; u < layout.unitCount(); ++u)
            QCOMPARE(layout.unitAtY(layout.top(u)), u);
    }
}

void TestRichEdit::selectAndCopyAcrossGroups_data()
{
    QTest::addColumn<bool>("wrap");
    QTest::addRow("wrapped") << true;
    QTest::addRow("not wrapped") << false;
}

void TestRichEdit::selectAndCopyAcrossGroups()
{
    // A drag from the last paragraph of one group of heights into the first of the next, the
    // next group coming into view for the first time.
    QFETCH(bool, wrap);
    TTntRichEdit edit;
    edit.setWordWrap(wrap);
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QString expected;
    for (int i = 0; i < 3 * RichLayout::kGroupSize; ++i) {
        const QString line =
            (i % 5 == 0 ? QString(60, QChar(u'Ш')) + u' ' : QString()) + u"строка "_qs + QString::number(i);
        edit.LinesAddStyled(line, {i % 3 == 0, std::nullopt, i % 3 == 1});
        expected += line + u"\r\n";
    }
    edit.setSelStart(0);
    edit.viewport()->repaint();

    constexpr int kLast = RichLayout::kGroupSize - 1; // of the first group
    edit.setSelStart(edit.LineIndex(kLast + 1));
    edit.viewport()->repaint();
    const int from = edit.LineIndex(kLast) + 2;
    const int to = edit.LineIndex(kLast + 1) + 3;
    const QPoint start = edit.posFromChar(from) + QPoint(1, 3);
    const QPoint end = edit.posFromChar(to) + QPoint(1, 3);
    QVERIFY2(start.y() > 0 && start.y() < end.y() && end.y() < edit.viewport()->height(),
             qPrintable(u"%1 %2"_qs.arg(start.y()).arg(end.y())));
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(edit.viewport(), end);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, end);
    QCOMPARE(edit.selStart(), from);
    QCOMPARE(edit.selText(), expected.mid(from, to - from));
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), expected.mid(from, to - from).replace(u"\r\n"_qs, u"\n"_qs));
}

void TestRichEdit::selectWithMouseAndKeys()
{
    TTntRichEdit edit;
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setText(u"first line\r\nsecond line\r\nthird");

    // A drag from within "first" to within "second".
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, edit.posFromChar(2) + QPoint(1, 3));
    QTest::mouseMove(edit.viewport(), edit.posFromChar(15) + QPoint(1, 3));
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, edit.posFromChar(15) + QPoint(1, 3));
    QCOMPARE(edit.selText(), u"rst line\r\nsec"_qs);

    // Shift and the arrows extend it; a double click selects a word.
    QTest::keyClick(&edit, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(edit.selText(), u"rst line\r\nseco"_qs);
    QTest::keyClick(&edit, Qt::Key_Down, Qt::ShiftModifier);
    QVERIFY(edit.selText().startsWith(u"rst line\r\nsecond line\r\nth"_qs));
    QCOMPARE(edit.lineFromChar(edit.selStart() + edit.selLength()), 2);
    QTest::keyClick(&edit, Qt::Key_Home);
    QCOMPARE(edit.selStart(), edit.LineIndex(2));
    QCOMPARE(edit.selLength(), 0);
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, edit.posFromChar(16) + QPoint(1, 3));
    QCOMPARE(edit.selText(), u"second"_qs);

    // The user cannot change the text.
    QTest::keyClicks(&edit, u"xyz"_qs);
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.Text(), u"first line\r\nsecond line\r\nthird"_qs);
}

void TestRichEdit::megabyteWord()
{
    // One unbroken word of a megabyte, wrapped: laid out a piece at a time.
    TTntRichEdit edit;
    edit.resize(300, 150);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QString word(1 << 20, QChar(u'ж'));
    for (int i = 0; i < word.size(); i += 1000)
        word[i] = QChar(u'0' + i / 1000 % 10); // marks, to tell where the view is
    drawinglock::LockWindowUpdate(&edit);
    edit.LinesAdd(u"сөз  -");
    edit.LinesAdd(word);
    edit.setSelStart(edit.LineIndex(1));
    edit.setSelLength(int(word.size()));
    edit.setSelNumbering(Numbering::Bullet);
    edit.setSelStart(0);
    drawinglock::LockWindowUpdate(nullptr);
    edit.viewport()->repaint();
    QCOMPARE(edit.firstVisibleLine(), 0);
    QCOMPARE(edit.charFromPos(QPoint(1, 1)), 0);

    // Every screen line but the last of each piece is filled to the width of the view.
    const int start = edit.LineIndex(1);
    const int lineTwo = edit.posFromChar(start).y() + 1;
    int end = start;
    while (edit.posFromChar(end + 1).y() < lineTwo)
        ++end;
    QVERIFY(end - start > 10);
    QVERIFY(edit.posFromChar(end).x() > edit.viewport()->width() - 40);

    // The middle and the end show the text that is there.
    QScrollBar* bar = edit.verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    edit.viewport()->repaint();
    const int middle = edit.charFromPos(QPoint(40, 40)) - start;
    QVERIFY2(middle > word.size() / 4 && middle < word.size() * 3 / 4, qPrintable(QString::number(middle)));
    bar->setValue(bar->maximum());
    edit.viewport()->repaint();
    const int wordEnd = edit.posFromChar(edit.textLength() - 2).y();
    QVERIFY2(wordEnd > 0 && wordEnd < edit.viewport()->height(), qPrintable(QString::number(wordEnd)));
    QCOMPARE(edit.Text(), u"сөз  -\r\n"_qs + word + u"\r\n"_qs);
}

void TestRichEdit::viewDestroyedWhilePaintingLocked()
{
    auto edit = std::make_unique<TTntRichEdit>();
    QVERIFY(LockWindowUpdate(edit.get()));
    edit->LinesAdd(u"pending");
    edit->setSelStart(2);
    edit->setSelColor(Qt::red);
    edit.reset();
    QCOMPARE(drawinglock::lockedWindow(), nullptr);
}

void TestRichEdit::drawingLockOneWidgetAtATime()
{
    QWidget first;
    QWidget second;
    QVERIFY(LockWindowUpdate(&first));
    QCOMPARE(drawinglock::lockedWindow(), &first);
    QVERIFY(!first.updatesEnabled());

    QVERIFY(!LockWindowUpdate(&second)); // another widget is locked
    QVERIFY(second.updatesEnabled());
    QCOMPARE(drawinglock::lockedWindow(), &first);
    QVERIFY(LockWindowUpdate(&first)); // the same widget again

    QVERIFY(LockWindowUpdate(nullptr));
    QVERIFY(first.updatesEnabled());
    QCOMPARE(drawinglock::lockedWindow(), nullptr);
    QVERIFY(LockWindowUpdate(nullptr)); // nothing locked

    QVERIFY(LockWindowUpdate(&second));
    QCOMPARE(drawinglock::lockedWindow(), &second);
    QVERIFY(LockWindowUpdate(nullptr));
    QVERIFY(second.updatesEnabled());
}

void TestRichEdit::drawingLockSuspendsPainting()
{
    QWidget window;
    auto* counter = new PaintCounter;
    counter->setParent(&window);
    counter->resize(100, 100);
    window.resize(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(counter->paints > 0);

    // Locking the parent suspends its children's painting too.
    QVERIFY(LockWindowUpdate(&window));
    QVERIFY(!counter->updatesEnabled());
    counter->paints = 0;
    counter->update();
    QTest::qWait(50);
    QCOMPARE(counter->paints, 0);

    QVERIFY(LockWindowUpdate(nullptr));
    QVERIFY(counter->updatesEnabled());
    QTRY_VERIFY(counter->paints > 0);
}

void TestRichEdit::drawingLockFreedByDestroyedWidget()
{
    auto doomed = std::make_unique<QWidget>();
    QVERIFY(LockWindowUpdate(doomed.get()));
    doomed.reset();
    QCOMPARE(drawinglock::lockedWindow(), nullptr);

    QWidget other;
    QVERIFY(LockWindowUpdate(&other));
    QVERIFY(LockWindowUpdate(nullptr));
    QVERIFY(other.updatesEnabled());
}

QTEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
