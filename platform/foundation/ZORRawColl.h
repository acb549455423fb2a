// ZORRawColl<T>: the 1-based raw collection behind ZORRawCollPV and ZORRawCollint.
//
// It stores plain values (pointers or integers, trivially copyable) and never
// frees what a pointer points to. operator[] gives a reference to the slot and
// throws std::out_of_range outside 1 .. Size().
//
// Storage: the first value lies in the collection itself, where the array's
// pointer goes once there is one; a second value moves them all to an array
// on the heap, which then grows by doubling. A capacity above one tells that
// the array is there. Most entry
// lists of a user type catalogue whose entries each have their own index key
// hold one record: this spares them an allocation each (32 MB and a million
// allocations for a million such keys), and sharing the place of the first
// value with the array's pointer 8 bytes more each in a 64-bit build.
//
// Failure: running out of memory is signalled one way, by std::bad_alloc:
// from Append (the collection is then as it was), from the constructor's
// capacity hint and from a copy. Nothing else allocates. Not synchronised:
// one thread changes a collection; const operations may run concurrently.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

template <class T>
class ZORRawColl {
  static_assert(std::is_trivially_copyable<T>::value, "a raw collection holds plain values");

 public:
  // The size argument is a capacity hint; the collection starts empty.
  explicit ZORRawColl(int size = 0) {
    if (size > 1) Reallocate(static_cast<std::size_t>(size));
  }
  ZORRawColl(const ZORRawColl& other) {
    if (other.size_ > 1) Reallocate(other.size_);
    Copy(other);
  }
  ZORRawColl& operator=(const ZORRawColl& other) {
    if (this != &other) {
      ZORRawColl copy(other);
      Swap(copy);
    }
    return *this;
  }
  ~ZORRawColl() {
    if (OnHeap()) delete[] store_.heap;
  }

  int Size() const noexcept { return static_cast<int>(size_); }
  // Appends value and returns its position.
  int Append(T value) {
    if (size_ == capacity_) {
      if (size_ >= static_cast<std::uint32_t>(INT_MAX)) throw std::bad_alloc();
      Reallocate(size_ < 2 ? 4 : std::size_t{size_} * 2);
    }
    Data()[size_++] = value;
    return Size();
  }
  T& operator[](int position) { return Data()[Index(position)]; }
  const T& operator[](int position) const { return Data()[Index(position)]; }
  void RemoveAll() noexcept { size_ = 0; }
  // True once the values lie in an array on the heap, not in the collection
  // itself: for memory accounting.
  bool OnHeap() const noexcept { return capacity_ > 1; }
  // Keeps the first size items (0 <= size <= Size()): for a caller that
  // undoes its own appends. Never allocates.
  void RemoveAfter(int size) noexcept {
    if (size >= 0 && size < Size()) size_ = static_cast<std::uint32_t>(size);
  }

 private:
  std::size_t Index(int position) const {
    if (position < 1 || position > Size()) throw std::out_of_range("ZORRawColl position");
    return static_cast<std::size_t>(position - 1);
  }
  T* Data() noexcept { return OnHeap() ? store_.heap : &store_.first; }
  const T* Data() const noexcept { return OnHeap() ? store_.heap : &store_.first; }

  // Moves the values to a heap array of capacity values; throws
  // std::bad_alloc with the collection as it was.
  void Reallocate(std::size_t capacity) {
    T* const grown = new T[capacity];
    if (size_ > 0) std::memcpy(grown, Data(), std::size_t{size_} * sizeof(T));
    if (OnHeap()) delete[] store_.heap;
    store_.heap = grown;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }
  void Copy(const ZORRawColl& other) noexcept {
    if (other.size_ > 0) std::memcpy(Data(), other.Data(), std::size_t{other.size_} * sizeof(T));
    size_ = other.size_;
  }
  void Swap(ZORRawColl& other) noexcept {
    std::swap(store_, other.store_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  union Storage {
    T first;  // while capacity_ is 1
    T* heap;  // once it is more: an array of capacity_ values
  };
  Storage store_{T{}};
  std::uint32_t size_ = 0;  // at most INT_MAX
  std::uint32_t capacity_ = 1;  // 1, or the heap array's, at least 2
};
