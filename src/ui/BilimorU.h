#pragma once

#include "dictionary/dictionarystore.h"
#include "lookup/fulltextsearch.h"
#include "lookup/prefixindex.h"

#include <QString>
#include <QWidget>

#include <future>
#include <memory>

class TTntBitBtn;
class TTntEdit;
class TTntListBox;
class TTntPanel;
class TTntRichEdit;
class TTntSplitter;
class TTntStatusBar;
class TSpeedButton;

// The main window: the lookup edit and the command buttons on a panel at the top, the term
// list on the left, the translation view on the right and the status bar at the bottom.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The folder that holds the dictionary and the user terms file.
    explicit TForm1(const QString& folder, QWidget* parent = nullptr);
    ~TForm1() override;

    // With a sender: the creation handler, run once while the window is created. With none:
    // the reload, after the user terms file has changed.
    void FormCreate(QObject* Sender);
    void FormResize(QObject* Sender);
    void DisplayHint(QObject* Sender);
    void load_dic();

    // The handlers of the window's controls.
    void b_onClick(QObject* Sender);
    void TntBitBtn1Click(QObject* Sender);
    void TntEdit1Change(QObject* Sender);
    void vordsDblClick(QObject* Sender);
    void SpeedButton2Click(QObject* Sender);
    void b_addClick(QObject* Sender);
    void b_delClick(QObject* Sender);

    // The term that the add-term dialog stored last; emptied when the dialog opens.
    QString AddedTerm;

    // "Термин <position>, всего <count>" for the selected item.
    QString PositionText() const;

    const DictionaryStore& store() const { return m_store; }
    // Waits until the indexes that speed up the lookup, built on other threads after each load,
    // are ready. The lookup never needs to wait: until then it goes through the list.
    void waitForLookupIndexes() const;
    bool StayOnTop() const { return m_stayOnTop; }
    bool IsUnicodePlatform() const { return m_isUnicodePlatform; }
    QString UIFontName() const { return m_uiFontName; }

    // The window's outer width as designed: the client width and a frame of 4 pixels on either
    // side.
    static constexpr int kFrameWidth = 4;

    TTntPanel* TntPanel1;
    TTntEdit* TntEdit1;
    TTntBitBtn* b_add;
    TTntBitBtn* b_del;
    TTntBitBtn* SpeedButton2;
    TTntBitBtn* TntBitBtn1;
    TSpeedButton* b_on;
    TTntSplitter* TntSplitter1;
    TTntListBox* vords;
    TTntRichEdit* perevod;
    TTntStatusBar* TntStatusBar1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void showPositionText();
    // Whether the user terms file can be rewritten now; see the definition.
    bool userTermsCanChange();

    // The indexes of the terms and translations of the last load, built on another thread: the
    // narrowing's (until it is ready, the lookup goes through the letter's section) and the
    // full-text search's.
    struct Indexes
    {
        lookup::PrefixIndex prefix;
        lookup::SearchIndex search;
    };
    std::shared_future<std::shared_ptr<const Indexes>> m_indexes;
    // The indexes once built (waiting for them if asked to), or none.
    std::shared_ptr<const Indexes> readyIndexes(bool wait) const;
    bool m_searching = false;
    bool m_searchCancelled = false;
    DictionaryStore m_store;
    bool m_stayOnTop = false;
    bool m_isUnicodePlatform = true;
    QString m_uiFontName;
    bool m_editSetByList = false;
    bool m_placed = false; // placed in the middle of the screen at its first show
};

// Shows the message box of a failed load.
void ShowLoadError(const QString& Text);
