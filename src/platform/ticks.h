#pragma once

#include <QtGlobal>

#include <functional>

namespace application {

// The millisecond tick count: an unsigned 32-bit count that wraps around.
quint32 GetTickCount();
// Seam for tests: the source of the tick count; an empty function restores the system's.
void setTickSource(std::function<quint32()> source);

} // namespace application
