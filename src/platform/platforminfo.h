#pragma once

#include <optional>

namespace platforminfo {

// The operating system family, as the run time reports it: 2 for a system with Unicode
// support throughout, the only family this program runs on here.
constexpr int kUnicodePlatform = 2;
constexpr int kNonUnicodePlatform = 1;

int Win32Platform();

// Makes Win32Platform() report the given family; no value restores the real one. Tests use it
// to run the path for systems without Unicode support.
void overrideWin32Platform(std::optional<int> platform);

} // namespace platforminfo
