#include "ZORHashDicoS.h"

#include <stdexcept>

ZORHashDicoS::ZORHashDicoS(int size) {
  if (size > 0) index_.reserve(static_cast<std::size_t>(size));
}

ZORHashDicoS::~ZORHashDicoS() = default;

int ZORHashDicoS::Insert(const ZORString& key, void* value) {
  const auto found = index_.find(std::string_view(key.Bytes()));
  if (found != index_.end()) {
    entries_[found->second].value = value;
    return 0;
  }
  entries_.push_back(Entry{key, value});
  try {
    index_.emplace(std::string_view(entries_.back().key.Bytes()), entries_.size() - 1);
  } catch (...) {
    entries_.pop_back();  // leave the dictionary as it was
    throw;
  }
  return 1;
}

void* ZORHashDicoS::Locate(const ZORString& key) const {
  const auto found = index_.find(std::string_view(key.Bytes()));
  return found == index_.end() ? nullptr : entries_[found->second].value;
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

void ZORHashDicoS::RemoveAll() noexcept {
  index_.clear();
  entries_.clear();
  cursor_ = 0;
}
