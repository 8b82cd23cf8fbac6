#pragma once

#include <QStringList>
#include <QTextStream>

// The bilimor-dic command: tools for the people who make and check dictionaries.
//
// Exit status: 0 on success, 2 when a dictionary cannot be loaded or a file cannot be read or
// written, 64 for a usage error; commands that look something up use 1 for "nothing found".
namespace bilimordic {

constexpr int kExitOk = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitFailure = 2;
constexpr int kExitUsage = 64;

// args holds the arguments after the program name. Output goes to out and messages to err.
// programFolder is the folder of the bilimor-dic executable (by default process::programFolder()):
// the commands that load a folder read, without DIR, the files that the viewer would read there.
int run(const QStringList& args, QTextStream& out, QTextStream& err, const QString& programFolder = {});

} // namespace bilimordic
