// The main window as designed: its controls, their places and the bindings of their events.

#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/hints.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "ui/BilimorU.h"

#include <QIcon>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Resolves the name under the program's Qt resource prefix, so "b_add.png" becomes
// ":/bilimor/b_add.png".
QIcon glyph(const QString& name)
{
    return QIcon(QStringLiteral(":/bilimor/") + name);
}

} // namespace

// Stacks three parts in a vertical layout with no margins and no spacing: a panel of fixed height,
// the splitter, which takes every extra pixel through its stretch of 1, and the status bar. The
// controls on the panel are placed at absolute rectangles by placed(), unlike the layout's own
// children. The tab order and the first focus need every control to exist first, so they come
// last.
void TForm1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Дармелин"));
    // The design size, which the splitter's initial sizes below are laid out for.
    resize(655, 327);
    // Narrower than this, the buttons at the right edge would cover the direction button.
    setMinimumSize(462 - 2 * kFrameWidth, 100 - 27);
    QFont designFont(QStringLiteral("MS Sans Serif"));
    // Children without a font of their own inherit this 13-pixel font through Qt's font
    // propagation.
    designFont.setPixelSize(13);
    setFont(designFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    TntPanel1 = new TTntPanel(this);
    TntPanel1->setObjectName(QStringLiteral("TntPanel1"));
    TntPanel1->setBevelOuter(TTntPanel::Bevel::None);
    // 31 pixels holds the 25-pixel buttons placed at y 3, with 3 pixels left below them.
    TntPanel1->setFixedHeight(31);
    layout->addWidget(TntPanel1);

    // The edit runs from x 1 to 244, which leaves a gap before the first button at 256.
    TntEdit1 = placed(new TTntEdit(TntPanel1), "TntEdit1", {1, 3, 243, 24});

    // Used for the TTntBitBtn buttons only; b_dir and b_on are TSpeedButtons and are made and
    // hinted separately.
    auto makeButton = [this](const char* name, const QRect& bounds, const QString& hint) {
        auto* button = placed(new TTntBitBtn(TntPanel1), name, bounds);
        application::setHint(button, hint);
        return button;
    };
    // The two 25-pixel buttons sit 2 pixels apart at 256 and 283. The search button follows at
    // 319, and the 48-pixel direction button at 348 ends at 396.
    b_add = makeButton("b_add", QRect(256, 3, 25, 25), QStringLiteral("Добавление нового термина"));
    b_add->setIcon(glyph(QStringLiteral("b_add.png")));
    b_del = makeButton("b_del", QRect(283, 3, 25, 25), QStringLiteral("Удаление термина (пользователя)"));
    b_del->setIcon(glyph(QStringLiteral("b_del.png")));
    SpeedButton2 = makeButton("SpeedButton2", QRect(319, 3, 25, 25), QStringLiteral("Поиск по словарю"));
    SpeedButton2->setIcon(glyph(QStringLiteral("search.png")));
    SpeedButton2->setIconSize(QSize(17, 17));
    b_dir = placed(new TSpeedButton(TntPanel1), "b_dir", {348, 3, 48, 25});
    b_dir->setText(QStringLiteral("Ру→Кы"));
    b_dir->setAccessibleName(QStringLiteral("Направление списка"));
    application::setHint(b_dir, QStringLiteral("Русско-кыргызский или кыргызско-русский список (Ctrl+R)"));
    // The about button at 596 and b_on at 628 sit near the right edge of the 655-pixel design
    // width.
    TntBitBtn1 = makeButton("TntBitBtn1", QRect(596, 3, 25, 25), QStringLiteral("О программе..."));
    TntBitBtn1->setText(QStringLiteral("?"));

    b_on = placed(new TSpeedButton(TntPanel1), "b_on", {628, 3, 25, 25});
    b_on->setIcon(glyph(QStringLiteral("b_on.png")));
    application::setHint(b_on, QStringLiteral("Поверх всех окон"));

    TntSplitter1 = new TTntSplitter(this);
    TntSplitter1->setObjectName(QStringLiteral("TntSplitter1"));
    layout->addWidget(TntSplitter1, 1);

    vords = new TTntListBox(TntSplitter1);
    vords->setObjectName(QStringLiteral("vords"));
    vords->setAccessibleName(QStringLiteral("Термины"));
    perevod = new TTntRichEdit(TntSplitter1);
    perevod->setObjectName(QStringLiteral("perevod"));
    perevod->setAccessibleName(QStringLiteral("Перевод"));
    QPalette menuColour = perevod->palette();
    menuColour.setColor(QPalette::Base, palette().color(QPalette::Window)); // the colour of menus
    perevod->setPalette(menuColour);
    // With the bar always present, the text's width does not change when a long entry would
    // otherwise make the bar appear.
    perevod->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TntSplitter1->addWidget(vords);
    TntSplitter1->addWidget(perevod);
    // Only the view stretches, so resizing the window changes the view's width and keeps the
    // list's. The two sizes, 241 and 410, add up to 651.
    TntSplitter1->setStretchFactor(1, 1);
    TntSplitter1->setSizes({241, 410});

    TntStatusBar1 = new TTntStatusBar(this);
    TntStatusBar1->setObjectName(QStringLiteral("TntStatusBar1"));
    // Panel 1, 50 pixels wide, is where setFollowClipboard writes its state.
    TntStatusBar1->setPanelWidths({186, 50});
    layout->addWidget(TntStatusBar1);

    // Tab goes through the list, the view, then the panel's controls, and back to the list.
    setTabOrder(vords, perevod);
    // b_dir and b_on are not in this chain.
    setTabOrder(perevod, b_add);
    setTabOrder(b_add, TntEdit1);
    setTabOrder(TntEdit1, b_del);
    setTabOrder(b_del, SpeedButton2);
    setTabOrder(SpeedButton2, TntBitBtn1);
    vords->setFocus();
}

// Every pointer used here must already exist: the controls from createControls, as well as
// m_indexesBuilt and m_suggestTimer. A null sender leaves a connection unmade. Each handler
// receives the control that raised it as Sender, and every one except the Ctrl+R shortcut runs
// through application::guarded.
void TForm1::connectHandlers()
{
    using application::guarded;
    connect(b_on, &QToolButton::clicked, this, guarded([this] { b_onClick(b_on); }));
    connect(TntBitBtn1, &QPushButton::clicked, this, guarded([this] { TntBitBtn1Click(TntBitBtn1); }));
    connect(TntEdit1, &TTntEdit::OnChange, this, guarded([this] { TntEdit1Change(TntEdit1); }));
    // A click on an item, as well as a double click, shows the entry: both go to the handler
    // named after the double click.
    connect(vords, &TTntListBox::OnClick, this, guarded([this] { vordsDblClick(vords); }));
    connect(vords, &TTntListBox::OnDblClick, this, guarded([this] { vordsDblClick(vords); }));
    connect(SpeedButton2, &QPushButton::clicked, this, guarded([this] { SpeedButton2Click(SpeedButton2); }));
    connect(b_add, &QPushButton::clicked, this, guarded([this] { b_addClick(b_add); }));
    connect(b_del, &QPushButton::clicked, this, guarded([this] { b_delClick(b_del); }));
    connect(b_dir, &QToolButton::clicked, this, guarded([this] { b_dirClick(b_dir); }));
    // Ctrl+R clicks the direction button, wherever the keyboard is in the window.
    auto* switchList = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this);
    // click() emits the button's clicked signal, so the shortcut reaches b_dirClick through the
    // same guarded connection as a mouse click.
    connect(switchList, &QShortcut::activated, b_dir, &QToolButton::click);
    // The Kyrgyz list comes when the indexes are built (or says that it could not be made).
    connect(m_indexesBuilt, &QFutureWatcherBase::finished, this, guarded([this] { indexesBuilt(); }));
    connectSearch();
    // The window's eventFilter sees the edit's events before the edit does.
    TntEdit1->installEventFilter(this);
    connect(m_suggestTimer, &QTimer::timeout, this, guarded([this] { offerSuggestions(); }));
    // The signal carries a paragraph number, so a guarded no-argument callable is built with the
    // paragraph captured and is invoked at once.
    connect(perevod, &TTntRichEdit::paragraphActivated, this, [this](int paragraph) {
        application::guarded([this, paragraph] { perevodParagraphActivated(paragraph); })();
    });
}
