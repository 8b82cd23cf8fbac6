/*
 * Reports the platform family: the Unicode one, unless a test has set another.
 */
#include "platform/platforminfo.h"

namespace platforminfo {
namespace {
std::optional<int> g_override;
}

int Win32Platform()
{
    return g_override.value_or(kUnicodePlatform);
}

void overrideWin32Platform(std::optional<int> platform)
{
    g_override = platform;
}

} // namespace platforminfo
