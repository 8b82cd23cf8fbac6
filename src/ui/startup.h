#pragma once

#include <QString>

#include <functional>
#include <memory>

class TForm1;

// The splash stays until more than this many milliseconds have passed since it was drawn.
constexpr quint32 kSplashMilliseconds = 2000;

// Dispatches the pending events until the tick count is more than kSplashMilliseconds past
// start (as an unsigned 32-bit difference, so that a wrap of the count cannot hold it up), at
// least once, and once more at the end. Between passes it waits for events rather than spinning.
void waitForSplash(quint32 start);

// The start-up: the splash, the main window created over it (its creation loads the
// dictionary), the wait, then the main window shown. Returns nullptr when the main window could
// not be created; the error has then been reported.
std::unique_ptr<TForm1> startBilimor(const std::function<std::unique_ptr<TForm1>()>& createMainWindow);
