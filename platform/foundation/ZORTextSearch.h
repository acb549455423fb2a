// Search, clamp and replace shared by ZORString (bytes) and ZORUnicodeString
// (UTF-16 code units), so that both follow one set of rules. Internal to the
// foundation.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace zor {

// Start and length of SubString(start, length), clamped to a string of size n.
inline std::pair<std::size_t, std::size_t> ClampRange(int start, int length, std::size_t n) {
  if (start < 0) start = 0;
  const auto begin = static_cast<std::size_t>(start);
  if (begin >= n || length <= 0) return {n < begin ? n : begin, 0};
  const std::size_t available = n - begin;
  const auto wanted = static_cast<std::size_t>(length);
  return {begin, wanted < available ? wanted : available};
}

template <class Str>
int FindForward(const Str& haystack, const Str& needle, int from) noexcept {
  if (from < 0) from = 0;
  if (static_cast<std::size_t>(from) > haystack.size()) return -1;
  const auto pos = haystack.find(needle, static_cast<std::size_t>(from));
  return pos == Str::npos ? -1 : static_cast<int>(pos);
}

template <class Str>
int FindBackward(const Str& haystack, const Str& needle, int from) noexcept {
  const std::size_t start = from < 0 ? Str::npos : static_cast<std::size_t>(from);
  const auto pos = haystack.rfind(needle, start);
  return pos == Str::npos ? -1 : static_cast<int>(pos);
}

template <class Str>
int ReplaceAll(Str& text, const Str& oldText, const Str& newText) {
  if (oldText.empty()) return 0;
  auto pos = text.find(oldText);
  if (pos == Str::npos) return 0;
  Str out;
  out.reserve(text.size());
  std::size_t last = 0;
  int count = 0;
  while (pos != Str::npos) {
    out.append(text, last, pos - last);
    out += newText;
    last = pos + oldText.size();
    ++count;
    pos = text.find(oldText, last);
  }
  out.append(text, last, Str::npos);
  text.swap(out);
  return count;
}

}  // namespace zor
