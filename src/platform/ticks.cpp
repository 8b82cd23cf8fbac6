/*
 * Returns milliseconds from a source set for tests or, when none is set, from the steady clock.
 */
#include "platform/ticks.h"

#include <chrono>

namespace application {
namespace {

std::function<quint32()> g_tickSource;

} // namespace

quint32 GetTickCount()
{
    if (g_tickSource)
        return g_tickSource();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncating to 32 bits makes the count wrap, as the header requires.
    return static_cast<quint32>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void setTickSource(std::function<quint32()> source)
{
    g_tickSource = std::move(source);
}

} // namespace application
