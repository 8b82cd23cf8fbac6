#pragma once

#include "lookup/indexeddictionary.h"
#include "platform/widgets/drawinglock.h"
#include "ui/history.h"

#include <QFont>
#include <QFutureWatcher>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class TTntBitBtn;
class TTntEdit;
class TTntListBox;
class TTntPanel;
class TTntRichEdit;
class TTntSplitter;
class TTntStatusBar;
class TSpeedButton;
class ViewerSettings;
class GlossDialog;
class QMenu;
class QTimer;
class SearchController;
class SearchViewState;

// The program's name: the application's title, and the caption of the message of a failed load.
inline constexpr QStringView kApplicationName = u"Кевортан";

// The main window ("Дармелин"): the lookup edit and the command buttons on a panel at the top,
// the term list on the left, the translation view on the right and the status bar at the bottom.
//
// It owns the loaded dictionary and its indexes (lookup/indexeddictionary.h says who owns what,
// and when the indexes are ready). Its handlers read the controls they need and call the lookup,
// the search and the user terms; the controls are its own, and tests find them by object name,
// which is each control's member name.
class TForm1 : public QWidget
{
    Q_OBJECT

public:
    // The folder that holds the dictionary and the user terms file.
    explicit TForm1(const QString& folder, QWidget* parent = nullptr);
    // The files where the layout of the program puts them.
    explicit TForm1(const dictionary::filelocations::FileLocations& files, QWidget* parent = nullptr);
    ~TForm1() override;

    // With a sender: the creation handler, run once while the window is created. With none: the
    // reload, after the user terms file has changed. Both load the dictionary.
    void FormCreate(QObject* Sender);
    // The reload: the dictionary files are read again, after the user terms file has changed.
    void reload() { FormCreate(nullptr); }
    // The window's size changed: places b_on and TntBitBtn1 at its right edge.
    void FormResize(QObject* Sender);
    // The application's hint changed: status panel 1 shows it.
    void DisplayHint(QObject* Sender);
    // Loads the dictionary: the list shows the new terms, and the load's messages are shown in
    // the order in which they arose. Returns the failure that ended the load, if one did.
    std::optional<dictionary::LoadFailure> load_dic();

    void b_onClick(QObject* Sender);         // the pin: stay on top of all windows, or no longer
    void TntBitBtn1Click(QObject* Sender);   // "?": the About box
    void TntEdit1Change(QObject* Sender);    // the lookup edit's text changed: the incremental lookup
    void vordsDblClick(QObject* Sender);     // shows the selected entry (a pick in the list, or the lookup)
    void SpeedButton2Click(QObject* Sender); // the full-text search
    void b_addClick(QObject* Sender);        // the add-term dialog, then the reload and the new term
    void b_delClick(QObject* Sender);        // deletes the selected entry's lines from the user terms
    void b_dirClick(QObject* Sender);        // switches between the Russian→Kyrgyz and the Kyrgyz→Russian list

    // The term that the add-term dialog stored last; emptied when the dialog opens.
    QString AddedTerm;

    // "Термин <position>, всего <count>" for the selected item.
    QString PositionText() const;

    const lookup::IndexedDictionary& dictionary() const { return m_dictionary; }
    const dictionary::DictionaryStore& store() const { return m_dictionary.store(); }
    // Waits until the indexes of the loaded dictionary are built. For tests and benchmarks: the
    // lookup never waits, it goes through the list until then.
    void waitForLookupIndexes() const { m_dictionary.waitForIndexes(); }
    bool StayOnTop() const { return m_stayOnTop; }
    // Whether the list is the Kyrgyz→Russian one.
    bool KyrgyzList() const { return m_kyrgyz; }
    bool IsUnicodePlatform() const { return m_isUnicodePlatform; }
    QString UIFontName() const { return m_uiFontName; }

    // The translator's desk: a glossary of a whole text, following the clipboard, the history of
    // the entries reached, copying an entry and the scale of the list and the view.
    //
    // The glossary dialog ("Термины текста", Ctrl+T), opened with a text or with none; it stays
    // open beside the window.
    GlossDialog* openGlossary(const QString& text = {});
    // Text copied in other programs is looked up (1–6 words) or opened in the glossary (longer),
    // when it holds a Cyrillic letter (Ctrl+Shift+K; off unless turned on, and remembered).
    bool followsClipboard() const { return m_followClipboard; }
    void setFollowClipboard(bool follow);
    // Back and forward through the entries reached (Alt+Left, Alt+Right).
    const History& history() const { return m_history; }
    void historyBack();
    void historyForward();
    // The scale of the list and the view in percent (Ctrl+wheel, Ctrl+=, Ctrl+-; Ctrl+0 resets).
    int zoomPercent() const { return m_zoom; }
    void setZoomPercent(int percent);
    // Copies what the view shows as plain text: the entry's term, then its lines (Ctrl+C in the
    // view with nothing selected).
    void copyEntry();
    // The lookup edit's context menu: the edit's own commands, then the glossary, the clipboard,
    // back and forward and the recent entries.
    QMenu* createEditMenu(QWidget* parent);
    // Opens the add-term dialog with a term filled in (the offer after a miss).
    void addTerm(const QString& term);

    // The window's outer width as designed: the client width and a frame of 4 pixels on either
    // side.
    static constexpr int kFrameWidth = 4;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    void connectSearch();
    // Ends a search under way and gives the view back as it was before the search.
    void stopSearch();
    // The hint panel tells how a meant term was found; a hint of an earlier lookup goes.
    void showLookupHint(const QString& hint);
    // After a pause in typing, the view offers the terms near a text that selected none; Hunspell's
    // suggestions join them when they come.
    void offerSuggestions();
    void offerTerms(const std::vector<lookup::NearTerm>& near);
    // The view no longer shows offered terms, an offer to add, or a Kyrgyz entry's Russian terms.
    void forgetOffers();
    // A paragraph of the view was picked: an offered term is selected and shown.
    void perevodParagraphActivated(int paragraph);
    void showPositionText();
    // The list shows the Kyrgyz→Russian headwords, or the Russian terms; lookUpAgain: the edit's
    // text is looked up in the new list.
    void setDirection(bool kyrgyz, bool lookUpAgain);
    // Fills the list for the direction: the Kyrgyz headwords wait for the indexes of the loaded
    // dictionary, and come when they are built.
    void showList();
    // The indexes were built: a Kyrgyz list that waited for them is shown.
    void indexesBuilt();
    // The Kyrgyz list of the ready indexes; null while they are built.
    const lookup::ReverseList* kyrgyzList() const;
    // Add and delete work on the Russian list: in the Kyrgyz one they say so, and return true.
    bool refusedInKyrgyzList(const QString& caption);
    // Whether the user terms file can be rewritten now; see the definition.
    bool userTermsCanChange();
    // The translator's desk: shortcuts, the clipboard and what the settings keep.
    void createDesk();
    // An entry is shown (or none, with an empty entry): the history takes it, at once when it was
    // picked, after a moment when it was typed, so that the terms passed while typing stay out.
    void entryShown(QObject* Sender, const History::Entry& entry);
    void recordHistory();
    // Writes the history to the settings, when it changed since it was last written.
    void saveHistory();
    // Goes to an entry of the history: its list, and the entry selected and shown.
    void goTo(const History::Entry& entry);
    // Selects a term of the Russian list and shows it, as a pick in the list does.
    void selectRussianTerm(int index);
    void clipboardChanged();
    void zoomBy(int steps);

    TTntPanel* TntPanel1;         // the tool panel at the top, which holds the edit and the buttons
    TTntEdit* TntEdit1;           // the lookup edit: the list follows what is typed in it
    TTntBitBtn* b_add;            // adds a term of the user's own
    TTntBitBtn* b_del;            // deletes a term of the user's own
    TTntBitBtn* SpeedButton2;     // the full-text search (the magnifying glass)
    TTntBitBtn* TntBitBtn1;       // "?": the About box
    TSpeedButton* b_on;           // the pin: down while the window stays on top of all others
    TSpeedButton* b_dir;          // the direction: down while the list is the Kyrgyz→Russian one
    TTntSplitter* TntSplitter1;   // between the list and the view; dragging it sizes the list
    TTntListBox* vords;           // the list of terms
    TTntRichEdit* perevod;        // the translation view: one entry, or the results of a search
    TTntStatusBar* TntStatusBar1; // panel 0 the position text, panel 1 the hint or the search's state

    lookup::IndexedDictionary m_dictionary;
    SearchController* m_search;                    // the full-text search, running or not
    std::unique_ptr<SearchViewState> m_searchView; // the view's state while a search fills it
    std::optional<DrawingLock> m_searchLock;       // the view draws nothing until the search ends
    std::optional<lookup::Matcher> m_searchMarks;  // what the results mark: the text of the search under way
    QTimer* m_suggestTimer;                        // the pause in typing before terms are offered
    std::vector<int> m_suggested;                  // the terms the view offers, in its order
    std::vector<int> m_russianTerms;               // a Kyrgyz entry's Russian terms, in the view's order
    std::unique_ptr<ViewerSettings> m_settings;    // what is remembered between runs
    QFutureWatcher<std::shared_ptr<const lookup::Indexes>>* m_indexesBuilt; // tells when the Kyrgyz list is ready
    std::shared_ptr<const lookup::Indexes> m_listIndexes; // the indexes whose Kyrgyz list the list shows
    QFutureWatcher<std::vector<lookup::NearTerm>>* m_hunspellSuggestions; // their coming
    QString m_lookupHint;                                                 // the hint panel's text from the last lookup
    int m_addOffer = -1;              // the view's paragraph that offers to add the text typed, or -1
    History m_history;                // the entries reached
    History::Entry m_shown;           // the entry the view shows; its term empty when none
    QTimer* m_historyTimer;           // the moment a typed entry stays before the history takes it
    QTimer* m_historySave = nullptr;  // a pause before a changed history is written, not at each pick
    QPointer<GlossDialog> m_glossary; // "Термины текста", once opened
    bool m_followClipboard = false;
    int m_zoom = 100;
    QFont m_listFont; // the list's and the view's fonts at 100 percent
    QFont m_viewFont;
    bool m_stayOnTop = false;
    bool m_kyrgyz = false; // the list is the Kyrgyz→Russian one
    bool m_isUnicodePlatform = true;
    QString m_uiFontName;
    bool m_editSetByList = false; // EditSetByList: the list is writing the picked term into TntEdit1
    bool m_placed = false;        // placed in the middle of the screen at its first show
};

// Shows the message box of a failed load.
void ShowLoadError(const QString& Text);
