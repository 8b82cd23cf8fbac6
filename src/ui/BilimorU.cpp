#include "ui/BilimorU.h"

#include "dictionary/entryline.h"
#include "lookup/meant.h"
#include "lookup/searchrun.h"
#include "platform/errors.h"
#include "platform/platforminfo.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/drawinglock.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/hints.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/tntrichedit.h"
#include "ui/about.h"
#include "ui/entryview.h"
#include "ui/glossdialog.h"
#include "ui/searchcontroller.h"
#include "ui/searchview.h"
#include "ui/term_add.h"
#include "ui/viewersettings.h"
#include "userterms/userterms.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QWheelEvent>

namespace {

// The pause in typing, in milliseconds, before terms near a text that selected none are offered.
constexpr int kSuggestionPause = 300;

constexpr QStringView kKyrgyzListComing = u"Кыргызско-русский список составляется...";
constexpr QStringView kKyrgyzListFailed = u"Кыргызско-русский список составить не удалось.";

// Kept word for word as users know it, its misspellings ("расчитана", "отображатся") included.
const QString kPlatformWarning = QStringLiteral(
    "Данная версия программы расчитана для работы под операционные системы с поддержкой UNICODE (Windows 2000, XP, "
    "2003 или выше). Поэтому, некоторые буквы могут отображатся некорректно.");

} // namespace

void ShowLoadError(const QString& Text)
{
    // OK and Cancel lead on alike.
    application::messageBox(kApplicationName.toString(), Text, application::MessageIcon::None,
                            application::MessageButtons::OkCancel);
}

TForm1::TForm1(const QString& folder, QWidget* parent)
    : TForm1(dictionary::filelocations::inFolder(QDir(folder).absolutePath()), parent)
{}

TForm1::TForm1(const dictionary::filelocations::FileLocations& files, QWidget* parent)
    : QWidget(parent), m_dictionary(files), m_search(new SearchController(m_dictionary, this)),
      m_suggestTimer(new QTimer(this)), m_settings(std::make_unique<ViewerSettings>(files.userTermsPath)),
      m_indexesBuilt(new QFutureWatcher<std::shared_ptr<const lookup::Indexes>>(this)),
      m_hunspellSuggestions(new QFutureWatcher<std::vector<lookup::NearTerm>>(this))
{
    m_suggestTimer->setSingleShot(true);
    m_suggestTimer->setInterval(kSuggestionPause);
    createControls();
    connectHandlers();
    // The list opens in the direction it was left in; the first time, Russian→Kyrgyz. Before the
    // load, only the button shows it: the load fills the list for it.
    m_kyrgyz = m_settings->kyrgyzFirst();
    setDirection(m_kyrgyz, false);
    FormCreate(this);
    createDesk();
}

TForm1::~TForm1()
{
    stopSearch();
    saveHistory();
}

void TForm1::FormCreate(QObject* Sender)
{
    if (Sender) {
        connect(&application::HintTracker::instance(), &application::HintTracker::hintChanged, this,
                [this] { DisplayHint(this); });
        m_isUnicodePlatform = platforminfo::Win32Platform() == platforminfo::kUnicodePlatform;
        if (!m_isUnicodePlatform)
            application::messageBox(QStringLiteral("Внимание"), kPlatformWarning, application::MessageIcon::Warning,
                                    application::MessageButtons::Ok);
        m_uiFontName = application::hasFontFamily(QStringLiteral("Microsoft Sans Serif"))
                           ? QStringLiteral("Microsoft Sans Serif")
                           : QStringLiteral("MS Sans Serif");
        for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(vords), static_cast<QWidget*>(perevod),
                           static_cast<QWidget*>(TntEdit1)}) {
            QFont font = w->font();
            font.setFamily(m_uiFontName);
            w->setFont(font);
        }
    }

    // A search under way reads the entries it began with; the reload ends it.
    stopSearch();
    {
        // Whatever ends the load, a message box that raises included, the list draws again and
        // the cursor is the default one.
        const DrawingLock lock(vords);
        const application::ScreenCursorGuard hourglass(application::TCursor::crHourGlass);
        if (const std::optional<dictionary::LoadFailure> failure = load_dic()) {
            // Which file could not be read, and why.
            const QString text = dictionary::DictionaryStore::kDamagedDictionaryText.toString();
            ShowLoadError(failure->fileError ? text + u"\r\n\r\n" + failure->message : text);
        }
    }
    showPositionText();
    // An open glossary lists the terms of the new list.
    if (m_glossary)
        m_glossary->refresh();
}

std::optional<dictionary::LoadFailure> TForm1::load_dic()
{
    const dictionary::LoadResult result = m_dictionary.load(m_isUnicodePlatform);
    if (result.dictionary)
        showList();
    for (const dictionary::LoadMessage& message : result.messages)
        application::messageBox(message.caption, message.text, application::MessageIcon::Error,
                                application::MessageButtons::Ok);
    return result.failure;
}

QString TForm1::PositionText() const
{
    return u"Термин " + QString::number(vords->ItemIndex() + 1) + u", всего " + QString::number(vords->count());
}

void TForm1::showPositionText()
{
    TntStatusBar1->setPanelText(0, PositionText());
}

void TForm1::b_dirClick(QObject*)
{
    // The button latched as it was clicked; the direction follows it.
    setDirection(b_dir->down(), true);
}

void TForm1::setDirection(bool kyrgyz, bool lookUpAgain)
{
    b_dir->setDown(kyrgyz);
    b_dir->setText(kyrgyz ? QStringLiteral("Кы→Ру") : QStringLiteral("Ру→Кы"));
    if (kyrgyz == m_kyrgyz)
        return;
    m_kyrgyz = kyrgyz;
    m_settings->setKyrgyzFirst(kyrgyz);
    m_suggestTimer->stop();
    forgetOffers();
    showLookupHint(QString());
    {
        const DrawingLock lock(vords);
        showList();
    }
    if (m_search->isRunning())
        return; // the view is the search's, which goes on
    perevod->Clear();
    if (lookUpAgain && !TntEdit1->Text().isEmpty())
        TntEdit1Change(TntEdit1);
    showPositionText();
}

const lookup::ReverseList* TForm1::kyrgyzList() const
{
    return m_listIndexes ? &m_listIndexes->kyrgyz : nullptr;
}

void TForm1::showList()
{
    if (!m_kyrgyz) {
        m_listIndexes.reset();
        vords->setItems(m_dictionary.dictionary().TermList());
        if (TntStatusBar1->panelText(1) == kKyrgyzListComing || TntStatusBar1->panelText(1) == kKyrgyzListFailed)
            TntStatusBar1->setPanelText(1, QString());
        return;
    }
    m_listIndexes = m_dictionary.readyIndexes();
    if (m_listIndexes) {
        vords->setItems(m_listIndexes->kyrgyz.headwords());
        if (TntStatusBar1->panelText(1) == kKyrgyzListComing)
            TntStatusBar1->setPanelText(1, QString());
        return;
    }
    // The list is made with the other indexes, in the background: it comes when they are built.
    vords->setItems(TTntStringList());
    TntStatusBar1->setPanelText(1, kKyrgyzListComing.toString());
    m_indexesBuilt->setFuture(m_dictionary.indexesBuild());
}

void TForm1::indexesBuilt()
{
    if (!m_kyrgyz || kyrgyzList())
        return;
    if (!m_dictionary.indexesBuild().isFinished()) {
        m_indexesBuilt->setFuture(m_dictionary.indexesBuild()); // a later load's build
        return;
    }
    if (!m_dictionary.readyIndexes()) {
        TntStatusBar1->setPanelText(1, kKyrgyzListFailed.toString());
        return;
    }
    {
        const DrawingLock lock(vords);
        showList();
    }
    if (!TntEdit1->Text().isEmpty())
        TntEdit1Change(TntEdit1);
    showPositionText();
}

bool TForm1::refusedInKyrgyzList(const QString& caption)
{
    if (!m_kyrgyz)
        return false;
    application::messageBox(caption,
                            QStringLiteral("Термины добавляются и удаляются в русско-кыргызском списке. "
                                           "Переключить список: кнопка «Кы→Ру» или Ctrl+R."),
                            application::MessageIcon::Information, application::MessageButtons::Ok);
    return true;
}

void TForm1::DisplayHint(QObject*)
{
    TntStatusBar1->setPanelText(1, application::HintTracker::instance().hint());
}

void TForm1::b_onClick(QObject*)
{
    m_stayOnTop = !m_stayOnTop;
    b_on->setDown(m_stayOnTop);
    // Changing the flag recreates the native window; it keeps its place and comes back as it was,
    // with the keyboard where it was.
    const bool visible = isVisible();
    const bool active = isActiveWindow();
    const QPointer<QWidget> focused = focusWidget();
    const QRect place = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_stayOnTop);
    setGeometry(place);
    if (visible) {
        setAttribute(Qt::WA_ShowWithoutActivating, m_stayOnTop);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
        if (active)
            activateWindow();
        if (focused)
            focused->setFocus();
    }
}

void TForm1::FormResize(QObject*)
{
    const int outerWidth = width() + 2 * kFrameWidth;
    b_on->move(outerWidth - b_on->width() - 8, 3);
    TntBitBtn1->move(b_on->x() - 30, 3);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize(this);
}

void TForm1::showEvent(QShowEvent* event)
{
    // The window opens in the middle of the screen, placed when it is first shown: its native
    // window, and with it the frame where the platform knows it, exists by then.
    if (!m_placed) {
        m_placed = true;
        // From the second run on, where the user left it, as far as a screen still shows it.
        const std::optional<QRect> kept = m_settings->windowGeometry();
        if (kept && application::isOnAScreen(*kept)) {
            resize(kept->size().expandedTo(minimumSize()));
            move(kept->topLeft());
        } else {
            application::centreOnScreen(*this);
        }
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    stopSearch(); // a search under way stops with the program
    if (m_placed && !isMaximized() && !isFullScreen())
        m_settings->setWindowGeometry(QRect(pos(), size()));
    QWidget::closeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Ctrl and the wheel over the list or the view scale them both.
    if ((watched == vords->viewport() || watched == perevod->viewport()) && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (const int steps = wheel->angleDelta().y() / 120; steps != 0)
                application::guarded([this, steps] { zoomBy(steps); })();
            return true;
        }
    }
    // Ctrl+C in the view with nothing selected copies the whole entry.
    if (watched == perevod && event->type() == QEvent::KeyPress &&
        static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Copy) && perevod->selLength() == 0) {
        application::guarded([this] { copyEntry(); })();
        return true;
    }
    if (watched == TntEdit1 && event->type() == QEvent::ContextMenu) {
        const auto* request = static_cast<const QContextMenuEvent*>(event);
        const std::unique_ptr<QMenu> menu(createEditMenu(this));
        menu->exec(request->globalPos());
        return true;
    }
    // The keys that move through a list move the list's selection from the lookup edit, and the
    // entry is shown as when the user picks it there; the edit keeps the keyboard.
    if (watched == TntEdit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (const int item = vords->itemForEditKey(key->key()); item != -1 && modifiers == Qt::NoModifier) {
            application::guarded([this, item] {
                vords->setItemIndex(item);
                vordsDblClick(vords);
            })();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::TntBitBtn1Click(QObject*)
{
    TForm3 about(this);
    about.showAsAboutBox();
}

void TForm1::TntEdit1Change(QObject*)
{
    if (m_editSetByList)
        return;
    if (m_kyrgyz && !kyrgyzList())
        return; // looked up when the list comes
    const lookup::Result result =
        m_kyrgyz ? kyrgyzList()->lookUp(TntEdit1->Text()) : m_dictionary.lookUp(TntEdit1->Text());
    if (result.step == lookup::Result::Step::Unchanged)
        return;
    // The lookup as first written also asked the list to make row -1 its top row, before it
    // narrowed and around taking the selection away; the list ignores a row outside it, so
    // those requests are not made.
    if (const int selected = result.selectedRow(); selected != lookup::Result::kKeep)
        vords->setItemIndex(selected);
    if (const int top = result.topRow(); top != lookup::Result::kKeep)
        vords->setTopIndex(top);
    vordsDblClick(TntEdit1);
    showLookupHint(result.hint);
    // A text that selects nothing may be mistyped: after a pause, terms near it are offered.
    if (vords->ItemIndex() == -1 && !m_search->isRunning() && !m_kyrgyz)
        m_suggestTimer->start();
    else
        m_suggestTimer->stop();
}

void TForm1::showLookupHint(const QString& hint)
{
    if (m_search->isRunning())
        return; // the panel tells the search's state
    if (!hint.isEmpty())
        TntStatusBar1->setPanelText(1, hint);
    else if (!m_lookupHint.isEmpty() && TntStatusBar1->panelText(1) == m_lookupHint)
        TntStatusBar1->setPanelText(1, QString());
    m_lookupHint = hint;
}

void TForm1::offerSuggestions()
{
    if (vords->ItemIndex() != -1 || m_search->isRunning())
        return;
    const QString typed = TntEdit1->Text();
    offerTerms(m_dictionary.suggestions(typed));
    // Hunspell's come later, for the text typed then.
    m_hunspellSuggestions->disconnect(this);
    m_hunspellSuggestions->setFuture(m_dictionary.withHunspellSuggestions(typed));
    connect(m_hunspellSuggestions, &QFutureWatcherBase::finished, this, [this, typed] {
        if (m_hunspellSuggestions->future().resultCount() == 0 || TntEdit1->Text() != typed ||
            vords->ItemIndex() != -1 || m_search->isRunning())
            return;
        // Only over what the view showed for this text: the offered terms, or nothing.
        if (m_suggested.empty() && m_addOffer == -1 && !perevod->Text().isEmpty())
            return;
        offerTerms(m_hunspellSuggestions->future().result());
    });
}

void TForm1::offerTerms(const std::vector<lookup::NearTerm>& near)
{
    QStringList terms;
    m_suggested.clear();
    for (const lookup::NearTerm& term : near) {
        m_suggested.push_back(term.index);
        terms.append(vords->item(term.index));
    }
    // The text itself may be a term the list lacks: the view offers to add it.
    const QString typed = lookup::withoutEdges(TntEdit1->Text());
    const QString addOffer = typed.size() >= 2 ? u"Добавить термин «" + typed + u"»" : QString();
    if (terms.isEmpty() && addOffer.isEmpty())
        return;
    m_addOffer = showSuggestions(*perevod, terms, addOffer);
}

void TForm1::perevodParagraphActivated(int paragraph)
{
    if (m_kyrgyz) {
        // A Russian term of a Kyrgyz entry: back to the Russian list, on that term.
        if (paragraph < 1 || size_t(paragraph) > m_russianTerms.size())
            return;
        const int term = m_russianTerms[size_t(paragraph - 1)];
        setDirection(false, false);
        vords->setItemIndex(term);
        vordsDblClick(vords);
        return;
    }
    if (paragraph == m_addOffer && m_addOffer != -1) {
        addTerm(lookup::withoutEdges(TntEdit1->Text()));
        return;
    }
    if (paragraph < 1 || size_t(paragraph) > m_suggested.size())
        return;
    vords->setItemIndex(m_suggested[size_t(paragraph - 1)]);
    vordsDblClick(vords);
}

void TForm1::forgetOffers()
{
    m_suggested.clear();
    m_addOffer = -1;
    m_russianTerms.clear();
}

void TForm1::vordsDblClick(QObject* Sender)
{
    forgetOffers(); // the view shows something else from here on
    if (m_search->isRunning()) {
        // While a search fills the view, typing moves the list but leaves the view to the
        // search, which begins again with the new text; an entry picked in the list takes the
        // view over, and the search stops.
        if (Sender == TntEdit1) {
            showPositionText();
            return;
        }
        stopSearch();
    }
    if (vords->ItemIndex() == -1) {
        perevod->Clear();
        entryShown(Sender, {});
        return;
    }
    if (Sender != TntEdit1) {
        {
            // The edit shows the picked term; its change event must not look it up again.
            const QScopedValueRollback setByList(m_editSetByList, true);
            TntEdit1->setText(vords->item(vords->ItemIndex()));
        }
        TntEdit1->setSelLength(0);
        TntEdit1->setSelStart(static_cast<int>(TntEdit1->Text().size()));
    }
    const int i = vords->ItemIndex();
    if (m_kyrgyz) {
        // The Russian terms that a headword translates; each leads back to the Russian list.
        for (const lookup::ReverseList::Source& source : kyrgyzList()->sourcesOf(i))
            m_russianTerms.push_back(source.entry);
        showKyrgyzEntry(*perevod, vords->items().at(i), kyrgyzList()->russianOf(m_dictionary.dictionary(), i));
    } else {
        showEntry(*perevod, vords->items().at(i), m_dictionary.dictionary().TranslationList().at(i));
    }
    showPositionText();
    entryShown(Sender, {m_kyrgyz, vords->item(i)});
}

void TForm1::SpeedButton2Click(QObject*)
{
    // A second press while a search runs starts nothing.
    if (m_search->isRunning())
        return;
    const QString text = TntEdit1->Text();
    if (const std::optional<QString> refusal = lookup::searchRefusal(text)) {
        perevod->Clear();
        perevod->setText(*refusal);
        return;
    }
    m_suggestTimer->stop();
    forgetOffers();
    m_search->start(text);
}

void TForm1::connectSearch()
{
    // Whatever goes wrong while the view shows a result ends the search, with the view restored,
    // before the error is reported.
    const auto step = [this](const auto& work) {
        try {
            work();
        } catch (const std::exception& error) {
            stopSearch();
            application::reportError(error);
        }
    };
    connect(m_search, &SearchController::started, this, [this, step] {
        step([this] {
            perevod->Clear();
            m_searchMarks.emplace(m_search->text());
            if (m_searchView) {
                m_searchView->restart();
                return;
            }
            m_searchView = std::make_unique<SearchViewState>(*perevod, *TntStatusBar1);
            m_searchLock.emplace(perevod);
        });
    });
    connect(m_search, &SearchController::progressed, this,
            [this, step](int percent) { step([&] { m_searchView->progress().setValue(percent); }); });
    connect(m_search, &SearchController::found, this, [this, step](qsizetype entry) {
        step([&] {
            const dictionary::Dictionary& entries = m_search->searched();
            appendResultBlock(*perevod, entries.TermList().at(entry), entries.TranslationList().at(entry),
                              *m_searchMarks);
            TntStatusBar1->setPanelText(1, u"Выполняется поиск... Найдено " + QString::number(m_search->hits()));
        });
    });
    connect(m_search, &SearchController::finished, this, [this, step] {
        step([this] {
            // The results show from their beginning.
            m_searchView->endProgress();
            perevod->setSelStart(0);
            perevod->setSelLength(0);
            m_searchLock.reset();
            m_searchView->finish();
            m_searchView.reset();
            const int hits = m_search->hits();
            // "завершен", without ё, as users know it.
            TntStatusBar1->setPanelText(1, u"Поиск завершен, найдено " + QString::number(hits));
            if (hits == 0) {
                perevod->Clear();
                perevod->setText(u"Поиск не дал результата.");
            }
        });
    });
    // The text became one that a search refuses: the search ends as such a search does.
    connect(m_search, &SearchController::refused, this, [this, step](const QString& message) {
        step([&] {
            stopSearch();
            perevod->Clear();
            perevod->setText(message);
        });
    });
    connect(TntEdit1, &TTntEdit::OnChange, this, [this] { m_search->followText(TntEdit1->Text()); });
}

void TForm1::stopSearch()
{
    m_search->cancel();
    m_searchLock.reset();
    m_searchView.reset();
}

bool TForm1::userTermsCanChange()
{
    // Adding and deleting rewrite the user terms file whole: not while the last load could not
    // read it whole. It may be readable by now; loading again tells, and when it still is not,
    // says so again.
    if (store().userTerms() == dictionary::UserTermsState::Read)
        return true;
    reload();
    return store().userTerms() == dictionary::UserTermsState::Read;
}

void TForm1::b_addClick(QObject*)
{
    addTerm(QString());
}

void TForm1::addTerm(const QString& term)
{
    // Closing the dialog without a stored term changes nothing, also after an earlier add.
    AddedTerm.clear();
    if (refusedInKyrgyzList(QStringLiteral("Добавление термина")) || !userTermsCanChange())
        return;
    {
        TForm2 dialog(this, {[this](QStringView term) { return m_dictionary.findListed(term) != -1; },
                             store().userTermsPath(), m_uiFontName, AddedTerm});
        if (!term.isEmpty()) {
            dialog.TntEdit1->setText(term);
            dialog.TntMemo1->setFocus(); // the term is there: the translation is what is left to type
        }
        dialog.ShowModal();
    }
    if (AddedTerm.isEmpty())
        return;
    reload();
    // The new term is looked up, selected and shown, also when the edit held it already.
    if (TntEdit1->Text() == AddedTerm)
        TntEdit1Change(TntEdit1);
    else
        TntEdit1->setText(AddedTerm);
}

void TForm1::b_delClick(QObject*)
{
    const QString caption = QStringLiteral("Удаление термина");
    if (refusedInKyrgyzList(caption))
        return;
    // Taken before anything reloads the list.
    std::optional<userterms::Entry> selected;
    if (const int i = vords->ItemIndex(); i != -1)
        selected = userterms::Entry{store().TermList().strings(i), store().TranslationList().strings(i),
                                    store().isUserEntry(i)};
    const auto onlyUserTerms = [&caption] {
        application::messageBox(caption, QStringLiteral("Удалить можно только термины, добавленные пользователем."),
                                application::MessageIcon::Information, application::MessageButtons::Ok);
    };
    // Whether the entry is the user's is known from the load: a dictionary entry, or none, is
    // answered at once, whatever state the user terms file is in, since nothing would be written.
    if (!selected || !selected->fromUserTerms) {
        if (QFileInfo::exists(store().userTermsPath()))
            onlyUserTerms();
        return;
    }
    if (!userTermsCanChange())
        return;
    // The selection may lie outside the part of the list on the screen: the question names the
    // term that would go (an empty term by its whole line).
    const QString question =
        u"Действительно хотите удалить?\n" +
        (selected->term.isEmpty() ? dictionary::entryline::compose(selected->term, selected->translation)
                                  : selected->term);
    userterms::deleteTerm(store().userTermsPath(), selected, store().collation(),
                          {[&caption, &question] {
                               return application::messageBox(caption, question, application::MessageIcon::Information,
                                                              application::MessageButtons::YesNo) ==
                                      application::MessageAnswer::Yes;
                           },
                           [this] { reload(); }, onlyUserTerms});
}
