#include "platform/widgets/edits.h"

#include <QFocusEvent>
#include <QTextDocument>
#include <QValidator>

// ---------------------------------------------------------------------------------------------
// TTntEdit

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Keeps out of a one-line edit what would break the line apart once it is stored in a file: a
// run of line breaks typed or pasted becomes one space, and NULs go.
class OneLineValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override
    {
        QString clean;
        clean.reserve(input.size());
        int cleanPosition = position;
        bool afterBreak = false;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const bool lineBreak = isLineBreak(c);
            if (c == u'\0' || (lineBreak && afterBreak)) {
                if (i < position)
                    --cleanPosition;
            } else {
                clean += lineBreak ? QChar(u' ') : c;
            }
            afterBreak = lineBreak;
        }
        input = clean;
        position = cleanPosition;
        return Acceptable;
    }
};

} // namespace

TTntEdit::TTntEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new OneLineValidator(this));
    connect(this, &QLineEdit::textChanged, this, &TTntEdit::OnChange);
}

int TTntEdit::selStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TTntEdit::setSelLength(int length)
{
    const int start = selStart();
    if (length <= 0)
        setCursorPosition(start);
    else
        setSelection(start, length);
}

void TTntEdit::focusInEvent(QFocusEvent* event)
{
    // Entering by Tab keeps the text unselected.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        return;
    }
    QLineEdit::focusInEvent(event);
}

// ---------------------------------------------------------------------------------------------
// TTntMemo

TTntMemo::TTntMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

QString TTntMemo::Text() const
{
    const QStringList lines = Lines();
    const QString raw = document()->toRawText();
    const bool finalBreak = !raw.isEmpty() && isLineBreak(raw.back());
    return lines.join(QStringLiteral("\r\n")) + (finalBreak ? QStringLiteral("\r\n") : QString());
}

QStringList TTntMemo::Lines() const
{
    // The raw text, as typed (toPlainText() would turn no-break spaces into spaces). Besides the
    // paragraph breaks, CR and LF pasted as they are and line separators break lines too, so that
    // a stored translation never holds a line break; NULs go.
    QString raw = document()->toRawText();
    raw.remove(QChar(u'\0'));
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= raw.size(); ++i) {
        if (i < raw.size() && !isLineBreak(raw.at(i)))
            continue;
        lines.append(raw.mid(start, i - start));
        if (i + 1 < raw.size() && raw.at(i) == u'\r' && raw.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (lines.last().isEmpty())
        lines.removeLast(); // an empty last line after a final line break is no line
    return lines;
}
