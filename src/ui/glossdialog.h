#pragma once

#include <QDialog>
#include <QString>
#include <QStringView>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;
namespace lookup {
class IndexedDictionary;
}

// "Термины текста": the user pastes a text, and the dialog lists every term of the dictionary
// that occurs in it, inflected or not, with its translation. A term picked in the table is
// selected in the main list; the glossary copies as a table that word processors paste as one.
class GlossDialog : public QDialog
{
    Q_OBJECT

public:
    GlossDialog(const lookup::IndexedDictionary& dictionary, QWidget* parent = nullptr);

    // Puts a text into the dialog and lists its terms at once.
    void setText(const QString& text);
    // Lists the terms of the text in the dialog again (after the dictionary has changed, say).
    void refresh();

    // The glossary as a table: the header "Термин<TAB>Котормо", then a line for each term, its
    // translation's lines joined by "; ".
    QString tableText() const;
    // Copies the glossary to the clipboard, as that text and as an HTML table.
    void copyTable() const;

    QPlainTextEdit* text() const { return m_text; }
    QTableWidget* terms() const { return m_table; }
    QLabel* summary() const { return m_summary; }

Q_SIGNALS:
    // A term of the table was picked: its row in the Russian list.
    void termPicked(int index);

private:
    struct Row
    {
        int index;
        QString term;
        QString translation; // its lines joined by "; "
        QString firstForm;   // as it first stood in the text
        int count;           // how often it stands there
    };

    const lookup::IndexedDictionary& m_dictionary;
    QPlainTextEdit* m_text;
    QTableWidget* m_table;
    QLabel* m_summary;
    QPushButton* m_copy;
    QTimer* m_pause; // a pause in typing or pasting before the terms are listed
    std::vector<Row> m_rows;
};
