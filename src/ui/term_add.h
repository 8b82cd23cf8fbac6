#pragma once

#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"

#include <QString>
#include <QStringView>

#include <functional>

// The add-term dialog ("Добавление термина/Термин кошуу"): the user types a new term and its
// translation. OK appends the term to the user terms file and closes the dialog; a term that the
// main list already holds or that cannot be stored as typed, an empty translation, or a file that
// cannot be read or written keeps it open.
class TForm2 : public TForm
{
    Q_OBJECT

public:
    // What the dialog needs of the main window.
    struct Context
    {
        std::function<bool(QStringView term)> termExists; // whether the main list holds it, as the list compares
        QString userTermsPath;
        QString fontName;   // the interface font's face (UIFontName)
        QString& addedTerm; // where the stored term goes (AddedTerm): emptied on OK, set once stored
    };

    TForm2(QWidget* parent, Context context);

    void Button1Click(QObject* Sender); // OK: checks the term and stores it
    void Button2Click(QObject* Sender); // Закрыть (and Esc): closes the dialog

    TTntLabel* TntLabel1; // the caption "Термин"
    TTntEdit* TntEdit1;   // the term
    TTntLabel* TntLabel2; // the caption "Которулушу/Перевод"
    TTntMemo* TntMemo1;   // the translation, a line of the memo a line of the translation
    TButton* Button1;     // ОК
    TButton* Button2;     // Закрыть, the cancel button

private:
    // Widens the dialog where its caption would not fit the caption bar.
    void fitTitle();

    Context m_context;
};
