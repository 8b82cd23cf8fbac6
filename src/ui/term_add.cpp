#include "ui/term_add.h"

#include "dictionary/entryline.h"
#include "platform/widgets/application.h"
#include "platform/widgets/messagebox.h"
#include "userterms/userterms.h"

#include <QApplication>

TForm2::TForm2(QWidget* parent, Context context) : TForm(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Добавление термина/Термин кошуу"));
    setFixedSize(326, 205);
    QFont font(m_context.fontName);
    font.setPixelSize(11);
    setFont(font);

    TntLabel1 = placed(new TTntLabel(QStringLiteral("Термин"), this), "TntLabel1", {5, 2, 39, 13});
    TntLabel1->adjustSize(); // labels take the size of their text
    TntEdit1 = placed(new TTntEdit(this), "TntEdit1", {5, 18, 313, 21});
    TntLabel2 = placed(new TTntLabel(QStringLiteral("Которулушу/Перевод"), this), "TntLabel2", {5, 50, 108, 13});
    TntLabel2->adjustSize();
    TntMemo1 = placed(new TTntMemo(this), "TntMemo1", {5, 66, 313, 89});
    Button1 = placed(new TButton(QStringLiteral("ОК"), this), "Button1", {120, 168, 75, 25});
    Button2 = placed(new TButton(QStringLiteral("Закрыть"), this), "Button2", {240, 168, 75, 25});
    Button2->setCancel(true);

    setTabOrder(TntEdit1, TntMemo1);
    setTabOrder(TntMemo1, Button1);
    setTabOrder(Button1, Button2);
    TntEdit1->setFocus();
    fitTitle();
    // Over the main window, wherever the screen puts that.
    if (parent)
        move(parent->window()->geometry().center() - rect().center());

    using application::guarded;
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(Button1); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(Button2); }));
}

void TForm2::fitTitle()
{
    // The caption bar holds the icon and the close box beside the caption, in a bold face of about
    // the window's own: where the caption is wider than the bar leaves it, the dialog grows, the
    // fields with it and the buttons along its right edge.
    constexpr int kCaptionBarExtras = 96;
    QFont captionFont = QApplication::font();
    captionFont.setBold(true);
    const int needed = QFontMetrics(captionFont).horizontalAdvance(windowTitle()) + kCaptionBarExtras;
    const int extra = needed - width();
    if (extra <= 0)
        return;
    setFixedSize(width() + extra, height());
    for (QWidget* field : {static_cast<QWidget*>(TntEdit1), static_cast<QWidget*>(TntMemo1)})
        field->resize(field->width() + extra, field->height());
    for (QWidget* button : {Button1, Button2})
        button->move(button->x() + extra, button->y());
}

void TForm2::Button1Click(QObject*)
{
    m_context.addedTerm.clear();
    const QString typed = userterms::trimmedTerm(TntEdit1->Text());
    if (typed.size() < 2 || TntMemo1->Text().size() < 2)
        return;
    const QString translation = userterms::translationOf(TntMemo1->Lines());
    const auto refusal = userterms::refusal(typed, translation, m_context.termExists);
    if (refusal) {
        application::showMessage(*refusal);
        return;
    }
    const QString term = userterms::capitalised(typed);
    const QString line = dictionary::entryline::compose(term, translation);
    // A write that fails after the term was taken still has the main window look it up when the
    // dialog is closed; a read that fails leaves nothing to look up.
    userterms::appendLine(m_context.userTermsPath, line, [&] { m_context.addedTerm = term; });
    close();
}

void TForm2::Button2Click(QObject*)
{
    close();
}
