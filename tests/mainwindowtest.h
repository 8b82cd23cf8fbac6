#pragma once

#include "checks.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "testfiles.h"
#include "ui/BilimorU.h"
#include "ui/searchcontroller.h"

#include <QEventLoop>
#include <QObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// The main window's controls, found by their object names, which are their member names.
struct MainWindowControls
{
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
    TSpeedButton* b_dir;
};

template <typename T> T* controlOf(const QWidget& window, const char* name)
{
    T* control = window.findChild<T*>(QString::fromLatin1(name));
    if (!control)
        qFatal("%s has no control %s", qPrintable(window.objectName()), name);
    return control;
}

inline MainWindowControls controlsOf(const TForm1& form)
{
    return {controlOf<TTntPanel>(form, "TntPanel1"),
            controlOf<TTntEdit>(form, "TntEdit1"),
            controlOf<TTntBitBtn>(form, "b_add"),
            controlOf<TTntBitBtn>(form, "b_del"),
            controlOf<TTntBitBtn>(form, "SpeedButton2"),
            controlOf<TTntBitBtn>(form, "TntBitBtn1"),
            controlOf<TSpeedButton>(form, "b_on"),
            controlOf<TTntSplitter>(form, "TntSplitter1"),
            controlOf<TTntListBox>(form, "vords"),
            controlOf<TTntRichEdit>(form, "perevod"),
            controlOf<TTntStatusBar>(form, "TntStatusBar1"),
            controlOf<TSpeedButton>(form, "b_dir")};
}

// The search of a window, which runs while the window handles its events.
inline SearchController& searchOf(const TForm1& form)
{
    auto* search = form.findChild<SearchController*>();
    if (!search)
        qFatal("%s has no search", qPrintable(form.objectName()));
    return *search;
}

// Waits until the search of the window has ended, handling events meanwhile as the program's own
// loop does (QTest::qWaitFor sleeps between its rounds); false when it runs on for a minute.
[[nodiscard]] inline bool waitForSearch(const TForm1& form)
{
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!searchOf(form).isRunning())
            loop.quit();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&loop] { loop.exit(1); });
    check.start();
    deadline.start(60000);
    const bool ended = loop.exec() == 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ended;
}

// The base of the tests of the main window: a temporary folder with a dictionary, and the window
// over it, shown and exposed. cleanup() closes the window and removes the folder.
class MainWindowTest : public QObject
{
protected:
    // Writes the entries as the dictionary of a new folder, or of the same one when it is kept,
    // and opens the main window over it; an earlier window closes first.
    void openWindow(const QStringList& entries, bool keepFolder = false)
    {
        m_form.reset();
        if (!keepFolder || !m_dir)
            m_dir = std::make_unique<QTemporaryDir>();
        testfiles::writeDictionary(m_dir->path(), entries);
        m_form = std::make_unique<TForm1>(m_dir->path());
        m_form->show();
        STOP_UNLESS(QTest::qWaitForWindowExposed(m_form.get()));
    }

    // The controls of the window that is open.
    MainWindowControls ui() const { return controlsOf(*m_form); }

    void closeWindow()
    {
        m_form.reset();
        m_dir.reset();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};
