#include "platform/process.h"
#include "ui/BilimorU.h"
#include "ui/startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    process::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    const QString folder = process::programFolder();
    const std::unique_ptr<TForm1> form = startBilimor([&folder] { return std::make_unique<TForm1>(folder); });
    if (!form)
        return 1;
    return app.exec();
}
