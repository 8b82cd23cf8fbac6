#include "dictionary/filelocations.h"
#include "platform/process.h"
#include "ui/BilimorU.h"
#include "ui/startup.h"
#include "ui/statedump.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    process::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    // Qt's own texts (the commands of an edit box's context menu, say) in Russian, as the
    // program's own are, where Qt's translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);
    // Portable or installed, by where the executable lies (its folder's name taken byte for byte).
    const dictionary::filelocations::FileLocations files = dictionary::filelocations::locate(process::programFolder());
    const std::unique_ptr<TForm1> form = startBilimor([&files] { return std::make_unique<TForm1>(files); });
    if (!form)
        return 1;
    std::unique_ptr<StateDump> dump;
    if (const QString path = qEnvironmentVariable(StateDump::kVariable); !path.isEmpty())
        dump = std::make_unique<StateDump>(*form, files, path);
    return app.exec();
}
