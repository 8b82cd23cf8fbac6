#include "dictionary/filelocations.h"

#include "dictionary/dictionarystore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace dictionary {

namespace filelocations {

namespace {

bool writableByThisUser(const QString& folder)
{
    return QFileInfo(folder).isWritable();
}

} // namespace

FileLocations inFolder(const QString& folder)
{
    const QDir dir(folder);
    return {Layout::Portable, dir.filePath(DictionaryStore::kDictionaryFileName.toString()),
            dir.filePath(DictionaryStore::kUserTermsFileName.toString())};
}

FileLocations locate(const QString& executableFolder, const WritableFolder& isWritable)
{
    const QString folder = QDir(executableFolder).absolutePath();
    const auto writable = [&] { return isWritable ? isWritable(folder) : writableByThisUser(folder); };
    const QString dictionaryName = DictionaryStore::kDictionaryFileName.toString();
    const QString beside = QDir(folder).filePath(dictionaryName);
    const bool dictionaryBeside = QFileInfo::exists(beside);
    // The user's terms beside the dictionary make the folder portable even where it cannot be
    // written: they are the user's, and are read where they are.
    if (dictionaryBeside &&
        (QFileInfo::exists(QDir(folder).filePath(DictionaryStore::kUserTermsFileName.toString())) || writable()))
        return inFolder(folder);

    const QString dataFolder = kDataFolderName.toString();
    const QString userFolder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(dataFolder);
    const QString installedWithExecutable =
        QDir::cleanPath(folder + u"/../share/" + dataFolder + u'/' + dictionaryName);

    QStringList candidates{beside, QDir(userFolder).filePath(dictionaryName), installedWithExecutable};
    // The first of these is the user's own data folder, already listed.
    for (const QString& system : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        candidates.append(QDir::cleanPath(system + u'/' + dataFolder + u'/' + dictionaryName));

    for (const QString& candidate : std::as_const(candidates)) {
        if (QFileInfo::exists(candidate))
            return {Layout::Installed, candidate,
                    QDir(userFolder).filePath(DictionaryStore::kUserTermsFileName.toString())};
    }
    // None anywhere. A folder that the user may write is a portable copy without its dictionary,
    // which belongs beside the executable; otherwise the program is installed, and its dictionary
    // belongs where it is installed with the executable.
    if (writable()) {
        FileLocations files = inFolder(folder);
        files.alsoSearched = installedWithExecutable;
        return files;
    }
    return {Layout::Installed, installedWithExecutable,
            QDir(userFolder).filePath(DictionaryStore::kUserTermsFileName.toString())};
}

QString layoutName(Layout layout)
{
    return layout == Layout::Portable ? QStringLiteral("portable") : QStringLiteral("installed");
}

} // namespace filelocations

} // namespace dictionary
