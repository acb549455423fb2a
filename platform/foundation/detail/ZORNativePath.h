// Folder and file texts turned into paths that the system opens, for the
// catalogue readers and the message search. Internal to the foundation.
//
// Texts are 8-bit: UTF-8 on Windows, the bytes of the names on POSIX systems.
// A folder text may use "\" or "/" between folder names:
// - on POSIX systems every "\" is read as "/";
// - on Windows both are separators already, and a run of separators after the
//   first two characters is read as one, as the system does. An
//   extended-length path (one that begins with \\?\, \\?\UNC\ included) the
//   system takes literally: there "/" is read as "\", a run of separators as
//   one, and a separator at the end is dropped, so that such a root reads as
//   the folder it names. A path too long for the system's ordinary limit
//   (MAX_PATH) is turned into the extended-length form of its full path, which
//   the system reads up to 32,767 UTF-16 units; a longer one is too long for
//   the system (IsTooLongForSystem).
//
// Pure functions of their arguments (and, for long Windows paths, of the
// current folder); any thread. They throw std::bad_alloc when memory runs out.
// Exported from the foundation for its tests only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ZORFoundationExport.h"

namespace zor {

// The folder text in the system's own form.
ZOR_FOUNDATION_API std::string NativeFolder(std::string_view folder);

// The file fileName inside nativeFolder (one separator between them), in a
// form the system can open however long it is.
ZOR_FOUNDATION_API std::string FileInFolder(const std::string& nativeFolder, const std::string& fileName);

// The rule for Windows folder texts, on every system (Windows applies it): a
// text that begins with \\?\ comes back with "/" read as "\", every run of
// separators after the prefix made one, and no separator at the end (a drive
// root keeps its "\", as in \\?\C:\). Any other text comes back with each run
// of separators after its first two characters cut to its first separator
// (\\server\share stays a UNC path, C:\r1\\//x becomes C:\r1\x).
ZOR_FOUNDATION_API std::string NormalisedWindowsPath(std::string_view path);

// True when path (as FileInFolder gives it) is longer than the system opens
// in any form: on Windows more than kMaxExtendedPath UTF-16 units; never on
// POSIX systems, whose open says so itself (ENAMETOOLONG). The readers report
// such a file as having a path too long for the system: some systems (Wine)
// would only say that it is not there.
ZOR_FOUNDATION_API bool IsTooLongForSystem(std::string_view path);

// The longest path, in UTF-16 units, that the system opens in the ordinary
// form; longer ones need the extended-length form. (Windows' MAX_PATH, the
// terminating NUL left out.)
constexpr std::size_t kMaxOrdinaryPath = 259;

// The longest extended-length path, in UTF-16 units, that Windows opens.
constexpr std::size_t kMaxExtendedPath = 32767;

}  // namespace zor
