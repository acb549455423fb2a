// Folder and file texts turned into paths that the system opens, for the
// catalogue readers and the message search. Internal to the foundation.
//
// Texts are 8-bit: UTF-8 on Windows, the bytes of the names on POSIX systems.
// A folder text may use "\" or "/" between folder names: on POSIX systems
// every "\" is read as "/"; on Windows both are separators already.
//
// Pure functions of their arguments; any thread. They throw std::bad_alloc
// when memory runs out.
#pragma once

#include <string>
#include <string_view>

#include "ZORFoundationExport.h"

namespace zor {

// The folder text in the system's own form.
std::string NativeFolder(std::string_view folder);

// The file fileName inside nativeFolder (one separator between them).
std::string FileInFolder(const std::string& nativeFolder, const std::string& fileName);

}  // namespace zor
