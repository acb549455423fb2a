#include "ZORTextArena.h"

#include <cstring>

namespace zor {

std::string_view TextArena::Store(std::string_view text) {
  if (text.empty()) return std::string_view();
  if (text.size() > left_) {
    // A text larger than a quarter block gets a block of its own, so that the
    // space left in the current block is not thrown away for it.
    const bool own = text.size() > kBlockSize / 4;
    std::unique_ptr<char[]> block(new char[own ? text.size() : kBlockSize]);
    char* start = block.get();
    blocks_.push_back(std::move(block));  // on failure block still owns, and frees, the memory
    if (own) {
      std::memcpy(start, text.data(), text.size());
      return std::string_view(start, text.size());
    }
    next_ = start;
    left_ = kBlockSize;
  }
  std::memcpy(next_, text.data(), text.size());
  const std::string_view stored(next_, text.size());
  next_ += text.size();
  left_ -= text.size();
  return stored;
}

}  // namespace zor
