#include "ui/startup.h"

#include "platform/ticks.h"
#include "platform/widgets/application.h"
#include "ui/BilimorU.h"
#include "ui/about.h"

#include <QApplication>
#include <QIcon>

namespace {

// The longest the wait goes without reading the tick count again.
constexpr quint32 kCheckMilliseconds = 100;

} // namespace

SplashWait::SplashWait(std::unique_ptr<TForm3> splash, quint32 start, QWidget& window)
    : QObject(&window), m_splash(std::move(splash)), m_start(start), m_window(window)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SplashWait::check);
    m_timer.start(0);
}

SplashWait::~SplashWait() = default;

void SplashWait::check()
{
    const quint32 elapsed = application::GetTickCount() - m_start;
    if (elapsed <= kSplashMilliseconds) {
        m_timer.start(static_cast<int>(std::min(kCheckMilliseconds, kSplashMilliseconds + 1 - elapsed)));
        return;
    }
    m_splash.reset();
    m_window.show();
    deleteLater();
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

    // The window owns the wait, which shows it when the time has come.
    new SplashWait(std::move(splash), start, *form);
    return form;
}
