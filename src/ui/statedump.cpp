/*
 * Writes a JSON picture of the main window's state to the file at path, whenever that picture
 * changes. The constructor ties the search edit's text, the list's current item and its model
 * resets to an update deferred to the event loop. A 100 ms poll catches what no signal tells of.
 * update builds state(), compares its compact form with what was last written, and only on a
 * difference writes it indented, with a rising serial, through QSaveFile.
 */
#include "ui/statedump.h"

#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "ui/BilimorU.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>

namespace {

// How often the window is looked at for changes that no signal tells of (the translation view's
// text, a modal window coming or going).
constexpr int kPollMilliseconds = 100;

// The widget's top-left corner on the screen, then its width and height: [x, y, width, height].
QJsonArray screenRect(const QWidget* widget)
{
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    return QJsonArray{topLeft.x(), topLeft.y(), widget->width(), widget->height()};
}

// The form's control of that object name; the form makes every one of them, so it is there.
template <typename Control> Control* control(const TForm1& form, const char* name)
{
    // findChild searches all descendants of the form by object name.
    return form.findChild<Control*>(QLatin1StringView(name));
}

} // namespace

StateDump::StateDump(TForm1& form, dictionary::filelocations::FileLocations files, QString path)
    : m_form(&form), m_files(std::move(files)), m_path(std::move(path))
{
    // A change is written once the handler that made it has run to its end.
    const auto later = [this] { QTimer::singleShot(0, this, &StateDump::update); };
    const TTntListBox* vords = control<TTntListBox>(form, "vords");
    connect(control<TTntEdit>(form, "TntEdit1"), &QLineEdit::textChanged, this, later);
    connect(vords->selectionModel(), &QItemSelectionModel::currentChanged, this, later);
    connect(vords->model(), &QAbstractItemModel::modelReset, this, later);
    connect(&m_poll, &QTimer::timeout, this, &StateDump::update);
    m_poll.start(kPollMilliseconds);
    // The first write happens at once, before any change.
    update();
}

QJsonObject StateDump::state() const
{
    // The file locations come first, so that they are written even once the form is gone.
    QJsonObject state{{QStringLiteral("layout"), dictionary::filelocations::layoutName(m_files.layout)},
                      {QStringLiteral("dictionary"), m_files.dictionaryPath},
                      {QStringLiteral("userTerms"), m_files.userTermsPath}};
    const TForm1* form = m_form.data();
    if (!form)
        return state;
    const TTntListBox* vords = control<TTntListBox>(*form, "vords");
    const TTntEdit* edit = control<TTntEdit>(*form, "TntEdit1");
    // With no item selected the index is -1 and the term is written empty.
    const int selected = vords->ItemIndex();
    state.insert(QStringLiteral("visible"), form->isVisible());
    state.insert(QStringLiteral("edit"), edit->Text());
    state.insert(QStringLiteral("selected"), selected);
    state.insert(QStringLiteral("term"), selected >= 0 ? vords->item(selected) : QString());
    state.insert(QStringLiteral("count"), vords->count());
    state.insert(QStringLiteral("entry"), control<TTntRichEdit>(*form, "perevod")->Text());

    QJsonValue modal;
    // With no modal window, "modal" is written as JSON null; the same holds for "focus" below.
    if (const QWidget* top = QApplication::activeModalWidget()) {
        QJsonObject window{{QStringLiteral("name"), top->objectName()}, {QStringLiteral("title"), top->windowTitle()}};
        if (const auto* box = qobject_cast<const QMessageBox*>(top))
            window.insert(QStringLiteral("text"), box->text());
        modal = window;
    }
    state.insert(QStringLiteral("modal"), modal);

    QJsonValue focus;
    if (const QWidget* focused = QApplication::focusWidget()) {
        QJsonObject widget{{QStringLiteral("name"), focused->objectName()}};
        if (const auto* line = qobject_cast<const QLineEdit*>(focused))
            widget.insert(QStringLiteral("text"), line->text());
        else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(focused))
            widget.insert(QStringLiteral("text"), memo->toPlainText());
        focus = widget;
    }
    state.insert(QStringLiteral("focus"), focus);

    QJsonObject controls;
    // Screen rectangles of three controls, each in the [x, y, width, height] form of screenRect.
    for (const char* name : {"TntEdit1", "b_add", "b_del"})
        controls.insert(QLatin1StringView(name), screenRect(control<QWidget>(*form, name)));
    state.insert(QStringLiteral("controls"), controls);
    return state;
}

void StateDump::update()
{
    // The comparison uses the state without the serial, which would otherwise make every poll
    // differ.
    const QByteArray now = QJsonDocument(state()).toJson(QJsonDocument::Compact);
    if (now == m_written)
        return;
    // The serial is added to a copy parsed back from the compact text, so that m_written keeps the
    // state without it.
    QJsonObject numbered = QJsonDocument::fromJson(now).object();
    numbered.insert(QStringLiteral("serial"), ++m_serial);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return; // a test that asked for the file finds it missing or old, and says so
    file.write(QJsonDocument(numbered).toJson(QJsonDocument::Indented));
    // m_written changes only after a successful commit, so a write that failed is tried again at
    // the next poll.
    if (file.commit())
        m_written = now;
}
