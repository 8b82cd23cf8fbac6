/*
 * Lists the dictionary terms found in a text pasted into the dialog. Each change of the text
 * restarts a single-shot timer, and when it fires refresh asks the indexed dictionary for the
 * text's gloss terms. It fills m_rows with each term's index, headword, joined translation, first
 * form and count, then rebuilds the table from those rows. Picking a row emits termPicked with
 * that row's dictionary index, and copying builds plain text and HTML from the same rows. Table
 * row n and m_rows[n] must therefore stay in step, since picking and copying read m_rows by row
 * number.
 */
#include "ui/glossdialog.h"

#include "dictionary/entryline.h"
#include "lookup/gloss.h"
#include "lookup/indexeddictionary.h"
#include "ui/owncopy.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The pause after a change of the text, in milliseconds, before its terms are listed anew.
constexpr int kPause = 400;

// Trims every line and then drops those left blank, which SkipEmptyParts alone misses because it
// tests before trimming: "a", "  ", " b " become "a; b".
QString joinedLines(QStringView translation)
{
    QStringList lines;
    for (const QStringView line : translation.split(dictionary::entryline::kLineBreak, Qt::SkipEmptyParts))
        lines.append(line.trimmed().toString());
    lines.removeAll(QString());
    return lines.join(u"; ");
}

} // namespace

// The widgets and the timer are children of the dialog and go with it; the dictionary is held by
// reference, so it must outlive the dialog.
GlossDialog::GlossDialog(const lookup::IndexedDictionary& dictionary, QWidget* parent)
    : QDialog(parent), m_dictionary(dictionary), m_text(new QPlainTextEdit(this)), m_table(new QTableWidget(this)),
      m_summary(new QLabel(this)), m_copy(new QPushButton(QStringLiteral("Копировать таблицу"), this)),
      m_pause(new QTimer(this))
{
    setObjectName(QStringLiteral("GlossDialog"));
    setWindowTitle(QStringLiteral("Термины текста"));
    m_text->setObjectName(QStringLiteral("glossText"));
    m_text->setAccessibleName(QStringLiteral("Текст"));
    m_text->setPlaceholderText(QStringLiteral("Вставьте сюда текст на русском языке"));
    m_table->setObjectName(QStringLiteral("glossTerms"));
    m_table->setAccessibleName(QStringLiteral("Термины текста"));
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Термин"), QStringLiteral("Котормо")});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(false);

    // Word wrap is off, so every row holds one line: the font's height plus 6 pixels of room.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_copy, QDialogButtonBox::ActionRole);
    buttons->addButton(new QPushButton(QStringLiteral("Закрыть"), buttons), QDialogButtonBox::RejectRole);
    // Copying stays off until a refresh finds at least one term.
    m_copy->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 2);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 3);
    layout->addWidget(buttons);
    resize(560, 520);

    // Every textChanged restarts the single-shot timer, so a burst of keystrokes or a paste gives
    // one refresh, 400 ms after the last change; qOverload picks the argument-less start.
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPause);
    connect(m_pause, &QTimer::timeout, this, &GlossDialog::refresh);
    connect(m_text, &QPlainTextEdit::textChanged, m_pause, qOverload<>(&QTimer::start));
    connect(m_copy, &QPushButton::clicked, this, &GlossDialog::copyTable);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A click on a term, or Enter on it, picks it.
    const auto pick = [this](int row) {
        // Guards against a row of -1 or one past m_rows, which the table's signals could otherwise
        // index.
        if (row >= 0 && size_t(row) < m_rows.size())
            Q_EMIT termPicked(m_rows[size_t(row)].index);
    };
    connect(m_table, &QTableWidget::cellClicked, this, [pick](int row, int) { pick(row); });
    connect(m_table, &QTableWidget::cellActivated, this, [pick](int row, int) { pick(row); });
    // The first refresh of the empty text sets the prompt in the summary and leaves copying
    // disabled.
    refresh();
}

void GlossDialog::setText(const QString& text)
{
    // setPlainText fires textChanged and starts the timer; the direct refresh that follows stops
    // it, so the text is glossed once, not twice.
    m_text->setPlainText(text);
    refresh();
}

void GlossDialog::refresh()
{
    // Stopping the pending timer keeps a direct call from being followed by the same work 400 ms
    // later.
    m_pause->stop();
    const QString text = m_text->toPlainText();
    m_rows.clear();
    if (!text.trimmed().isEmpty()) {
        // The gloss runs on this thread, so the wait cursor shows while the window cannot respond.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const std::vector<lookup::GlossTerm> found = m_dictionary.gloss(text);
        QApplication::restoreOverrideCursor();
        const dictionary::Dictionary& entries = m_dictionary.dictionary();
        for (const lookup::GlossTerm& term : found) {
            m_rows.push_back({term.index, entries.TermList().at(term.index).toString(),
                              joinedLines(entries.TranslationList().at(term.index)), term.firstForm, term.count});
        }
    }
    // Painting is held off while every item is set, rather than repainting per item.
    m_table->setUpdatesEnabled(false);
    // clearContents deletes the old items; setRowCount then sizes the table to the new m_rows,
    // zero for an empty text.
    m_table->clearContents();
    m_table->setRowCount(int(m_rows.size()));
    for (int row = 0; row < int(m_rows.size()); ++row) {
        auto* term = new QTableWidgetItem(m_rows[size_t(row)].term);
        // The tooltip tells the form first met and the count, for example "В тексте: законы (раз:
        // 3)".
        term->setToolTip(u"В тексте: " + m_rows[size_t(row)].firstForm + u" (раз: " +
                         QString::number(m_rows[size_t(row)].count) + u")");
        m_table->setItem(row, 0, term);
        m_table->setItem(row, 1, new QTableWidgetItem(m_rows[size_t(row)].translation));
    }
    // The first column fits its longest term; the second takes the rest, as it stretches.
    m_table->resizeColumnToContents(0);
    m_table->setUpdatesEnabled(true);
    m_copy->setEnabled(!m_rows.empty());
    // Three summaries: no text, text with no terms, or the number of terms found.
    if (text.trimmed().isEmpty())
        m_summary->setText(QStringLiteral("Вставьте текст: здесь появятся его термины."));
    else if (m_rows.empty())
        m_summary->setText(QStringLiteral("В тексте нет терминов словаря."));
    else
        m_summary->setText(u"Терминов в тексте: " + QString::number(m_rows.size()));
}

QString GlossDialog::tableText() const
{
    QString table = QStringLiteral("Термин\tКотормо\n");
    for (const Row& row : m_rows)
        table += row.term + u'\t' + row.translation + u'\n';
    return table;
}

void GlossDialog::copyTable() const
{
    // Term and translation are HTML-escaped so that a "<" or "&" in them cannot break the table's
    // markup.
    QString html = QStringLiteral("<table><tr><th>Термин</th><th>Котормо</th></tr>");
    for (const Row& row : m_rows)
        html += u"<tr><td>" + row.term.toHtmlEscaped() + u"</td><td>" + row.translation.toHtmlEscaped() + u"</td></tr>";
    html += u"</table>";
    // The clipboard gets the same rows as tab-separated text and as HTML; copyToClipboard marks
    // them as the program's own and passes ownership on.
    auto mime = std::make_unique<QMimeData>();
    mime->setText(tableText());
    mime->setHtml(html);
    copyToClipboard(std::move(mime));
}
