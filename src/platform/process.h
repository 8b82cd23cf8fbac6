#pragma once

#include <QByteArray>
#include <QString>

// What the program sets up for itself at start, and the names of its files as the system gives
// them.
namespace process {

// Makes a write past the process's file size limit (RLIMIT_FSIZE) fail with EFBIG, which the
// writer reports as any failed write, instead of ending the program by SIGXFSZ in the middle of
// it. Called first thing in main().
void ignoreFileSizeSignal();

// A path that opens the file or folder that the system names by the bytes native. Qt holds a
// name as Unicode text, and bytes that are not UTF-8 decode to replacement characters, which name
// another file or none. Such a file is opened once and kept open while the process runs, and is
// reached by the system's link to it, /proc/self/fd/N, whose name is plain text; files in such a
// folder are reached through it as through the folder. When that cannot be done, the decoded name.
QString pathOf(const QByteArray& native);

// The folder of the program's executable, where its dictionary is, as pathOf() gives it.
QString programFolder();

// A text for the user with every path made by pathOf() through /proc/self/fd given back the name
// it stands for, so that a message names the folder that the user knows.
QString shownText(QString text);

} // namespace process
