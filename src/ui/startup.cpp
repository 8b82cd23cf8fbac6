#include "ui/startup.h"

#include "platform/ticks.h"
#include "platform/widgets/application.h"
#include "ui/BilimorU.h"
#include "ui/about.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {

constexpr int kPollMilliseconds = 10;

} // namespace

void waitForSplash(quint32 start)
{
    QTimer wake;
    wake.setSingleShot(true);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const quint32 elapsed = application::GetTickCount() - start;
        if (elapsed > kSplashMilliseconds)
            break;
        // Sleep until an event comes or a short while has passed.
        wake.start(static_cast<int>(std::min<quint32>(kPollMilliseconds, kSplashMilliseconds + 1 - elapsed)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::unique_ptr<TForm1> startBilimor(const std::function<std::unique_ptr<TForm1>()>& createMainWindow)
{
    QIcon icon;
    for (const char* name : {"bilimor-16.png", "bilimor.png", "bilimor-48.png"})
        icon.addFile(QStringLiteral(":/bilimor/") + QLatin1String(name));
    QApplication::setWindowIcon(icon);
    // The name that the desktop shows for the program (the application's display name follows
    // it), which is also the class that its windows report to the window system: the X11
    // platform reads it once, for WM_CLASS, when the first window is made, so it comes before the
    // splash. It is not set as a display name of its own, which X11 would append to every caption.
    QCoreApplication::setApplicationName(kApplicationName.toString());

    auto splash = std::make_unique<TForm3>();
    splash->showAsSplash();
    const quint32 start = application::GetTickCount();
    application::setTitle(kApplicationName.toString());

    std::unique_ptr<TForm1> form;
    try {
        form = createMainWindow();
    } catch (const std::exception& error) {
        splash.reset();
        application::reportError(error);
        return nullptr;
    }

    waitForSplash(start);
    splash.reset();
    form->show();
    return form;
}
