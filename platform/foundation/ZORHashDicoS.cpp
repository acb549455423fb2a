#include "ZORHashDicoS.h"

#include <new>
#include <stdexcept>

ZORHashDicoS::ZORHashDicoS(int size) : index_(KeyOfEntry{&entries_}) {
  if (size > 0) index_.Reserve(static_cast<std::size_t>(size));
}

ZORHashDicoS::~ZORHashDicoS() = default;

int ZORHashDicoS::Insert(const ZORString& key, void* value) {
  const std::uint64_t found = index_.Find(key.Bytes());
  if (found != 0) {
    entries_[Position(found)].value = value;
    return 0;
  }
  if (entries_.size() >= UINT32_MAX - 1) throw std::bad_alloc();  // a position must fit a slot
  const std::uint32_t hash = ZORHashBytes(key.Bytes());
  entries_.push_back(Entry{key, value});
  try {
    index_.Add((std::uint64_t{hash} << 32) | static_cast<std::uint32_t>(entries_.size()));
  } catch (...) {
    entries_.pop_back();  // leave the dictionary as it was
    throw;
  }
  return 1;
}

void* ZORHashDicoS::Locate(const ZORString& key) const { return LocateBytes(key.Bytes()); }

void* ZORHashDicoS::LocateBytes(std::string_view key) const noexcept {
  const std::uint64_t found = index_.Find(key);
  return found == 0 ? nullptr : entries_[Position(found)].value;
}

void* ZORHashDicoS::Next() noexcept {
  if (entries_.empty()) return nullptr;
  if (cursor_ >= entries_.size()) cursor_ = 0;
  return entries_[cursor_++].value;
}

const ZORHashDicoS::Entry& ZORHashDicoS::At(int position) const {
  if (position < 1 || position > Size()) throw std::out_of_range("ZORHashDicoS position");
  return entries_[static_cast<std::size_t>(position - 1)];
}

const ZORString& ZORHashDicoS::KeyAt(int position) const { return At(position).key; }
void* ZORHashDicoS::ValueAt(int position) const { return At(position).value; }

void ZORHashDicoS::RemoveAfter(int size) noexcept {
  if (size < 0 || size >= Size()) return;
  const auto kept = static_cast<std::uint32_t>(size);
  index_.Retain([kept](std::uint64_t slot) { return static_cast<std::uint32_t>(slot) <= kept; });
  entries_.resize(static_cast<std::size_t>(size));
  if (cursor_ > entries_.size()) cursor_ = 0;
}

void ZORHashDicoS::RemoveAll() noexcept {
  index_.Clear();
  entries_.clear();
  cursor_ = 0;
}
