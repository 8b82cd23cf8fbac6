// Paints Bilimor's button glyphs, application icons and About picture, and writes them as PNG
// files into the folder named on the command line. See README.md next to this file.
//
// Small glyphs are drawn on the pixel grid: outlines are 1 px lines through pixel centres and
// the badges (plus, cross) are pixel masks, so they stay sharp at 100% zoom. Antialiasing is
// only used for round shapes and text.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <numbers>
#include <string_view>
#include <utility>
#include <vector>

namespace {

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A painter that fills and strokes whole pixels: no antialiasing, 1 px square-capped pen.
void usePixelPen(QPainter& painter, const QColor& color)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color, 1);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
}

void fillPixels(QPainter& painter, int x, int y, int width, int height, const QColor& color)
{
    painter.fillRect(QRect(x, y, width, height), color);
}

// A small picture given row by row, one character a pixel.
using PixelMask = std::vector<std::string_view>;

// Whether the mask has a '#' at (x, y); anything else, or outside the mask, is empty.
bool maskAt(const PixelMask& mask, int x, int y)
{
    if (y < 0 || y >= static_cast<int>(mask.size()))
        return false;
    const std::string_view row = mask[static_cast<std::size_t>(y)];
    return x >= 0 && x < static_cast<int>(row.size()) && row[static_cast<std::size_t>(x)] == '#';
}

// Paints a small picture given row by row, one character a pixel, with the colour that
// `palette` gives the character; characters missing from the palette are left empty.
void paintPixelArt(QPainter& painter, const PixelMask& rows, int left, int top,
                   std::initializer_list<std::pair<char, QColor>> palette)
{
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            for (const auto& [key, color] : palette) {
                if (rows[y][x] == key)
                    fillPixels(painter, left + static_cast<int>(x), top + static_cast<int>(y), 1, 1, color);
            }
        }
    }
}

// Paints the mask at (left, top) in `fill`, ringed by a 1 px `outline` that touches it on all
// eight sides, and lightens the mask's top-left edge pixels with `light`.
void paintBadge(QPainter& painter, const PixelMask& mask, int left, int top, const QColor& fill, const QColor& light,
                const QColor& outline)
{
    const int height = static_cast<int>(mask.size());
    const int width = height == 0 ? 0 : static_cast<int>(mask.front().size());
    for (int y = -1; y <= height; ++y) {
        for (int x = -1; x <= width; ++x) {
            if (maskAt(mask, x, y)) {
                const bool edge = !maskAt(mask, x - 1, y) || !maskAt(mask, x, y - 1);
                fillPixels(painter, left + x, top + y, 1, 1, edge ? light : fill);
                continue;
            }
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx)
                    touches = maskAt(mask, x + dx, y + dy);
            if (touches)
                fillPixels(painter, left + x, top + y, 1, 1, outline);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// 16×16 page used by the add and delete glyphs

const QColor PageOutline(0x5f, 0x6b, 0x7a);
const QColor PageFill(0xff, 0xff, 0xff);
const QColor PageShade(0xe4, 0xea, 0xf2);
const QColor PageText(0x8f, 0xa6, 0xc4);

// A sheet with a folded top-right corner and a few lines of text, in the box x 1..11, y 0..14.
void paintPage(QPainter& painter)
{
    constexpr int left = 1, top = 0, right = 11, bottom = 14, fold = 4;

    const QPolygon sheet({QPoint(left, top), QPoint(right - fold, top), QPoint(right, top + fold),
                          QPoint(right, bottom), QPoint(left, bottom)});
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PageFill);
    painter.drawPolygon(sheet);
    fillPixels(painter, left + 1, bottom - 3, right - left - 1, 3, PageShade.lighter(104));

    for (int y = top + 3; y <= bottom - 3; y += 2) {
        const int end = y < top + fold + 1 ? right - fold - 1 : right - 2;
        fillPixels(painter, left + 2, y, end - left - 1, 1, PageText);
    }

    usePixelPen(painter, PageOutline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(sheet);

    // The folded corner.
    painter.setPen(Qt::NoPen);
    painter.setBrush(PageShade);
    painter.drawPolygon(
        QPolygon({QPoint(right - fold, top), QPoint(right - fold, top + fold), QPoint(right, top + fold)}));
    usePixelPen(painter, PageOutline);
    painter.drawLine(right - fold, top, right - fold, top + fold);
    painter.drawLine(right - fold, top + fold, right, top + fold);
}

QImage paintAddGlyph()
{
    QImage image = blankImage(16, 16);
    QPainter painter(&image);
    paintPage(painter);
    static const PixelMask plus = {
        "..###..", //
        "..###..", //
        "#######", //
        "#######", //
        "#######", //
        "..###..", //
        "..###..", //
    };
    paintBadge(painter, plus, 8, 8, QColor(0x2e, 0xa0, 0x3a), QColor(0x6c, 0xd0, 0x6f), QColor(0x17, 0x5e, 0x1f));
    return image;
}

QImage paintDeleteGlyph()
{
    QImage image = blankImage(16, 16);
    QPainter painter(&image);
    paintPage(painter);
    static const PixelMask cross = {
        "##...##", //
        "###.###", //
        ".#####.", //
        "..###..", //
        ".#####.", //
        "###.###", //
        "##...##", //
    };
    paintBadge(painter, cross, 8, 8, QColor(0xd8, 0x26, 0x26), QColor(0xe8, 0x50, 0x50), QColor(0x80, 0x10, 0x10));
    return image;
}

// ---------------------------------------------------------------------------------------------
// 17×17 magnifying glass

QImage paintSearchGlyph()
{
    QImage image = blankImage(17, 17);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const QPointF centre(6.5, 6.5);
    constexpr double glassRadius = 4.6;

    // Handle: a dark bar from the rim to the corner, with a lighter middle stripe.
    QPen handle(QColor(0x4a, 0x3a, 0x2c), 3.4, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(handle);
    painter.drawLine(QPointF(11.2, 11.2), QPointF(14.6, 14.6));
    painter.setPen(QPen(QColor(0x9b, 0x7b, 0x5c), 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(11.6, 11.4), QPointF(14.1, 13.9));

    // Glass.
    QRadialGradient glass(centre - QPointF(1.5, 1.5), glassRadius + 1.5);
    glass.setColorAt(0.0, QColor(0xff, 0xff, 0xff, 0xf0));
    glass.setColorAt(1.0, QColor(0xb4, 0xd4, 0xf2, 0xe0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glass);
    painter.drawEllipse(centre, glassRadius, glassRadius);

    // Rim.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x2c, 0x4a, 0x6e), 1.6));
    painter.drawEllipse(centre, glassRadius + 0.8, glassRadius + 0.8);

    // Glint.
    painter.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(centre.x() - 3, centre.y() - 3, 6, 6), 100 * 16, 70 * 16);
    return image;
}

// ---------------------------------------------------------------------------------------------
// 16×16 push pin for "keep on top of all windows"

QImage paintOnTopGlyph()
{
    QImage image = blankImage(16, 16);
    QPainter painter(&image);

    const QColor outline(0x6e, 0x0e, 0x12);
    const QColor body(0xd8, 0x2a, 0x2e);
    const QColor light(0xf4, 0x7c, 0x7c);
    const QColor dark(0xa4, 0x18, 0x1c);

    // Needle.
    fillPixels(painter, 7, 11, 2, 5, QColor(0x70, 0x78, 0x82));
    fillPixels(painter, 7, 11, 1, 4, QColor(0xb8, 0xc0, 0xca));

    // Cap (y 0..3), waist (y 4..7), collar (y 8..10), outlined.
    struct Part
    {
        int left, top, width, height;
    };
    const Part parts[] = {{4, 0, 8, 4}, {5, 3, 6, 6}, {2, 8, 12, 3}};
    for (const Part& part : parts)
        fillPixels(painter, part.left, part.top, part.width, part.height, outline);
    for (const Part& part : parts) {
        fillPixels(painter, part.left + 1, part.top + 1, part.width - 2, part.height - 2, body);
        fillPixels(painter, part.left + 1, part.top + 1, 1, part.height - 2, light);
        fillPixels(painter, part.left + part.width - 2, part.top + 1, 1, part.height - 2, dark);
    }
    // Round off the corners of the cap and the collar.
    for (const QPoint corner :
         {QPoint(4, 0), QPoint(11, 0), QPoint(2, 8), QPoint(13, 8), QPoint(2, 10), QPoint(13, 10)})
        fillPixels(painter, corner.x(), corner.y(), 1, 1, Qt::transparent);
    return image;
}

// ---------------------------------------------------------------------------------------------
// Application icon: a red tile (the colour of the Kyrgyz flag) with a yellow sun and an open
// book. Each size is laid out on its own pixel grid.

struct IconLayout
{
    int size;
    double radius;    // corner radius of the tile
    QPointF sun;      // centre of the sun
    double sunRadius; // radius of the sun's disc
    double rayLength; // length of the rays beyond the disc (0: no rays)
    int rays;         // number of rays
    bool tunduk;      // draw the crossed laths of the tunduk inside the sun
    QRectF book;      // box of the open book, pages and cover
    double sag;       // how far the top edge of the pages dips at the spine
    int firstLine;    // pixel row of the first line of text on the pages
    int lineStep;     // rows from one line of text to the next
    int textLines;    // lines of text on each page (0: none)
};

QImage paintAppIcon(const IconLayout& l)
{
    QImage image = blankImage(l.size, l.size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double s = l.size;

    // Tile.
    QLinearGradient red(0, 0, 0, s);
    red.setColorAt(0.0, QColor(0xec, 0x2c, 0x30));
    red.setColorAt(1.0, QColor(0xb8, 0x10, 0x18));
    painter.setPen(QPen(QColor(0x84, 0x0a, 0x10), 1));
    painter.setBrush(red);
    painter.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), l.radius, l.radius);

    // Sun: a disc in a ring of pointed rays.
    const QColor sunColor(0xff, 0xd4, 0x1e);
    if (l.rays > 0) {
        QPolygonF star;
        for (int i = 0; i < 2 * l.rays; ++i) {
            const double a = std::numbers::pi * i / l.rays - std::numbers::pi / 2;
            const double r = i % 2 == 0 ? l.sunRadius + l.rayLength : l.sunRadius - 0.5;
            star << l.sun + QPointF(std::cos(a), std::sin(a)) * r;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xff, 0xb8, 0x10));
        painter.drawPolygon(star);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(sunColor);
    painter.drawEllipse(l.sun, l.sunRadius, l.sunRadius);
    if (l.tunduk) {
        // Ring and three crossed 1 px laths of the tunduk; the sun is centred on a pixel centre.
        const QColor lath(0xd0, 0x18, 0x20);
        const double r = l.sunRadius - 2.5;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(lath, 1.3));
        painter.drawEllipse(l.sun, r, r);
        painter.save();
        QPainterPath inside;
        inside.addEllipse(l.sun, r, r);
        painter.setClipPath(inside);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const int cx = static_cast<int>(std::floor(l.sun.x()));
        const int cy = static_cast<int>(std::floor(l.sun.y()));
        const int reach = static_cast<int>(r);
        for (int off : {-3, 0, 3}) {
            fillPixels(painter, cx + off, cy - reach, 1, 2 * reach + 1, lath);
            fillPixels(painter, cx - reach, cy + off, 2 * reach + 1, 1, lath);
        }
        painter.restore();
    }

    // Book: a dark cover under two white pages that dip towards the spine.
    if (l.book.isEmpty())
        return image;
    const QRectF b = l.book;
    const double mid = b.center().x();
    const double unit = s / 32.0;
    QPainterPath cover;
    cover.moveTo(b.left(), b.top() + unit);
    cover.quadTo(mid - b.width() / 4, b.top() - unit * 0.5, mid, b.top() + l.sag + unit);
    cover.quadTo(mid + b.width() / 4, b.top() - unit * 0.5, b.right(), b.top() + unit);
    cover.lineTo(b.right(), b.bottom() - unit);
    cover.lineTo(mid + unit, b.bottom() - unit);
    cover.lineTo(mid, b.bottom());
    cover.lineTo(mid - unit, b.bottom() - unit);
    cover.lineTo(b.left(), b.bottom() - unit);
    cover.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x5a, 0x12, 0x10));
    painter.drawPath(cover);

    const QColor pageColor(0xff, 0xfb, 0xef);
    const QColor pageEdge(0x9a, 0x8c, 0x78);
    const double pageTop = b.top();
    const double pageBottom = b.bottom() - 2 * unit;
    const double inset = 1.0; // keeps the outer edges of the pages on pixel centres
    for (int side : {-1, 1}) {
        const double outer = side < 0 ? b.left() + inset : b.right() - inset;
        QPainterPath page;
        page.moveTo(mid, pageTop + l.sag);
        page.quadTo((mid + outer) / 2, pageTop - l.sag * 0.6, outer, pageTop);
        page.lineTo(outer, pageBottom - l.sag);
        page.quadTo((mid + outer) / 2, pageBottom - l.sag * 1.4, mid, pageBottom);
        page.closeSubpath();
        painter.setPen(QPen(pageEdge, 1.0));
        painter.setBrush(pageColor);
        painter.drawPath(page);

        // Lines of text: whole pixel rows, a little shorter than the page.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        const int margin = static_cast<int>(std::lround(2 * unit));
        const int spineX = static_cast<int>(std::floor(mid));
        const int from = side < 0 ? static_cast<int>(std::floor(outer)) + margin : spineX + margin;
        const int to = side < 0 ? spineX - 1 - margin : static_cast<int>(std::floor(outer)) - margin;
        for (int i = 0; i < l.textLines; ++i)
            fillPixels(painter, from, l.firstLine + i * l.lineStep, to - from + 1, 1, QColor(0x8c, 0x96, 0xa8));
        painter.restore();
    }
    return image;
}

QImage paintAppIcon32()
{
    return paintAppIcon({32, 6, QPointF(16, 10), 4.5, 3.5, 12, false, QRectF(2.5, 15, 27, 14), 2.0, 19, 2, 3});
}

// At 16×16 the book is drawn pixel by pixel: 'p' page, 's' spine, 't' text, 'c' cover.
QImage paintAppIcon16()
{
    QImage image = paintAppIcon({16, 3, QPointF(8, 4), 3.0, 0, 0, false, QRectF(), 0, 0, 0, 0});
    static const PixelMask book = {
        "pppp......pppp", //
        "ppppppsspppppp", //
        "pttttpsspttttp", //
        "ppppppsspppppp", //
        "pttttpsspttttp", //
        "ppppppsspppppp", //
        "ccccccsscccccc", //
        ".cccccccccccc.", //
    };
    QPainter painter(&image);
    paintPixelArt(painter, book, 1, 7,
                  {{'p', QColor(0xff, 0xfb, 0xef)},
                   {'s', QColor(0xa8, 0x9a, 0x80)},
                   {'t', QColor(0x8c, 0x96, 0xa8)},
                   {'c', QColor(0x5a, 0x12, 0x10)}});
    return image;
}

QImage paintAppIcon48()
{
    return paintAppIcon({48, 9, QPointF(24.5, 15.5), 9.0, 4.5, 16, true, QRectF(3.5, 23, 41, 21), 3.0, 28, 3, 3});
}

// ---------------------------------------------------------------------------------------------
// 253×94 About and splash picture

QFont pixelFont(const QString& family, int pixelSize, QFont::Weight weight)
{
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Paints a small sun with the tunduk inside it, centred on `centre`.
void paintAboutSun(QPainter& painter, QPointF centre, const QColor& gold, const QColor& red)
{
    constexpr int rays = 20;
    constexpr double disc = 10.5, rayFrom = 12.0, rayTo = 17.0, ring = 6.5;
    painter.setPen(QPen(gold, 1.6, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < rays; ++i) {
        const double a = 2 * std::numbers::pi * i / rays;
        const QPointF d(std::cos(a), std::sin(a));
        painter.drawLine(centre + d * rayFrom, centre + d * rayTo);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(gold);
    painter.drawEllipse(centre, disc, disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(red, 1.5));
    painter.drawEllipse(centre, ring, ring);
    painter.save();
    QPainterPath inside;
    inside.addEllipse(centre, ring, ring);
    painter.setClipPath(inside);
    painter.setPen(QPen(red, 1.0));
    for (double off : {-3.0, 0.0, 3.0}) {
        painter.drawLine(QPointF(centre.x() - ring, centre.y() + off), QPointF(centre.x() + ring, centre.y() + off));
        painter.drawLine(QPointF(centre.x() + off, centre.y() - ring), QPointF(centre.x() + off, centre.y() + ring));
    }
    painter.restore();
}

QImage paintAboutPicture()
{
    // Layout, in picture coordinates. The About window draws a separator across y ≈ 45 and
    // covers x ≥ 243 with the version panel, so the name stays above y 42, the subtitle below
    // y 50, and everything left of `usableRight`.
    constexpr int width = 253, height = 94;
    constexpr int left = 8, usableRight = 238;
    constexpr int nameBaseline = 36, subtitleTop = 53;

    QImage image = blankImage(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    const QColor red(0xc0, 0x14, 0x1c);
    const QColor gold(0xe8, 0xa6, 0x00);
    const QColor ink(0x2a, 0x2a, 0x30);

    paintAboutSun(painter, QPointF(left + 17.5, 21.5), gold, red);

    const QFont nameFont = pixelFont(QStringLiteral("DejaVu Serif"), 36, QFont::Bold);
    painter.setFont(nameFont);
    painter.setPen(red);
    painter.drawText(QPointF(left + 43, nameBaseline), QStringLiteral("Bilimor"));

    // The subtitle in the largest size that fits.
    const QString subtitle = QStringLiteral("Русско-кыргызский словарь терминов");
    QFont subtitleFont;
    for (int size = 14; size >= 10; --size) {
        subtitleFont = pixelFont(QStringLiteral("DejaVu Sans Condensed"), size, QFont::Normal);
        if (QFontMetrics(subtitleFont).horizontalAdvance(subtitle) <= usableRight - left)
            break;
    }
    const QFontMetrics metrics(subtitleFont);
    const int subtitleBaseline = subtitleTop + metrics.ascent();
    painter.setFont(subtitleFont);
    painter.setPen(ink);
    painter.drawText(QPointF(left, subtitleBaseline), subtitle);

    // A thin gold rule under the subtitle with a red diamond in its middle.
    const int ruleY = subtitleBaseline + metrics.descent() + 9;
    const int ruleRight = left + metrics.horizontalAdvance(subtitle);
    const int middle = (left + ruleRight) / 2;
    painter.setRenderHint(QPainter::Antialiasing, false);
    constexpr int gap = 7; // from the middle to the nearest pixel of each half of the rule
    fillPixels(painter, left, ruleY, middle - gap + 1 - left, 1, gold);
    fillPixels(painter, middle + gap, ruleY, ruleRight - middle - gap, 1, gold);
    for (int row = -3; row <= 3; ++row) {
        const int half = 3 - std::abs(row);
        fillPixels(painter, middle - half, ruleY + row, 2 * half + 1, 1, red);
    }
    return image;
}

bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "paint_pictures: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Nothing is shown on screen, so no display is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: paint_pictures FOLDER\n");
        return 2;
    }
    const QDir folder(args.at(1));
    if (!folder.exists()) {
        std::fprintf(stderr, "paint_pictures: no folder %s\n", qPrintable(args.at(1)));
        return 2;
    }
    for (const QString& family : {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Serif")}) {
        if (!QFontDatabase::families().contains(family)) {
            std::fprintf(stderr, "paint_pictures: the font %s is missing\n", qPrintable(family));
            return 1;
        }
    }

    bool ok = true;
    ok = save(paintAddGlyph(), folder, QStringLiteral("b_add.png")) && ok;
    ok = save(paintDeleteGlyph(), folder, QStringLiteral("b_del.png")) && ok;
    ok = save(paintSearchGlyph(), folder, QStringLiteral("search.png")) && ok;
    ok = save(paintOnTopGlyph(), folder, QStringLiteral("b_on.png")) && ok;
    ok = save(paintAppIcon16(), folder, QStringLiteral("bilimor-16.png")) && ok;
    ok = save(paintAppIcon32(), folder, QStringLiteral("bilimor.png")) && ok;
    ok = save(paintAppIcon48(), folder, QStringLiteral("bilimor-48.png")) && ok;
    ok = save(paintAboutPicture(), folder, QStringLiteral("about.png")) && ok;
    return ok ? 0 : 1;
}
