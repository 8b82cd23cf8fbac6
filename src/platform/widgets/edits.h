#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

// A one-line edit. Setting a text that differs raises OnChange before the setting returns;
// the same text raises nothing. Entering it by Tab does not select its text. Line breaks typed
// or pasted into it become spaces.
class TTntEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TTntEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString& text) { QLineEdit::setText(text); }

    int selStart() const;
    int selLength() const { return static_cast<int>(selectedText().size()); }
    // Keeps the start.
    void setSelLength(int length);
    // Empties the selection.
    void setSelStart(int start) { setCursorPosition(start); }

Q_SIGNALS:
    void OnChange();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A multi-line edit. Its lines are the lines as typed (a line that the memo wraps stays one
// line); Tab moves the focus on.
class TTntMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TTntMemo(QWidget* parent = nullptr);

    // The lines joined with CR LF.
    QString Text() const;
    // The lines; an empty last line after a final line break is not one of them.
    QStringList Lines() const;
};
