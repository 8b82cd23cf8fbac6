#pragma once

#include <QIODevice>
#include <QString>

class QFileDevice;

// Why an operation on a file failed, told in Russian for the failures that users meet: no room
// left on the disk, access denied, a folder in the file's place or a file in a folder's place, no
// such file or folder, a file system that can only be read, a file too large, a device that fails
// to read or write, symbolic links that lead round in a loop.
namespace fileerrors {

// The Russian text of a system error code (errno), or an empty text for a code without one.
QString reasonText(int code);

// Why the last operation on file failed. code is errno as the failed call left it: set errno to
// 0 before the call, so that an older code is not taken for this failure. Where the call left
// none, Qt's own report of the failure and the file's path tell what they can; a failure without
// a text of its own is told in Qt's words.
QString reason(const QFileDevice& file, int code);

// Opens file; when it cannot be opened, raises a FileError that tells message (its %1 the file's
// path) and, on a line of its own, the reason.
void openOrRaise(QFileDevice& file, QIODevice::OpenMode mode, const QString& message);

// The system error code of the last failure on file, found as reason() finds it: code when it
// has a text, else the code that Qt's report or the file's state tells, else code.
int failureCode(const QFileDevice& file, int code);

} // namespace fileerrors
