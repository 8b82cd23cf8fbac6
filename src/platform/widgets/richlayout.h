#pragma once

#include "platform/widgets/heighttree.h"
#include "platform/widgets/richtext.h"

#include <QFont>
#include <QRectF>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

// Lays out the paragraphs of a RichText one by one as they are needed, the way viewers of very
// large logs do, and keeps the view's place in the text.
//
// The text is cut into units: a paragraph is one unit, except that with word wrap on a
// paragraph of more than kUnitLength characters is cut into several (preferably after a space),
// so that what is shown of an enormous paragraph costs no more than a screen of it. Content
// coordinates run from the top left of the document, margins included.
//
// Heights are kept in two levels, so that nothing is done for each paragraph before the first
// paint, however many there are. The paragraphs go in groups of kGroupSize; a group nobody has
// looked at has one height, estimated from its numbers of units and characters. Looking at a
// unit (its top, its height, its layout) opens its group: every unit of the group gets a height
// of its own, an estimate from its length until it is laid out, its true height from then on,
// and the group's height is their sum. A new text, a new width or word wrap switched thus cost
// work in proportion to the groups, and a paint what the screen shows.
//
// The view's place is held as a unit and a distance into it, not as a y coordinate: when a
// height above it is corrected, what the view shows stays where it is and only the scroll bar's
// value (scrollY()) moves.
//
// Laid out units are cached; a pointer to one stays valid until trim() or a change of the text.
class RichLayout
{
public:
    static constexpr qsizetype kUnitLength = RichText::kLongLength;
    static constexpr int kGroupSize = 64; // paragraphs
    static constexpr int kMargin = 4;     // around the text, as a text document has

    struct Unit
    {
        int paragraph;
        qsizetype from; // the unit's characters in its paragraph
        qsizetype to;
        bool first; // the paragraph's first unit
        bool last;
    };

    explicit RichLayout(const RichText& text);
    ~RichLayout();

    // The font of plain text, the view's width, word wrap, and pixels per inch: a change lays
    // every unit out anew, keeping the paragraph at the top of the view there. Returns whether it
    // did.
    bool setGeometry(const QFont& font, int width, bool wrap, double dpiX);
    void setViewHeight(int height) { m_viewHeight = height; }
    int viewHeight() const { return m_viewHeight; }

    // What changed in the text: everything (the view goes back to the top), the paragraphs from
    // one on (appended, or the last one filled), or the formats of some paragraphs.
    void reset();
    void textChanged(int fromParagraph);
    void restyled(int firstParagraph, int lastParagraph);

    int unitCount();
    Unit unit(int u) const;
    int unitOf(qsizetype position);
    int firstUnitOf(int paragraph);
    qint64 top(int u);
    int height(int u);
    bool isLaidOut(int u);
    qint64 documentHeight();
    int documentWidth() const { return m_width + 2 * kMargin; }
    int unitAtY(qint64 y);
    // The units whose groups are open: those with heights of their own.
    int openedUnits() const { return m_openedUnits; }

    // A unit laid out; its lines are placed relative to the unit's top left at (kMargin, top).
    const QTextLayout& layout(int u);
    // Drops laid out units beyond what a few screens need.
    void trim();
    double twipsToPixels(int twips) const { return twips * m_dpiX / 1440.0; }

    // The document position nearest to a point, and the caret's rectangle at a position.
    qsizetype positionAt(QPointF point) { return pointedAt(point, false); }
    QRectF caretRect(qsizetype position);
    // The document position of the character under a point, on the line nearest to it; past the
    // end of a line, its end.
    qsizetype characterAt(QPointF point) { return pointedAt(point, true); }
    // The box of the character at a position (of a grapheme cluster, should it start there); at
    // a break or the end of the text, a space's width at the end of the line.
    QRectF characterRect(qsizetype position);
    // The document positions where the line on the screen that holds a position starts and
    // ends; a wrapped line ends after the spaces where it wraps, a paragraph's last line at its
    // break.
    std::pair<qsizetype, qsizetype> lineSpan(qsizetype position);

    // The view's place.
    qint64 scrollY();
    qint64 maxScrollY();
    // Puts distance y at the top of the view; at the greatest value, the end of the text at its
    // bottom.
    void setScrollY(qint64 y);
    // Moves the view by lines: paragraphs without word wrap, lines on the screen with it.
    void scrollLines(qint64 lines);
    // Scrolls as little as shows the line that holds a position.
    void reveal(qsizetype position);
    // Lays out what the view shows, and brings the end of the text to the view's bottom should it
    // be above it.
    void settle();
    int topParagraph();
    int topUnit() const { return m_top.unit; }
    // The distance from the view's top to the top of its first unit (zero or negative).
    qint64 topUnitY() const { return -m_top.offset; }

private:
    struct LongParagraph
    {
        int paragraph;
        int firstUnit;
        std::vector<qsizetype> starts;
    };
    struct Top
    {
        int unit = 0;
        qint64 offset = -kMargin; // from the unit's top; negative only in the top margin
    };
    // A unit of an open group.
    struct Piece
    {
        int height;
        bool laidOut;
    };

    void sync();
    // Cuts a long paragraph into units; the long paragraphs before it are cut already.
    void cut(int paragraph);
    int estimate(const Unit& unit) const;
    int estimateGroup(int group) const;
    // Gives the units of a group that have no height of their own yet an estimate each.
    void open(int group);
    // The group of a unit, opened, and the unit's place in it.
    std::pair<int, int> locate(int u);
    int groupEnd(int group) const { return std::min((group + 1) * kGroupSize, m_text.paragraphCount()); }
    int firstUnitOfGroup(int group) const { return firstUnitIn(group * kGroupSize); }
    double lineX(const Unit& unit, bool firstLine) const;
    int lineAt(const QTextLayout& layout, double y) const;
    void placeTop(int u, qint64 offset);
    void showEnd();
    // The last long paragraph at or before a paragraph.
    const LongParagraph* longBefore(int paragraph) const;
    // The first unit of a paragraph, without bringing the units up to date first.
    int firstUnitIn(int paragraph) const;
    // The unit that holds a position, the position's offset in that unit, and its line there.
    struct LinePlace
    {
        int unit;
        int offset;
        QTextLine line;
    };
    LinePlace linePlace(qsizetype position);
    qsizetype pointedAt(QPointF point, bool character);

    const RichText& m_text;
    bool m_configured = false;
    QFont m_font;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    bool m_wrap = true;
    double m_dpiX = 96;
    int m_lineHeight = 14;
    double m_charWidth = 6;
    int m_width = 0; // the widest line laid out

    int m_syncedParagraphs = 0; // paragraphs that have their groups
    HeightTree m_groups;
    std::vector<std::vector<Piece>> m_pieces; // of every group; empty while it is not open
    int m_openedUnits = 0;
    std::vector<LongParagraph> m_long;
    std::unordered_map<int, std::unique_ptr<QTextLayout>> m_cache;
    Top m_top;
};
