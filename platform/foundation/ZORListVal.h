// ZORListVal<T>: the 1-based list of values behind ZORListValZORString and
// ZORListValZORUnicodeString.
//
// Positions run from 1 to Size(). operator[] outside that range throws
// std::out_of_range (the library's exported functions turn any exception into a
// result code, so a host never sees one). A list is a plain value: copies are
// independent.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class ZORListVal {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;

  ZORListVal() = default;

  int Size() const noexcept { return static_cast<int>(items_.size()); }
  bool IsEmpty() const noexcept { return items_.empty(); }

  T& operator[](int position) { return items_.at(Index(position)); }
  const T& operator[](int position) const { return items_.at(Index(position)); }

  void Append(const T& item) { items_.push_back(item); }
  void Append(T&& item) { items_.push_back(std::move(item)); }
  // Appends every item of other, in order (other may be this list).
  void Append(const ZORListVal& other) {
    if (&other == this) {
      const std::vector<T> copy(items_);
      items_.insert(items_.end(), copy.begin(), copy.end());
    } else {
      items_.insert(items_.end(), other.items_.begin(), other.items_.end());
    }
  }

  // Inserts item so that it becomes the item at position (1 .. Size() + 1).
  void InsertAt(int position, const T& item) {
    if (position < 1 || position > Size() + 1) throw std::out_of_range("ZORListVal::InsertAt");
    items_.insert(items_.begin() + (position - 1), item);
  }

  // Position of the first item equal to item at or after from, 0 when none.
  int Locate(const T& item, int from = 1) const {
    for (int i = from < 1 ? 1 : from; i <= Size(); ++i) {
      if (items_[static_cast<std::size_t>(i - 1)] == item) return i;
    }
    return 0;
  }

  void RemovePosition(int position) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Index(position))); }
  void RemoveAll() noexcept { items_.clear(); }
  void Reserve(int count) {
    if (count > 0) items_.reserve(static_cast<std::size_t>(count));
  }

  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

  friend bool operator==(const ZORListVal& a, const ZORListVal& b) { return a.items_ == b.items_; }
  friend bool operator!=(const ZORListVal& a, const ZORListVal& b) { return a.items_ != b.items_; }

 private:
  std::size_t Index(int position) const {
    if (position < 1 || position > Size()) throw std::out_of_range("ZORListVal position");
    return static_cast<std::size_t>(position - 1);
  }

  std::vector<T> items_;
};
