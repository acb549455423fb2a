// ZORHashDicoS: text key to untyped pointer.
//
// Keys are compared byte for byte. Iteration (Next, KeyAt, ValueAt) follows the
// order in which keys were first inserted, so every answer built on it is
// deterministic. Inserting a key that is present replaces its pointer and keeps
// its place. The dictionary never frees the pointers it holds.
//
// Not synchronised: one thread changes it at a time; const operations other
// than Next may run concurrently.
#pragma once

#include <cstddef>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "ZORFoundationExport.h"
#include "ZORString.h"

class ZOR_FOUNDATION_API ZORHashDicoS {
 public:
  // The size argument is a capacity hint; the dictionary starts empty.
  explicit ZORHashDicoS(int size = 0);
  ZORHashDicoS(const ZORHashDicoS&) = delete;
  ZORHashDicoS& operator=(const ZORHashDicoS&) = delete;
  ~ZORHashDicoS();

  // Stores value under key. Returns 1 when the key is new, 0 when it was present
  // (its pointer is then replaced).
  int Insert(const ZORString& key, void* value);
  // The pointer stored under key, or null when the key is absent.
  void* Locate(const ZORString& key) const;
  int Size() const noexcept { return static_cast<int>(entries_.size()); }

  // Called Size() times in a row, yields each stored pointer once, in insertion
  // order; it then starts again from the first. Null when the dictionary is empty.
  void* Next() noexcept;
  // Positional access in insertion order, 1 .. Size(); throws std::out_of_range outside.
  const ZORString& KeyAt(int position) const;
  void* ValueAt(int position) const;

  // Forgets every entry (never frees the pointers).
  void RemoveAll() noexcept;

 private:
  struct Entry {
    ZORString key;
    void* value;
  };
  const Entry& At(int position) const;

  std::deque<Entry> entries_;  // a deque keeps the keys in place, so the index can view them
  std::unordered_map<std::string_view, std::size_t> index_;
  std::size_t cursor_ = 0;
};
