#include "ui/BilimorU.h"

#include "lookup/incrementallookup.h"
#include "platform/errors.h"
#include "platform/platforminfo.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/hints.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/messagebox.h"
#include "platform/widgets/tntrichedit.h"
#include "ui/about.h"
#include "ui/entryview.h"
#include "ui/searchview.h"
#include "ui/term_add.h"
#include "userterms/userterms.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QIcon>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace {

const QString kLoadErrorCaption = QStringLiteral("Кевортан");
const QString kLoadErrorText = QStringLiteral("Произошла ошибка при загрузски словаря. \r\nПереустановите программу.");
const QString kPlatformWarning = QStringLiteral(
    "Данная версия программы расчитана для работы под операционные системы с поддержкой UNICODE (Windows 2000, XP, "
    "2003 или выше). Поэтому, некоторые буквы могут отображатся некорректно.");

// The hits of a search, found beside the window thread: the thread that finds them may outlive
// the search (which stops when the window closes), so both hold this.
struct Matching
{
    std::atomic<bool> done = false;
    bool failed = false;
    std::vector<bool> found;
};

// The list box as the items that loading fills.
class ListBoxItems : public TermItems
{
public:
    explicit ListBoxItems(TTntListBox& box) : m_box(box) {}
    void clear() override { m_box.clearItems(); }
    void assign(const TTntStringList& terms) override { m_box.setItems(terms); }

private:
    TTntListBox& m_box;
};

QIcon glyph(const QString& name)
{
    return QIcon(QStringLiteral(":/bilimor/") + name);
}

} // namespace

void ShowLoadError(const QString& Text)
{
    // OK and Cancel lead on alike.
    application::messageBox(kLoadErrorCaption, Text, application::MessageIcon::None,
                            application::MessageButtons::OkCancel);
}

TForm1::TForm1(const QString& folder, QWidget* parent) : QWidget(parent), m_store(folder)
{
    createControls();
    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::createControls()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Дармелин"));
    resize(655, 327);
    setMinimumSize(425 - 2 * kFrameWidth, 100 - 27);
    QFont designFont(QStringLiteral("MS Sans Serif"));
    designFont.setPixelSize(13);
    setFont(designFont);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    TntPanel1 = new TTntPanel(this);
    TntPanel1->setObjectName(QStringLiteral("TntPanel1"));
    TntPanel1->setBevelOuter(TTntPanel::Bevel::None);
    TntPanel1->setFixedHeight(31);
    layout->addWidget(TntPanel1);

    TntEdit1 = new TTntEdit(TntPanel1);
    TntEdit1->setObjectName(QStringLiteral("TntEdit1"));
    TntEdit1->setGeometry(1, 3, 243, 24);

    auto makeButton = [this](const char* name, const QRect& bounds, const QString& hint) {
        auto* button = new TTntBitBtn(TntPanel1);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(bounds);
        application::setHint(button, hint);
        return button;
    };
    b_add = makeButton("b_add", QRect(256, 3, 25, 25), QStringLiteral("Добавление нового термина"));
    b_add->setIcon(glyph(QStringLiteral("b_add.png")));
    b_del = makeButton("b_del", QRect(283, 3, 25, 25), QStringLiteral("Удаление термина (пользователя)"));
    b_del->setIcon(glyph(QStringLiteral("b_del.png")));
    SpeedButton2 = makeButton("SpeedButton2", QRect(319, 3, 25, 25), QStringLiteral("Поиск по словарю"));
    SpeedButton2->setIcon(glyph(QStringLiteral("search.png")));
    SpeedButton2->setIconSize(QSize(17, 17));
    TntBitBtn1 = makeButton("TntBitBtn1", QRect(596, 3, 25, 25), QStringLiteral("О программе..."));
    TntBitBtn1->setText(QStringLiteral("?"));

    b_on = new TSpeedButton(TntPanel1);
    b_on->setObjectName(QStringLiteral("b_on"));
    b_on->setGeometry(628, 3, 25, 25);
    b_on->setIcon(glyph(QStringLiteral("b_on.png")));
    application::setHint(b_on, QStringLiteral("Поверх всех окон"));

    TntSplitter1 = new TTntSplitter(this);
    TntSplitter1->setObjectName(QStringLiteral("TntSplitter1"));
    layout->addWidget(TntSplitter1, 1);

    vords = new TTntListBox(TntSplitter1);
    vords->setObjectName(QStringLiteral("vords"));
    perevod = new TTntRichEdit(TntSplitter1);
    perevod->setObjectName(QStringLiteral("perevod"));
    QPalette menuColour = perevod->palette();
    menuColour.setColor(QPalette::Base, palette().color(QPalette::Window)); // the colour of menus
    perevod->setPalette(menuColour);
    perevod->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TntSplitter1->addWidget(vords);
    TntSplitter1->addWidget(perevod);
    TntSplitter1->setStretchFactor(1, 1);
    TntSplitter1->setSizes({241, 410});

    TntStatusBar1 = new TTntStatusBar(this);
    TntStatusBar1->setObjectName(QStringLiteral("TntStatusBar1"));
    TntStatusBar1->setPanelWidths({186, 50});
    layout->addWidget(TntStatusBar1);

    // Tab goes through the list, the view, then the panel's controls, and back to the list.
    setTabOrder(vords, perevod);
    setTabOrder(perevod, b_add);
    setTabOrder(b_add, TntEdit1);
    setTabOrder(TntEdit1, b_del);
    setTabOrder(b_del, SpeedButton2);
    setTabOrder(SpeedButton2, TntBitBtn1);
    vords->setFocus();

    using application::guarded;
    connect(b_on, &QToolButton::clicked, this, guarded([this] { b_onClick(b_on); }));
    connect(TntBitBtn1, &QPushButton::clicked, this, guarded([this] { TntBitBtn1Click(TntBitBtn1); }));
    connect(TntEdit1, &TTntEdit::OnChange, this, guarded([this] { TntEdit1Change(TntEdit1); }));
    connect(vords, &TTntListBox::OnClick, this, guarded([this] { vordsDblClick(vords); }));
    connect(vords, &TTntListBox::OnDblClick, this, guarded([this] { vordsDblClick(vords); }));
    connect(SpeedButton2, &QPushButton::clicked, this, guarded([this] { SpeedButton2Click(SpeedButton2); }));
    connect(b_add, &QPushButton::clicked, this, guarded([this] { b_addClick(b_add); }));
    connect(b_del, &QPushButton::clicked, this, guarded([this] { b_delClick(b_del); }));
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

    {
        const DrawingLock lock(vords);
        application::setScreenCursor(application::TCursor::crHourGlass);
        try {
            load_dic();
        } catch (const FileError& error) {
            // Which file could not be read, and why.
            ShowLoadError(kLoadErrorText + u"\r\n\r\n" + error.message());
        } catch (const std::exception&) {
            ShowLoadError(kLoadErrorText);
        }
    }
    application::setScreenCursor(application::TCursor::crDefault);
    showPositionText();

    // Should building them fail (out of memory, say), the lookup and the search go without.
    m_indexes = std::async(std::launch::async,
                           [terms = m_store.TermList(),
                            translations = m_store.TranslationList()]() -> std::shared_ptr<const Indexes> {
                               try {
                                   return std::make_shared<const Indexes>(
                                       Indexes{lookup::PrefixIndex(terms), lookup::SearchIndex(terms, translations)});
                               } catch (const std::exception&) {
                                   return nullptr;
                               }
                           })
                    .share();
}

std::shared_ptr<const TForm1::Indexes> TForm1::readyIndexes(bool wait) const
{
    if (!m_indexes.valid())
        return nullptr;
    if (!wait && m_indexes.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return nullptr;
    return m_indexes.get();
}

void TForm1::load_dic()
{
    ListBoxItems items(*vords);
    m_store.load_dic(items, m_isUnicodePlatform, [](const QString& caption, const QString& text) {
        application::messageBox(caption, text, application::MessageIcon::Error, application::MessageButtons::Ok);
    });
}

void TForm1::waitForLookupIndexes() const
{
    vords->waitForSearchIndex();
    if (m_indexes.valid())
        m_indexes.wait();
}

QString TForm1::PositionText() const
{
    return u"Термин " + QString::number(vords->ItemIndex() + 1) + u", всего " + QString::number(vords->count());
}

void TForm1::showPositionText()
{
    TntStatusBar1->setPanelText(0, PositionText());
}

void TForm1::DisplayHint(QObject*)
{
    TntStatusBar1->setPanelText(1, application::HintTracker::instance().hint());
}

void TForm1::b_onClick(QObject*)
{
    m_stayOnTop = !m_stayOnTop;
    b_on->setDown(m_stayOnTop);
    // Changing the flag recreates the native window; it keeps its place and comes back as it was.
    const bool visible = isVisible();
    const QRect place = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, m_stayOnTop);
    setGeometry(place);
    if (visible) {
        setAttribute(Qt::WA_ShowWithoutActivating, m_stayOnTop);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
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
        application::centreOnScreen(*this);
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    m_searchCancelled = m_searchCancelled || m_searching; // a search under way stops with the program
    QWidget::closeEvent(event);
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
    lookup::Narrow narrowing;
    lookup::FindExact findYoAsYe;
    if (const auto indexes = readyIndexes(false)) {
        narrowing = [indexes](int c, int d, QStringView n) { return indexes->prefix.narrow(c, d, n); };
        findYoAsYe = [indexes](QStringView text) { return indexes->prefix.findWhole(text); };
    }
    const lookup::Result result = lookup::lookUp(
        TntEdit1->Text(), m_store.TermList(), m_store.letterSections(),
        [this](QStringView text) { return vords->findStringExact(text); }, narrowing, findYoAsYe);
    const int a = result.index;
    auto bringToViewAndSelect = [this](int index) {
        if (index > 2)
            vords->setTopIndex(index - 2);
        vords->setItemIndex(index);
    };
    switch (result.step) {
    case lookup::Result::Step::Unchanged:
        return;
    case lookup::Result::Step::WholeTerm:
        bringToViewAndSelect(a);
        break;
    case lookup::Result::Step::NoSection:
        vords->setTopIndex(-1);
        vords->setItemIndex(-1);
        vords->setTopIndex(-1);
        break;
    case lookup::Result::Step::OneLetter:
        vords->setTopIndex(-1);
        vords->setTopIndex(a);
        break;
    case lookup::Result::Step::Narrowed:
        vords->setTopIndex(-1);
        if (result.exact) {
            vords->setItemIndex(a);
            if (a > 2)
                vords->setTopIndex(a - 2);
        } else {
            vords->setTopIndex(a);
            vords->setItemIndex(-1);
        }
        break;
    }
    vordsDblClick(TntEdit1);
}

void TForm1::vordsDblClick(QObject* Sender)
{
    if (m_searching) {
        // While a search fills the view, typing moves the list but leaves the view to the
        // search, which goes on with the new text; an entry picked in the list takes the view
        // over, and the search stops.
        if (Sender == TntEdit1) {
            showPositionText();
            return;
        }
        m_searchCancelled = true;
    }
    if (vords->ItemIndex() == -1) {
        perevod->Clear();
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
    showEntry(*perevod, vords->items().at(i), m_store.TranslationList().at(i));
    showPositionText();
}

void TForm1::SpeedButton2Click(QObject*)
{
    // The search dispatches events while it runs; a second press meanwhile starts nothing.
    if (m_searching)
        return;
    const QString text = TntEdit1->Text();
    if (text.isEmpty()) {
        perevod->Clear();
        perevod->setText(u"Искомый текст пустой");
        return;
    }
    if (text.size() < 2) {
        perevod->Clear();
        perevod->setText(u"Длина искомого текста должна быть не менее 2 символа.");
        return;
    }
    const QScopedValueRollback running(m_searching, true);
    m_searchCancelled = false;

    perevod->Clear();
    perevod->setWordWrap(false);
    TntStatusBar1->setPanelText(1, QStringLiteral("Выполняется поиск..."));
    auto progress = std::make_unique<TProgressBar>(TntStatusBar1);
    progress->setValue(0);
    progress->setGeometry(1, 2, TntStatusBar1->panelWidth(0), TntStatusBar1->height() - 2);
    progress->show();

    // The lists as they are now: a reload during the search replaces the store's, not these.
    const TTntStringList terms = m_store.TermList();
    const TTntStringList translations = m_store.TranslationList();
    const qsizetype count = terms.count();
    int hits = 0;
    {
        const DrawingLock lock(perevod);
        // Every entry is first matched against the text at once, in a thread of its own while the
        // window goes on handling events (a million entries take a good part of a second); should
        // the text change while the search dispatches events, the rest is matched against the new
        // text one by one.
        auto matching = std::make_shared<Matching>();
        std::thread([matching, indexes = m_indexes, terms, translations, text, count] {
            try {
                const auto ready = indexes.valid() ? indexes.get() : nullptr;
                matching->found = ready && ready->search.count() == count
                                      ? ready->search.findHits(text)
                                      : lookup::SearchIndex(terms, translations).findHits(text);
            } catch (const std::exception&) {
                matching->failed = true;
            }
            matching->done = true;
        }).detach();
        while (!matching->done && !m_searchCancelled) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        const std::vector<bool>& found = matching->found;
        std::optional<lookup::Matcher> changed;
        if (matching->failed)
            changed.emplace(text);
        for (qsizetype p = 0; p < count && !m_searchCancelled; ++p) {
            const int percent = static_cast<int>(p * 100 / count);
            if (percent != progress->value()) {
                progress->setValue(percent);
                application::processMessages();
                if (m_searchCancelled)
                    break;
                const QString now = TntEdit1->Text();
                if (now != (changed ? changed->needle() : text))
                    changed.emplace(now);
            }
            const bool match = changed ? changed->matches(terms.at(p)) || changed->matches(translations.at(p))
                                       : bool(found[static_cast<size_t>(p)]);
            if (!match)
                continue;
            ++hits;
            appendResultBlock(*perevod, terms.at(p), translations.at(p));
            TntStatusBar1->setPanelText(1, u"Выполняется поиск... Найдено " + QString::number(hits));
        }
        progress.reset();
        // The results show from their beginning.
        perevod->setSelStart(0);
        perevod->setSelLength(0);
    }
    perevod->setWordWrap(true);
    TntStatusBar1->setPanelText(1, u"Поиск завершен, найдено " + QString::number(hits));
    if (hits == 0 && !m_searchCancelled) {
        perevod->Clear();
        perevod->setText(u"Поиск не дал результата.");
    }
}

bool TForm1::userTermsCanChange()
{
    // Adding and deleting rewrite the user terms file whole: not while the last load could not
    // read it whole. It may be readable by now; loading again tells, and when it still is not,
    // says so again.
    if (m_store.userTerms() == DictionaryStore::UserTerms::Read)
        return true;
    FormCreate(nullptr);
    return m_store.userTerms() == DictionaryStore::UserTerms::Read;
}

void TForm1::b_addClick(QObject*)
{
    // Closing the dialog without a stored term changes nothing, also after an earlier add.
    AddedTerm.clear();
    if (!userTermsCanChange())
        return;
    {
        TForm2 dialog(*this);
        dialog.ShowModal();
    }
    if (AddedTerm.isEmpty())
        return;
    FormCreate(nullptr);
    // The new term is looked up, selected and shown, also when the edit held it already.
    if (TntEdit1->Text() == AddedTerm)
        TntEdit1Change(TntEdit1);
    else
        TntEdit1->setText(AddedTerm);
}

void TForm1::b_delClick(QObject*)
{
    const QString caption = QStringLiteral("Удаление термина");
    // Taken before anything reloads the list.
    std::optional<userterms::Entry> selected;
    if (const int i = vords->ItemIndex(); i != -1)
        selected = userterms::Entry{m_store.TermList().strings(i), m_store.TranslationList().strings(i),
                                    m_store.isUserEntry(i)};
    const auto onlyUserTerms = [&caption] {
        application::messageBox(caption, QStringLiteral("Удалить можно только термины, добавленные пользователем."),
                                application::MessageIcon::Information, application::MessageButtons::Ok);
    };
    // Whether the entry is the user's is known from the load: a dictionary entry, or none, is
    // answered at once, whatever state the user terms file is in, since nothing would be written.
    if (!selected || !selected->fromUserTerms) {
        if (QFileInfo::exists(m_store.userTermsPath()))
            onlyUserTerms();
        return;
    }
    if (!userTermsCanChange())
        return;
    userterms::deleteTerm(m_store.userTermsPath(), selected, m_store.collation(),
                          {[&caption] {
                               return application::messageBox(caption, QStringLiteral("Действительно хотите удалить?"),
                                                              application::MessageIcon::Information,
                                                              application::MessageButtons::YesNo) ==
                                      application::MessageAnswer::Yes;
                           },
                           [this] { FormCreate(nullptr); }, onlyUserTerms});
}
