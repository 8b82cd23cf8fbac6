#include "ui/term_add.h"

#include "platform/widgets/application.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/messagebox.h"
#include "ui/BilimorU.h"
#include "userterms/userterms.h"

TForm2::TForm2(TForm1& main) : TForm(&main), m_main(main)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Добавление термина/Термин кошуу"));
    setFixedSize(326, 205);
    QFont font(main.UIFontName());
    font.setPixelSize(11);
    setFont(font);

    TntLabel1 = new TTntLabel(QStringLiteral("Термин"), this);
    TntLabel1->setObjectName(QStringLiteral("TntLabel1"));
    TntLabel1->setGeometry(5, 2, 39, 13);
    TntLabel1->adjustSize(); // labels take the size of their text
    TntEdit1 = new TTntEdit(this);
    TntEdit1->setObjectName(QStringLiteral("TntEdit1"));
    TntEdit1->setGeometry(5, 18, 313, 21);
    TntLabel2 = new TTntLabel(QStringLiteral("Которулушу/Перевод"), this);
    TntLabel2->setObjectName(QStringLiteral("TntLabel2"));
    TntLabel2->setGeometry(5, 50, 108, 13);
    TntLabel2->adjustSize();
    TntMemo1 = new TTntMemo(this);
    TntMemo1->setObjectName(QStringLiteral("TntMemo1"));
    TntMemo1->setGeometry(5, 66, 313, 89);
    Button1 = new TButton(QStringLiteral("ОК"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(120, 168, 75, 25);
    Button2 = new TButton(QStringLiteral("Закрыть"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(240, 168, 75, 25);
    Button2->setCancel(true);

    setTabOrder(TntEdit1, TntMemo1);
    setTabOrder(TntMemo1, Button1);
    setTabOrder(Button1, Button2);
    TntEdit1->setFocus();
    move(388, 236); // where the dialog was designed to open

    using application::guarded;
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(Button1); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(Button2); }));
}

void TForm2::Button1Click(QObject*)
{
    m_main.AddedTerm.clear();
    const QString typed = userterms::trimmedTerm(TntEdit1->Text());
    if (typed.size() < 2 || TntMemo1->Text().size() < 2)
        return;
    const QString translation = userterms::translationOf(TntMemo1->Lines());
    const auto refusal = userterms::refusal(
        typed, translation, [this](QStringView term) { return m_main.vords->findStringExact(term) != -1; });
    if (refusal) {
        application::showMessage(*refusal);
        return;
    }
    const QString term = userterms::capitalised(typed);
    const QString line = term + u'|' + translation;
    // A write that fails after the term was taken still has the main window look it up when the
    // dialog is closed; a read that fails leaves nothing to look up.
    userterms::appendLine(m_main.store().userTermsPath(), line, [&] { m_main.AddedTerm = term; });
    close();
}

void TForm2::Button2Click(QObject*)
{
    close();
}
