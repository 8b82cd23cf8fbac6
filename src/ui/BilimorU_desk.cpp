// The main window's translator's desk: the glossary of a text, following the clipboard, the
// history of the entries reached, copying an entry and the scale of the list and the view.

#include "dictionary/entryline.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "ui/BilimorU.h"
#include "ui/glossdialog.h"
#include "ui/owncopy.h"
#include "ui/viewersettings.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>
#include <QShortcut>
#include <QTimer>

namespace {

// How long, in milliseconds, an entry reached by typing stays shown before the history takes it.
constexpr int kHistoryPause = 1000;
// The longest text copied elsewhere that is looked up as typed; a longer one is a text to gloss.
constexpr int kMostWordsLookedUp = 6;
// The recent entries that the edit's menu lists.
constexpr int kRecentInMenu = 15;
// A step of the scale, in percent.
constexpr int kZoomStep = 10;
// How long, in milliseconds, a changed history waits before it is written: picking one term after
// another writes the settings once.
constexpr int kHistorySavePause = 2000;

// True as soon as one character belongs to the Cyrillic script, so "see мир" qualifies, while an
// empty view does not.
bool holdsCyrillic(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// Scales whichever size the font uses, points or pixels. A 13-pixel font at 110 percent becomes
// 14, since 1430 / 100 truncates, and never drops below 1. An 8.25-point font at 120 percent
// becomes 9.9.
QFont scaled(const QFont& base, int percent)
{
    QFont font = base;
    if (base.pointSizeF() > 0)
        font.setPointSizeF(base.pointSizeF() * percent / 100.0);
    else if (base.pixelSize() > 0)
        font.setPixelSize(std::max(1, base.pixelSize() * percent / 100));
    return font;
}

} // namespace

// Needs vords and perevod from createControls. The base fonts must be taken before setZoomPercent
// runs, because each zoom scales these stored fonts and not the fonts currently shown; in the
// other order the saved zoom would be applied twice.
void TForm1::createDesk()
{
    using application::guarded;
    // Each shortcut is parented to the window, so it works wherever the focus is within the
    // window, and its action runs guarded.
    const auto shortcut = [this](const QKeySequence& keys, auto action) {
        auto* made = new QShortcut(keys, this);
        connect(made, &QShortcut::activated, this, guarded(action));
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_T), [this] { openGlossary(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K), [this] { setFollowClipboard(!m_followClipboard); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), [this] { historyBack(); });
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), [this] { historyForward(); });
    // Ctrl+= and Ctrl++ both zoom in, so the step comes whichever key combination the keyboard
    // produces.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomBy(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { zoomBy(1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { zoomBy(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoomPercent(100); });

    m_historyTimer = new QTimer(this);
    // A single shot, restarted by each entryShown from the edit, so only an entry that stays shown
    // for one second is recorded.
    m_historyTimer->setSingleShot(true);
    m_historyTimer->setInterval(kHistoryPause);
    connect(m_historyTimer, &QTimer::timeout, this, guarded([this] { recordHistory(); }));
    m_historySave = new QTimer(this);
    m_historySave->setSingleShot(true);
    m_historySave->setInterval(kHistorySavePause);
    connect(m_historySave, &QTimer::timeout, this, guarded([this] { saveHistory(); }));
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, guarded([this] { clipboardChanged(); }));
    // Mouse events of a scroll area arrive at its viewport, so the filters are set there, and also
    // on perevod itself for its own events.
    vords->viewport()->installEventFilter(this);
    perevod->viewport()->installEventFilter(this);
    perevod->installEventFilter(this);

    // The saved history is restored up to History::kMost entries before any entry is shown.
    m_history.restore(m_settings->history(History::kMost));
    m_followClipboard = m_settings->followClipboard();
    m_listFont = vords->font();
    m_viewFont = perevod->font();
    setZoomPercent(m_settings->zoomPercent());
}

// The dialog and its termPicked connection are made only while m_glossary holds none, so repeated
// calls neither add a second dialog nor connect twice. WA_DeleteOnClose deletes the dialog when it
// is closed. An empty text leaves the dialog's current text in place, and raise and activateWindow
// bring an open dialog to the front.
GlossDialog* TForm1::openGlossary(const QString& text)
{
    if (!m_glossary) {
        m_glossary = new GlossDialog(m_dictionary, this);
        m_glossary->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_glossary, &GlossDialog::termPicked, this,
                [this](int index) { application::guarded([this, index] { selectRussianTerm(index); })(); });
    }
    if (!text.isEmpty())
        m_glossary->setText(text);
    m_glossary->show();
    m_glossary->raise();
    m_glossary->activateWindow();
    return m_glossary;
}

void TForm1::selectRussianTerm(int index)
{
    // An index outside the dictionary's count is ignored, before the direction is changed.
    if (index < 0 || index >= m_dictionary.dictionary().count())
        return;
    if (m_kyrgyz)
        setDirection(false, false);
    vords->setItemIndex(index);
    // The term is shown through the same handler as a click on the list.
    vordsDblClick(vords);
}

void TForm1::setFollowClipboard(bool follow)
{
    m_followClipboard = follow;
    m_settings->setFollowClipboard(follow);
    // The state is written to panel 1 of the status bar, as well as to the settings.
    TntStatusBar1->setPanelText(1, follow ? QStringLiteral("Слежение за буфером обмена включено")
                                          : QStringLiteral("Слежение за буфером обмена выключено"));
}

void TForm1::clipboardChanged()
{
    // What this program copies itself (an entry, a glossary) is not looked up again.
    const QClipboard* clipboard = QApplication::clipboard();
    // Returns at once when following is off, when this program owns the clipboard, or when the
    // data is marked as its own copy.
    if (!m_followClipboard || clipboard->ownsClipboard() || isOwnCopy(clipboard->mimeData()))
        return;
    const QString text = clipboard->text().trimmed();
    if (text.isEmpty() || !holdsCyrillic(text))
        return;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Runs of whitespace count as one break: "  кыргыз   тил " gives two words, and the edit
    // receives "кыргыз тил". Six words still go to the edit, while seven open the glossary with
    // the whole text.
    const QStringList words = text.split(spaces, Qt::SkipEmptyParts);
    if (words.size() > kMostWordsLookedUp) {
        openGlossary(text);
        return;
    }
    stopSearch();
    TntEdit1->setText(words.join(u' '));
}

// The shown entry is always remembered, even an empty one, and any pending record is cancelled.
// Typing "ки" and then "кит" restarts the pause each time, so only "кит" is recorded. An entry
// shown by any other sender is recorded at once.
void TForm1::entryShown(QObject* Sender, const History::Entry& entry)
{
    m_shown = entry;
    m_historyTimer->stop();
    if (entry.term.isEmpty())
        return;
    if (Sender == TntEdit1)
        m_historyTimer->start();
    else
        recordHistory();
}

void TForm1::recordHistory()
{
    m_historyTimer->stop();
    if (m_shown.term.isEmpty())
        return;
    // Only a visit that changes the history starts the save timer. A running timer is restarted,
    // so close changes are written together.
    if (m_history.visit(m_shown))
        m_historySave->start();
}

void TForm1::saveHistory()
{
    if (!m_historySave || !m_historySave->isActive())
        return;
    m_historySave->stop();
    m_settings->setHistory(m_history.saved());
}

void TForm1::historyBack()
{
    // An entry typed a moment ago is taken first, so that Back leads to the one before it.
    if (m_historyTimer->isActive())
        recordHistory();
    // An empty optional, at the start of the history, leaves everything as it is.
    if (const std::optional<History::Entry> entry = m_history.back())
        goTo(*entry);
}

void TForm1::historyForward()
{
    if (const std::optional<History::Entry> entry = m_history.forward())
        goTo(*entry);
}

// Kyrgyz entries need indexes that are ready. A Russian term is looked up with findListed, and a
// Kyrgyz one as a whole headword, and any search in progress is stopped before the list changes.
void TForm1::goTo(const History::Entry& entry)
{
    const std::shared_ptr<const lookup::Indexes> indexes = m_dictionary.readyIndexes();
    if (entry.kyrgyz && !indexes)
        return; // the Kyrgyz list is still being made
    const int index = entry.kyrgyz ? indexes->kyrgyz.findWhole(entry.term) : m_dictionary.findListed(entry.term);
    if (index < 0)
        return; // a term deleted since
    stopSearch();
    if (entry.kyrgyz != m_kyrgyz)
        setDirection(entry.kyrgyz, false);
    if (entry.kyrgyz && kyrgyzList() != &indexes->kyrgyz)
        return; // the list shows the headwords of other indexes
    vords->setItemIndex(index);
    vordsDblClick(vords);
}

void TForm1::setZoomPercent(int percent)
{
    // The zoom is clamped to the viewer's range, and both fonts are scaled from the bases taken in
    // createDesk. A value equal to the stored one is not written again, so the call at start-up
    // writes nothing.
    m_zoom = std::clamp(percent, ViewerSettings::kMinZoom, ViewerSettings::kMaxZoom);
    vords->setFont(scaled(m_listFont, m_zoom));
    perevod->setFont(scaled(m_viewFont, m_zoom));
    if (m_settings->zoomPercent() != m_zoom)
        m_settings->setZoomPercent(m_zoom);
}

void TForm1::zoomBy(int steps)
{
    // One step is 10 percent, so from 100 the steps go to 110, then 120. The bounds are enforced
    // by setZoomPercent.
    setZoomPercent(m_zoom + steps * kZoomStep);
}

void TForm1::copyEntry()
{
    QString text;
    // A Russian entry with a selected row is copied from the dictionary: the term, then each
    // stored line of its translation. Any other case copies the view's text.
    if (!m_shown.term.isEmpty() && !m_kyrgyz && vords->ItemIndex() != -1) {
        // The term, then each line of its translation.
        text = m_shown.term;
        const QStringView translation = m_dictionary.dictionary().TranslationList().at(vords->ItemIndex());
        for (const QStringView line : translation.split(dictionary::entryline::kLineBreak))
            text += u'\n' + line.toString();
    } else {
        text = perevod->Text();
        // Line ends become "\n", and trailing ones are removed, so the copy ends on its last
        // character.
        text.replace(u"\r\n"_qs, u"\n"_qs);
        while (text.endsWith(u'\n'))
            text.chop(1);
    }
    if (!text.isEmpty())
        copyTextToClipboard(text);
}

QMenu* TForm1::createEditMenu(QWidget* parent)
{
    using application::guarded;
    QMenu* menu = TntEdit1->createStandardContextMenu();
    // setParent with only a parent would reset the window flags and turn the menu into a child
    // widget, so the flags are passed back.
    menu->setParent(parent, menu->windowFlags());
    menu->addSeparator();
    QAction* gloss = menu->addAction(QStringLiteral("Термины текста..."), this, guarded([this] { openGlossary(); }));
    // The keys set on these actions appear beside the items; the same keys are also bound by the
    // shortcuts made in createDesk.
    gloss->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QAction* follow = menu->addAction(QStringLiteral("Следить за буфером обмена"), this,
                                      guarded([this] { setFollowClipboard(!m_followClipboard); }));
    follow->setCheckable(true);
    follow->setChecked(m_followClipboard);
    follow->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    menu->addSeparator();
    QAction* back = menu->addAction(QStringLiteral("Назад"), this, guarded([this] { historyBack(); }));
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    // Back is also offered while a typed entry waits to be recorded, because historyBack records
    // it first and then has somewhere to go.
    back->setEnabled(m_history.canGoBack() || m_historyTimer->isActive());
    QAction* forward = menu->addAction(QStringLiteral("Вперёд"), this, guarded([this] { historyForward(); }));
    forward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    forward->setEnabled(m_history.canGoForward());
    QMenu* recent = menu->addMenu(QStringLiteral("Недавние термины"));
    for (const History::Entry& entry : m_history.recent(kRecentInMenu)) {
        // At most 15 entries are listed, with Kyrgyz ones marked "(кы)". Each action keeps its own
        // copy of the entry, so it is unaffected by later changes to the history.
        recent->addAction(entry.kyrgyz ? entry.term + u" (кы)" : entry.term, this,
                          guarded([this, entry] { goTo(entry); }));
    }
    recent->setEnabled(!recent->isEmpty());
    return menu;
}
