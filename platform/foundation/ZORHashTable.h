// ZORHashBytes and ZOROpenTable: the one hash function and the one hash table
// of the project's own indexes (the hash dictionary, the user type index, the
// compact key-to-text map).
//
// ZOROpenTable<Value, KeyOf> holds values (small, trivially copyable: an
// index, a pointer) and finds them by the text key that keyOf(value) gives;
// the table keeps no key of its own, so a slot costs sizeof(Value) and a
// lookup reads the key where its owner keeps it. Open addressing with linear
// probing over a slot array of any size (a hash is brought into range by a
// multiply and a shift, so a table built once can be sized exactly), at most
// three quarters full. Value{} marks a free slot and is never stored.
//
// Failure: only growth allocates, and it throws std::bad_alloc with the table
// as it was; Add does not allocate while Size() < Room(). Threads: not
// synchronised; const operations may run concurrently on a table that no
// thread changes.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// FNV-1a over the bytes, with a final mix so that the high bits, which pick
// the slot, depend on every byte.
inline std::uint32_t ZORHashBytes(std::string_view bytes) noexcept {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  h ^= h >> 29;
  h *= 0xbf58476d1ce4e5b9ULL;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

template <class Value, class KeyOf>
class ZOROpenTable {
 public:
  explicit ZOROpenTable(KeyOf keyOf = KeyOf()) : keyOf_(std::move(keyOf)) {}

  std::size_t Size() const noexcept { return size_; }
  // How many values fit before the next Add grows the slots.
  std::size_t Room() const noexcept { return slots_.size() * 3 / 4; }

  // The value whose key is key, or Value{}.
  Value Find(std::string_view key) const noexcept {
    if (slots_.empty()) return Value{};
    for (std::size_t i = Home(ZORHashBytes(key));; i = Next(i)) {
      const Value value = slots_[i];
      if (value == Value{} || keyOf_(value) == key) return value;
    }
  }

  // Adds value, whose key the table must not hold yet.
  void Add(Value value) {
    assert(value != Value{});
    assert(Find(keyOf_(value)) == Value{});
    if (size_ + 1 > Room()) Resize(slots_.empty() ? 16 : slots_.size() * 2);
    Place(slots_, value);
    ++size_;
  }

  // Adds value unless the table holds a value of its key already: true when
  // added. One hash and one probe for both.
  bool AddIfAbsent(Value value) {
    assert(value != Value{});
    if (size_ + 1 > Room()) Resize(slots_.empty() ? 16 : slots_.size() * 2);
    const std::string_view key = keyOf_(value);
    for (std::size_t i = Home(ZORHashBytes(key));; i = Next(i)) {
      if (slots_[i] == Value{}) {
        slots_[i] = value;
        ++size_;
        return true;
      }
      if (keyOf_(slots_[i]) == key) return false;
    }
  }

  // Slots for count values at most three quarters full: exactly that many
  // when exact (a table that is built once), else at least. Throws
  // std::bad_alloc, leaving the table as it was.
  void Reserve(std::size_t count, bool exact = false) {
    std::size_t slots = count + (count + 2) / 3 + 1;
    if (slots < 8) slots = 8;
    if (!exact && slots <= slots_.size()) return;
    if (slots < size_ + size_ / 3 + 1) return;
    Resize(slots);
  }

  // Keeps the values for which keep(value) holds, in the same slots: no
  // allocation.
  template <class Keep>
  void Retain(Keep keep) noexcept {
    for (Value& value : slots_) {
      if (value != Value{} && !keep(value)) {
        value = Value{};
        --size_;
      }
    }
    Rehome();
  }

  // Forgets every value and gives the slots back.
  void Clear() noexcept {
    std::vector<Value>().swap(slots_);
    size_ = 0;
  }

  void Swap(ZOROpenTable& other) noexcept {
    slots_.swap(other.slots_);
    std::swap(size_, other.size_);
    std::swap(keyOf_, other.keyOf_);
  }

  KeyOf& Keys() noexcept { return keyOf_; }

  // Every value, in slot order (for tests and for rebuilding).
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const Value value : slots_) {
      if (value != Value{}) visit(value);
    }
  }

 private:
  std::size_t Home(std::uint32_t hash) const noexcept {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * slots_.size()) >> 32);
  }
  std::size_t Next(std::size_t i) const noexcept { return i + 1 == slots_.size() ? 0 : i + 1; }

  void Place(std::vector<Value>& slots, Value value) const noexcept {
    const std::size_t count = slots.size();
    std::size_t i = static_cast<std::size_t>((static_cast<std::uint64_t>(ZORHashBytes(keyOf_(value))) * count) >> 32);
    while (slots[i] != Value{}) i = i + 1 == count ? 0 : i + 1;
    slots[i] = value;
  }

  void Resize(std::size_t slotCount) {
    std::vector<Value> grown(slotCount, Value{});
    for (const Value value : slots_) {
      if (value != Value{}) Place(grown, value);
    }
    slots_.swap(grown);
  }

  // After values were taken out: moves every value that a free slot now
  // separates from its home to the first free slot from its home, until none
  // is left behind. Each move brings a value closer to its home, so it ends.
  void Rehome() noexcept {
    bool moved = true;
    while (moved) {
      moved = false;
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Value value = slots_[i];
        if (value == Value{}) continue;
        std::size_t j = Home(ZORHashBytes(keyOf_(value)));
        while (j != i && slots_[j] != Value{}) j = Next(j);
        if (j != i) {
          slots_[j] = value;
          slots_[i] = Value{};
          moved = true;
        }
      }
    }
  }

  std::vector<Value> slots_;
  std::size_t size_ = 0;
  KeyOf keyOf_;
};
