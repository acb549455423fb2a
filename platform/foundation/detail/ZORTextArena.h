// ZORTextArena: keeps copies of many short texts in a few large blocks, so
// that a catalogue of 100,000 entries costs a handful of allocations instead of
// two per entry. Internal to the foundation.
//
// A stored text keeps its address until the arena goes; nothing is freed one by
// one. Not synchronised: one thread stores; the views may be read anywhere.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace zor {

class TextArena {
 public:
  // A copy of text that lives as long as the arena.
  std::string_view Store(std::string_view text);
  // Frees every block: every text stored before is gone.
  void Release() noexcept {
    std::vector<std::unique_ptr<char[]>>().swap(blocks_);
    next_ = nullptr;
    left_ = 0;
  }

 private:
  static constexpr std::size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace zor
