// File access for the catalogue readers: folder texts, whole-file reads.
// Internal to the foundation.
//
// Folder and file texts are 8-bit UTF-8. On systems whose separator is "/",
// every "\" in a folder text is read as "/"; on Windows both separators are
// native already. Every function is pure or touches only the file it names,
// and may run on any thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// The folders of a ";"-separated path list, in order; empty items are skipped.
std::vector<std::string> SplitFolderList(std::string_view pathList);

// The folder text in the system's own form.
std::string NativeFolder(std::string_view folder);

// The file fileName inside nativeFolder (one separator between them).
std::string FileInFolder(const std::string& nativeFolder, const std::string& fileName);

// True when fileName can only name a file inside the folder it is joined to:
// not empty, and free of separators, drive colons and NUL bytes.
bool IsPlainFileName(std::string_view fileName);

enum class FileReadStatus { Read, NotFound, Unreadable };

struct FileBytes {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::string problem;  // why the file could not be read, when Unreadable
};

// Reads the whole regular file at path in one go. A path where nothing exists
// is NotFound; a folder, another kind of file, or a file that cannot be opened
// or read is Unreadable, with the reason in problem.
FileReadStatus ReadWholeFile(const std::string& path, FileBytes& out);

// True when both texts name the same file (same text, or the system says so).
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace zor
