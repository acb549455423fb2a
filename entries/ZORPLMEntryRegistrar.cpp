#include "ZORPLMEntryRegistrar.h"

#include <cassert>
#include <cstring>
#include <new>  // placement new

#include "ZORPLMUserTypeKey.h"
#include "detail/ZORWordScan.h"

ZORPLMEntryRegistrar::ZORPLMEntryRegistrar(std::string_view group, ZORHashDicoS& index,
                                           ZORPLMEntryStore& store) noexcept
    : group_(group), index_(index), store_(store), committedKeys_(index.Size()) {}

ZORPLMEntryRegistrar::~ZORPLMEntryRegistrar() = default;

namespace {

// Pays: a plain find stops at every "A" of a key to compare the rest (keys
// of attribute pairs such as "Material.Alu" hold several), and a skipping
// search skips little over the letters that the marker holds. The marker's
// one "P" is rarer in keys: memchr finds each "P" that could be the
// marker's, and only there are the marker's bytes compared.
bool HoldsPropagationMarker(std::string_view key) noexcept {
  constexpr std::string_view marker = ZORPLMEntryRegistrar::kPropagationMarker;
  constexpr std::size_t anchor = marker.find('P');
  static_assert(anchor != std::string_view::npos && marker.find('P', anchor + 1) == std::string_view::npos,
                "the marker holds one P");
  if (key.size() < marker.size()) return false;
  const char* at = key.data() + anchor;
  const char* const end = key.data() + (key.size() - marker.size()) + anchor + 1;  // past the last P that fits
  while (at < end) {
    const auto* p = static_cast<const char*>(std::memchr(at, 'P', static_cast<std::size_t>(end - at)));
    if (p == nullptr) return false;
    if (std::memcmp(p - anchor, marker.data(), marker.size()) == 0) return true;
    at = p + 1;
  }
  return false;
}

// The index key of a key of these parts: its size, and its bytes written at
// out, which has room for that size.
std::size_t IndexKeySize(std::string_view marker, std::string_view group, std::string_view name,
                         std::string_view suffix) noexcept {
  return marker.size() + group.size() + name.size() + suffix.size() + 2;
}
void WriteIndexKey(std::string_view marker, std::string_view group, std::string_view name, std::string_view suffix,
                   char* out) noexcept {
  const auto put = [&out](std::string_view piece) noexcept {
    if (!piece.empty()) std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  };
  put(marker);
  put(group);
  *out++ = '_';
  put(name);
  *out++ = '.';
  put(suffix);
}
std::string_view MarkerOf(std::string_view key) noexcept {
  return HoldsPropagationMarker(key) ? ZORPLMEntryRegistrar::kPropagationMarker : std::string_view();
}

}  // namespace

void ZORPLMEntryRegistrar::IndexKey(std::string_view key, std::string_view group, std::string_view name,
                                    std::string_view suffix, std::string& out) {
  const std::string_view marker = MarkerOf(key);
  out.resize(IndexKeySize(marker, group, name, suffix));
  WriteIndexKey(marker, group, name, suffix, &out[0]);
}

void ZORPLMEntryRegistrar::Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) {
  const std::string_view catalogueKey(key, keySize);
  Prepared* ready = TakePrepared(catalogueKey);
  if (ready == nullptr) {
    Prepare(catalogueKey, unannounced_);
    ready = &unannounced_;
  }
  if (expectedLeft_ > 0) --expectedLeft_;
  filed_.FileUnlessKnown(catalogueKey, ready->keyHash, ready->layout,
                         [&] { return FilePrepared(*ready, std::string_view(text, textSize)); });
}

void ZORPLMEntryRegistrar::ExpectEntries(std::size_t more) noexcept {
  if (more >= SIZE_MAX / 2) return;
  filed_.Reserve(filed_.Size() + more);
  ExpectMore(more);
}

// Pays: a catalogue whose 1,000,000 entries each have their own index key
// ended with an index of 2,097,152 slots (16 MiB) after its last doubling,
// for a million keys; its peak is 189.6 MiB against 193.2 MiB since.
void ZORPLMEntryRegistrar::GrowIndexForOneMore() {
  const std::size_t size = static_cast<std::size_t>(index_.Size());
  const std::size_t room = index_.Room();
  if (size < room || expectedLeft_ == 0) return;  // no growth, or no guess: the index grows as it does
  // Every entry still to come may be a new key; the guess already holds a
  // margin. A guess beyond a doubling leaves the doubling alone.
  const std::size_t bound = size + expectedLeft_ + 1;
  if (bound / 2 < room) index_.Reserve(bound);
}

// Pays: a catalogue whose 1,000,000 entries each have their own index key
// spent a fifth of its whole process waiting in the index lookup for the
// key's home slot; the filed keys' home slot was hinted here already.
void ZORPLMEntryRegistrar::Upcoming(const char* key, std::size_t keySize) noexcept {
  if (preparedCount_ == kPrepared) {  // never while the reader keeps its order: forget the oldest
    preparedFirst_ = (preparedFirst_ + 1) % kPrepared;
    --preparedCount_;
  }
  Prepared& next = prepared_[(preparedFirst_ + preparedCount_) % kPrepared];
  try {
    Prepare(std::string_view(key, keySize), next);
  } catch (...) {
    return;  // a hint only: Entry does the work itself
  }
  zor::wordscan::Prefetch(filed_.HomeOf(next.keyHash));
  zor::wordscan::Prefetch(index_.HomeOf(next.indexHash));
  ++preparedCount_;
}

void ZORPLMEntryRegistrar::Prepare(std::string_view key, Prepared& prepared) const {
  if (key.size() <= sizeof prepared.shortKey) {
    if (!key.empty()) std::memcpy(prepared.shortKey, key.data(), key.size());
    prepared.key = std::string_view(prepared.shortKey, key.size());
  } else {
    prepared.longKey.assign(key.data(), key.size());
    prepared.key = prepared.longKey;
  }
  ZORPLMUserTypeKey::ReadParts(prepared.key, prepared.scratch, prepared.parts);
  prepared.layout = ZORPLMFiledKeys::LayoutOf(prepared.key, prepared.parts);
  // Written in place: five appends to a string were 5 % of the
  // instructions of a whole load (100,000 entries, callgrind), and sizing a
  // string to each index key another 2 %.
  const std::string_view marker = MarkerOf(prepared.key);
  const ZORPLMUserTypeKey::PartViews& parts = prepared.parts;
  const std::size_t size = IndexKeySize(marker, group_, parts.Name, parts.Suffix);
  char* at = prepared.shortIndexKey;
  if (size > sizeof prepared.shortIndexKey) {
    prepared.longIndexKey.resize(size);
    at = &prepared.longIndexKey[0];
  }
  WriteIndexKey(marker, group_, parts.Name, parts.Suffix, at);
  prepared.indexKey = std::string_view(at, size);
  prepared.keyHash = ZORHashBytes(prepared.key);
  prepared.indexHash = ZORHashBytes(prepared.indexKey);
}

ZORPLMEntryRegistrar::Prepared* ZORPLMEntryRegistrar::TakePrepared(std::string_view key) noexcept {
  if (preparedCount_ == 0) return nullptr;
  Prepared& oldest = prepared_[preparedFirst_];
  if (oldest.key != key) {
    preparedCount_ = 0;
    return nullptr;
  }
  preparedFirst_ = (preparedFirst_ + 1) % kPrepared;
  --preparedCount_;
  return &oldest;
}

const ZORPLMUserTypeEntry* ZORPLMEntryRegistrar::File(std::string_view key, std::string_view text) {
  if (expectedLeft_ > 0) --expectedLeft_;
  Prepare(key, unannounced_);
  return FilePrepared(unannounced_, text);
}

ZORPLMUserTypeEntry* ZORPLMEntryRegistrar::FilePrepared(const Prepared& prepared, std::string_view text) {
  const ZORPLMUserTypeKey::PartViews& parts = prepared.parts;
  ZORPLMUserTypeEntry* const record =
      ZORPLMUserTypeEntry::Create(store_, {parts.Qualifier, parts.Name, parts.Suffix, parts.Items, text});

  if (auto* const list =
          static_cast<ZORPLMUserTypeEntryList*>(index_.LocateBytes(prepared.indexKey, prepared.indexHash))) {
    // A list of an earlier load, appended to for the first time since: noted,
    // so that a rollback can cut it back. Lists of this load always hold more
    // than their committed size (0).
    if (list->Size() == list->CommittedSize()) touched_.push_back(list);
    list->Append(record);
    return record;
  }
  // A new index key: its list is built in the store beside the records and
  // holds its first record in itself, and the index keeps the key's bytes in
  // blocks it shares with the other keys, so a new key allocates nothing of
  // its own.
  GrowIndexForOneMore();
  void* const place = store_.Allocate(sizeof(ZORPLMUserTypeEntryList), alignof(ZORPLMUserTypeEntryList));
  auto* const list = new (place) ZORPLMUserTypeEntryList(0);
  list->MarkInStore();
  try {
    list->Append(record);
    index_.InsertBytes(prepared.indexKey, prepared.indexHash, list);
  } catch (...) {
    list->~ZORPLMUserTypeEntryList();
    throw;
  }
  return record;
}

void ZORPLMEntryRegistrar::Commit() noexcept {
  for (ZORPLMUserTypeEntryList* const list : touched_) list->Commit();
  index_.EachValueFrom(committedKeys_ + 1,
                       [](void* list) { static_cast<ZORPLMUserTypeEntryList*>(list)->Commit(); });
  touched_.clear();
  committedKeys_ = index_.Size();
}

void ZORPLMEntryRegistrar::Rollback() noexcept {
  for (ZORPLMUserTypeEntryList* const list : touched_) list->RemoveAfter(list->CommittedSize());
  index_.EachValueFrom(committedKeys_ + 1, [](void* list) {
    ZORPLMUserTypeEntryList::Destroy(static_cast<ZORPLMUserTypeEntryList*>(list));
  });
  index_.RemoveAfter(committedKeys_);
  touched_.clear();
  assert(index_.Size() == committedKeys_);
}
