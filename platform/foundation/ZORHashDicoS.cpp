#include "ZORHashDicoS.h"

#include <cstring>
#include <new>
#include <string>
#include <stdexcept>

ZORHashDicoS::ZORHashDicoS(int size) : index_(KeyOfEntry{this}) {
  if (size > 0) index_.Reserve(static_cast<std::size_t>(size));
}

ZORHashDicoS::~ZORHashDicoS() = default;

void ZORHashDicoS::Reserve(std::size_t count) {
  if (count > index_.Room()) index_.Reserve(count, true);
}

int ZORHashDicoS::Insert(const ZORString& key, void* value) { return InsertBytes(key.Bytes(), value); }

int ZORHashDicoS::InsertBytes(std::string_view bytes, void* value) {
  return InsertBytes(bytes, ZORHashBytes(bytes), value);
}

int ZORHashDicoS::InsertBytes(std::string_view bytes, std::uint32_t hash, void* value) {
  // One probe finds the key or the free slot it takes: a Find, then an Add,
  // probed twice (InsertBytes was 7.4 % of the instructions of a load whose
  // every entry has its own index key, 6.2 % now).
  bool added = false;
  const std::uint64_t found = index_.FindOrAdd(
      bytes, hash,
      [&](std::uint32_t keyHash) {
        if (entries_.size() >= UINT32_MAX - 1) throw std::bad_alloc();  // a position must fit a slot
        Entry entry{0, 0, value};
        StoreKey(bytes, entry);
        try {
          entries_.push_back(entry);
        } catch (...) {
          CutKeysBackTo(entry);  // leave the dictionary as it was
          throw;
        }
        return (std::uint64_t{keyHash} << 32) | static_cast<std::uint32_t>(entries_.size());
      },
      added);
  if (added) return 1;
  entries_[Position(found)].value = value;
  return 0;
}

void ZORHashDicoS::StoreKey(std::string_view key, Entry& entry) {
  if (key.size() > UINT32_MAX) throw std::bad_alloc();
  // A key goes into a new block when the last one has no room for it, and
  // also when that one is full, so that an offset always stays below 64 KiB.
  if (keyBlocks_.empty() || keyBlocks_.back().size - keyBlocks_.back().used < key.size() ||
      keyBlocks_.back().size == keyBlocks_.back().used) {
    if (keyBlocks_.size() >= kMaxKeyBlocks) throw std::bad_alloc();
    // Room for the block's place made first (doubling), so that the block,
    // once had, is kept.
    if (keyBlocks_.size() == keyBlocks_.capacity()) keyBlocks_.reserve(keyBlocks_.size() * 2 + 8);
    KeyBlock block;
    block.size = key.size() > kKeyBlockBytes / 4 ? key.size() : kKeyBlockBytes;
    block.bytes.reset(new char[block.size]);
    keyBlocks_.push_back(std::move(block));
  }
  KeyBlock& block = keyBlocks_.back();
  if (!key.empty()) std::memcpy(block.bytes.get() + block.used, key.data(), key.size());
  static_assert(kKeyBlockBytes <= 0x10000, "an offset in a shared block fits 16 bits");
  entry.place = static_cast<std::uint32_t>(((keyBlocks_.size() - 1) << 16) | block.used);
  entry.size = static_cast<std::uint32_t>(key.size());
  block.used += key.size();
}

void ZORHashDicoS::CutKeysBackTo(const Entry& entry) noexcept {
  if (BlockOf(entry) >= keyBlocks_.size()) return;
  // A block cut back to nothing goes: one of a long key's own is larger than
  // an offset can reach into.
  keyBlocks_.resize(BlockOf(entry) + (OffsetOf(entry) > 0 ? 1 : 0));
  if (OffsetOf(entry) > 0) keyBlocks_.back().used = OffsetOf(entry);
}

void* ZORHashDicoS::Locate(const ZORString& key) const { return LocateBytes(key.Bytes()); }

void* ZORHashDicoS::LocateBytes(std::string_view key) const noexcept { return LocateBytes(key, ZORHashBytes(key)); }

void* ZORHashDicoS::LocateBytes(std::string_view key, std::uint32_t hash) const noexcept {
  const std::uint64_t found = index_.Find(key, hash);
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

ZORString ZORHashDicoS::KeyAt(int position) const { return ZORString(std::string(KeyOf(At(position)))); }
void* ZORHashDicoS::ValueAt(int position) const { return At(position).value; }

void ZORHashDicoS::RemoveAfter(int size) noexcept {
  if (size < 0 || size >= Size()) return;
  const auto kept = static_cast<std::uint32_t>(size);
  index_.Retain([kept](std::uint64_t slot) { return static_cast<std::uint32_t>(slot) <= kept; });
  CutKeysBackTo(entries_[static_cast<std::size_t>(size)]);
  entries_.resize(static_cast<std::size_t>(size));
  if (cursor_ > entries_.size()) cursor_ = 0;
}

void ZORHashDicoS::RemoveAll() noexcept {
  index_.Clear();
  entries_.clear();
  std::vector<KeyBlock>().swap(keyBlocks_);
  cursor_ = 0;
}
