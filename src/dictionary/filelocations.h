#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace dictionary {

// Where the viewer keeps its two files, told by where its executable lies; no setting chooses it.
//
// Portable: the dictionary lies beside the executable, and either the user terms file lies there
// too or that folder can be written. Both files are there, as a folder that the user owns and
// carries about wants it. A copy on a medium that cannot be written (a CD, a USB stick mounted
// read-only) that holds both files is portable all the same: the user's terms beside it are
// read, and adding one fails with the write's own message, rather than the terms being left
// out for an empty file elsewhere.
//
// Installed: any other case, such as an executable in /usr/bin. The dictionary is the first
// Bilimor.dic found of:
//   - the one beside the executable (a folder that cannot be written and holds no user terms);
//   - <user data folder>/bilimor/Bilimor.dic, a dictionary of the user's own;
//   - <executable's folder>/../share/bilimor/Bilimor.dic, the one installed with this executable,
//     whatever the prefix;
//   - <each system data folder>/bilimor/Bilimor.dic (XDG_DATA_DIRS: /usr/local/share, /usr/share).
// The user terms file is in <user data folder>/bilimor/ (~/.local/share/bilimor/ unless
// XDG_DATA_HOME says otherwise); the folder is made when the first term is added, not at start.
//
// When no dictionary is found anywhere, the message that it is missing names a place where it
// belongs. An executable in a folder that the user may write is a portable copy that lacks its
// dictionary: both files are beside it, and the message also names the one that would have been
// installed with it (alsoSearched). An executable in a folder that cannot be written is
// installed: the dictionary is the one that should have been installed with it.
namespace filelocations {

enum class Layout
{
    Portable,
    Installed,
};

// The name of the program's folder among the data folders. It is chosen here rather than taken
// from the application's name, which is the one the desktop shows ("Кевортан") and is set only
// once the program starts.
inline constexpr QStringView kDataFolderName = u"bilimor";

struct FileLocations
{
    Layout layout = Layout::Portable;
    QString dictionaryPath;
    QString userTermsPath;
    // Where else the dictionary was looked for, when it was found nowhere and dictionaryPath is
    // beside the executable: the installed location, which the message that the dictionary is
    // missing names as well. Empty otherwise.
    QString alsoSearched = {};
};

// Both files in folder, as in a portable folder.
FileLocations inFolder(const QString& folder);

// Whether a folder can be written to (by default, whether the file system lets this user write it).
using WritableFolder = std::function<bool(const QString& folder)>;

// Where the files are for an executable in executableFolder. The user data folder and the system
// data folders are those of QStandardPaths::GenericDataLocation.
FileLocations locate(const QString& executableFolder, const WritableFolder& isWritable = {});

// "portable" or "installed".
QString layoutName(Layout layout);

} // namespace filelocations

} // namespace dictionary
