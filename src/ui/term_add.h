#pragma once

#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"

class TForm1;

// The dialog in which the user types a new term and its translation. OK appends the term to
// the user terms file and closes the dialog; a term that the main list already holds or that
// cannot be stored as typed, an empty translation, or a file that cannot be read or written
// keeps it open.
class TForm2 : public TForm
{
    Q_OBJECT

public:
    explicit TForm2(TForm1& main);

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    TTntLabel* TntLabel1;
    TTntEdit* TntEdit1;
    TTntLabel* TntLabel2;
    TTntMemo* TntMemo1;
    TButton* Button1;
    TButton* Button2;

private:
    TForm1& m_main;
};
