// The one reading of the installation's path-list variables, shared by the
// library's catalogue search path and the foundation's message search (and
// offered to tools), so that all of them see the same roots.
//
// "ZORInstallPath" is a ";"-separated list of roots: a text that begins or
// ends with ";" is rejected whole (no root), the empty text gives no root, and
// two adjacent separators give an empty root; nothing is trimmed. "ADL_ODT_IN"
// is one more root, taken whole; a value that holds ";" is ignored, because
// the catalogue loaders join every root into one ";"-separated path list, in
// which such a root could not be told apart from two folders.
//
// An empty root (an empty "ADL_ODT_IN", an empty item of "ZORInstallPath")
// names no folder of the installation: with the sub-folders appended it would
// name a folder at the root of the drive or of the file system, which any user
// may be able to create. The search path and the message search leave such
// roots out (ZORIsSearchRoot); the items here still show them, so that tools
// can tell what was given.
//
// Pure functions on the text given, header-only: any thread; they throw
// std::bad_alloc only when memory runs out while items are appended, and then
// the output is left as it was.
#pragma once

#include <string_view>
#include <vector>

// The items of a "ZORInstallPath" text in order, as views into text (valid as
// long as text is). CharT is char (8-bit text) or char16_t (UTF-16 units).
template <class CharT>
std::vector<std::basic_string_view<CharT>> ZORSplitInstallPath(std::basic_string_view<CharT> text) {
  const CharT separator = static_cast<CharT>(';');
  std::vector<std::basic_string_view<CharT>> items;
  if (text.empty() || text.front() == separator || text.back() == separator) return items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    if (end == std::basic_string_view<CharT>::npos) {
      items.push_back(text.substr(start));
      return items;
    }
    items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// True when an "ADL_ODT_IN" value set to text is left out of the roots
// because it holds ";". (An empty value is left out too, as every empty root
// is: see ZORIsSearchRoot.)
template <class CharT>
bool ZORIsIgnoredOverrideRoot(std::basic_string_view<CharT> text) noexcept {
  return text.find(static_cast<CharT>(';')) != std::basic_string_view<CharT>::npos;
}

// The same for 8-bit text, for tools that hold a std::string or a C text.
inline bool ZORIsIgnoredOverrideRoot(const char* text) noexcept {
  return text != nullptr && ZORIsIgnoredOverrideRoot(std::string_view(text));
}

// True when a "ZORInstallPath" value set to text gives no root although it is
// not empty: it begins or ends with ";".
inline bool ZORIsIgnoredInstallPath(std::string_view text) noexcept {
  return !text.empty() && (text.front() == ';' || text.back() == ';');
}

// True when a root text (an "ADL_ODT_IN" value that is not ignored, or an item
// of "ZORInstallPath") names a folder to search: it is not empty.
template <class CharT>
constexpr bool ZORIsSearchRoot(std::basic_string_view<CharT> root) noexcept {
  return !root.empty();
}
