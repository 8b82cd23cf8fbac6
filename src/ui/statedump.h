#pragma once

#include "dictionary/filelocations.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class TForm1;

// Writes what the main window shows to a file, as JSON, each time it changes: for tests that
// drive the program from outside (under Xvfb with xdotool, say) and need to know what it did
// without reading pixels. Opt-in: the program makes one only when BILIMOR_STATE_DUMP names the
// file (see main.cpp). The file is replaced whole on each write, so a reader never sees half of it.
//
// The object has:
//   "layout", "dictionary", "userTerms": where the program keeps its files;
//   "visible": whether the main window is on the screen (the splash has gone);
//   "edit": the text of the lookup edit;
//   "selected", "term", "count": the selected item of the term list (-1 and "" for none), and
//   how many items it has;
//   "entry": the text of the translation view;
//   "modal": the modal window over it, if any: {"name", "title", "text"} (text for message boxes);
//   "focus": the widget with the keyboard focus, if any: {"name", "text"} (text for edits);
//   "controls": {name: [x, y, width, height]} of the edit and the buttons, in screen pixels;
//   "serial": counts the writes.
class StateDump : public QObject
{
    Q_OBJECT

public:
    StateDump(TForm1& form, dictionary::filelocations::FileLocations files, QString path);

    // The state of the window now.
    QJsonObject state() const;
    // Writes the state when it differs from the last written.
    void update();

    // The environment variable that names the file.
    static constexpr const char* kVariable = "BILIMOR_STATE_DUMP";

private:
    QPointer<TForm1> m_form;
    dictionary::filelocations::FileLocations m_files;
    QString m_path;
    QByteArray m_written;
    int m_serial = 0;
    QTimer m_poll;
};
