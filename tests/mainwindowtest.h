#pragma once

#include "testfiles.h"
#include "ui/BilimorU.h"

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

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
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    }

    void closeWindow()
    {
        m_form.reset();
        m_dir.reset();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
};
