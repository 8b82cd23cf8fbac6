#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;
class TForm1;
class TForm3;

// The splash stays until more than this many milliseconds have passed since it was drawn.
constexpr quint32 kSplashMilliseconds = 2000;

// Keeps the splash on the screen until the tick count is more than kSplashMilliseconds past start
// (as an unsigned 32-bit difference, so that a wrap of the count cannot hold it up), then frees it
// and shows the window. It reads the tick count from the event loop, once the events pending when
// it was made have been handled and then at least every tenth of a second, and goes with the
// window it belongs to.
class SplashWait : public QObject
{
public:
    SplashWait(std::unique_ptr<TForm3> splash, quint32 start, QWidget& window);
    ~SplashWait() override;

private:
    void check();

    std::unique_ptr<TForm3> m_splash;
    quint32 m_start;
    QWidget& m_window;
    QTimer m_timer;
};

// The start-up: the splash, the main window created over it (its creation loads the
// dictionary), and the wait, after which the main window is shown. Returns nullptr when the main
// window could not be created; the error has then been reported.
std::unique_ptr<TForm1> startBilimor(const std::function<std::unique_ptr<TForm1>()>& createMainWindow);
