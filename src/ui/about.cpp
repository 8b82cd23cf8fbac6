/*
 * The About window of the program, built as a fixed-size form whose whole client area is one
 * raised panel, with every picture, line, label and button placed at an absolute position on it.
 * The constructor builds the OK-less layout that both modes share, and one of the two show methods
 * then turns it into either the frameless splash or the modal About box. The OK button stays
 * hidden until showAsAboutBox reveals it, so the splash never shows it. A click on the panel or on
 * OK closes the window in either mode.
 */
#include "ui/about.h"

#include "platform/widgets/application.h"

#include <QPixmap>

// It is defined outside the anonymous namespace, after about.h is included, so the header's extern
// declaration gives this namespace-scope const the external linkage it would otherwise lack.
const QString kCopyrightLine = QStringLiteral("© 2026 Bilimor");

namespace {

QFont designFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

TForm3::TForm3(QWidget* parent) : TForm(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));
    // 388 × 153 pixels: the client area, with no frame counted.
    setFixedSize(kClientWidth, kClientHeight);
    setFont(designFont(11));
    // Only the title bar's close button remains; the context help button is removed.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    TntPanel1 = placed(new TTntPanel(this), "TntPanel1", {0, 0, kClientWidth, kClientHeight});
    TntPanel1->setBevelOuter(TTntPanel::Bevel::Raised);

    // The label shares the row at y 109 with Bevel1, so both must be hidden when the splash cuts
    // the window at 115 pixels.
    TntLabel7 = placed(new TTntLabel(kCopyrightLine, TntPanel1), "TntLabel7", {6, 109, 127, 13});
    TntLabel7->adjustSize(); // labels take the size of their text
    QPalette inactiveCaption = TntLabel7->palette();
    inactiveCaption.setColor(QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    TntLabel7->setPalette(inactiveCaption);

    Image1 = placed(new TImage(TntPanel1), "Image1", {8, 12, 41, 41});
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/bilimor/bilimor.png")));

    Bevel1 = placed(new TBevel(TntPanel1, TBevel::Shape::BottomLine), "Bevel1", {139, 109, 238, 10});

    Bevel2 = placed(new TBevel(TntPanel1, TBevel::Shape::Box), "Bevel2", {65, 52, 257, 3});

    Image2 = placed(new TImage(TntPanel1), "Image2", {57, 7, 260, 99});
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setPixmap(QPixmap(QStringLiteral(":/bilimor/about.png")));

    // At y 123 and 25 pixels high, the button ends at 148, inside the 153-pixel height but below
    // the 115-pixel splash.
    Button1 = placed(new TButton(QStringLiteral("ОК"), TntPanel1), "Button1", {304, 123, 75, 25});
    Button1->setVisible(false);

    Panel2 = placed(new TPanel(TntPanel1), "Panel2", {321, 22, 57, 58});
    Panel2->setBevelOuter(TTntPanel::Bevel::Lowered);
    // Without the automatic fill, the Window colour set below would not be painted behind the
    // panel.
    Panel2->setAutoFillBackground(true);
    QPalette background = Panel2->palette();
    background.setColor(QPalette::Window, QColor(0x3A, 0x6E, 0xA5)); // the desktop colour
    Panel2->setPalette(background);

    // 45 × 43 at (6, 8) leaves a blue margin of 6 pixels at the sides and 7 below inside Panel2's
    // 57 × 58 frame.
    Panel1 = placed(new TPanel(Panel2), "Panel1", {6, 8, 45, 43});
    Panel1->setBevelOuter(TTntPanel::Bevel::Raised);
    Panel1->setCaption(QStringLiteral("2.0"));
    Panel1->setFont(designFont(21, true));
    Panel1->setAutoFillBackground(true);
    QPalette caption = Panel1->palette();
    // The version's face takes the form's own background, so it stands out against the blue frame
    // around it.
    caption.setColor(QPalette::Window, palette().color(QPalette::Window));
    caption.setColor(QPalette::WindowText, QColor(0x0A, 0x24, 0x6A)); // the active caption colour
    Panel1->setPalette(caption);

    // The windowed controls lie above the pictures and lines.
    Button1->raise();
    Panel2->raise();

    // The panel covers the whole window, so a click anywhere outside the button closes it.
    connect(TntPanel1, &TTntPanel::OnClick, this, [this] { TntPanel1Click(TntPanel1); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
}

void TForm3::TntPanel1Click(QObject*)
{
    close();
}

void TForm3::Button1Click(QObject*)
{
    close();
}

// setWindowFlags hides a visible widget, so show() has to follow it; repaint() then paints at once
// instead of waiting for a queued update. The width grows by the two 3-pixel frames to 394, and
// the height drops to 115.
void TForm3::showAsSplash()
{
    // No frame, and all of the framed width is now the window: the strip below 115 pixels goes.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    const int width = kClientWidth + 2 * kDialogFrame;
    setFixedSize(width, kSplashHeight);
    TntPanel1->setGeometry(0, 0, width, kSplashHeight);
    Bevel1->hide();
    TntLabel7->hide();
    application::centreOnScreen(*this);
    show();
    repaint();
}

// OK takes the focus, so Enter closes the box. The box is centred on its owner's geometry: with an
// owner centred at (500, 400) and this rect's centre at (193, 76), the top-left goes to (307,
// 324). Without a parent it keeps its place. The result of ShowModal is returned unchanged.
int TForm3::showAsAboutBox()
{
    Button1->setVisible(true);
    Button1->setFocus();
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    return ShowModal();
}
