// ZORRawColl<T>: the 1-based raw collection behind ZORRawCollPV and ZORRawCollint.
//
// It stores plain values (pointers or integers) and never frees what a pointer
// points to. operator[] gives a reference to the slot and throws
// std::out_of_range outside 1 .. Size().
//
// Failure: running out of memory is signalled one way, by std::bad_alloc:
// from Append (the collection is then as it was), from the constructor's
// capacity hint and from a copy. Nothing else allocates. Not synchronised:
// one thread changes a collection; const operations may run concurrently.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

template <class T>
class ZORRawColl {
 public:
  // The size argument is a capacity hint; the collection starts empty.
  explicit ZORRawColl(int size = 0) {
    if (size > 0) items_.reserve(static_cast<std::size_t>(size));
  }

  int Size() const noexcept { return static_cast<int>(items_.size()); }
  // Appends value and returns its position.
  int Append(T value) {
    items_.push_back(value);
    return Size();
  }
  T& operator[](int position) { return items_.at(Index(position)); }
  const T& operator[](int position) const { return items_.at(Index(position)); }
  void RemoveAll() noexcept { items_.clear(); }
  // Keeps the first size items (0 <= size <= Size()): for a caller that
  // undoes its own appends. Never allocates.
  void RemoveAfter(int size) noexcept {
    if (size >= 0 && size < Size()) items_.resize(static_cast<std::size_t>(size));
  }

 private:
  std::size_t Index(int position) const {
    if (position < 1 || position > Size()) throw std::out_of_range("ZORRawColl position");
    return static_cast<std::size_t>(position - 1);
  }

  std::vector<T> items_;
};
