#include "ZORTextMap.h"

#include "detail/ZORWordScan.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace {

// Lengths are written 7 bits to a byte, low bits first: most take one byte.
std::size_t LengthBytes(std::size_t length) noexcept {
  std::size_t bytes = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++bytes;
  }
  return bytes;
}

char* PutLength(char* out, std::size_t length) noexcept {
  while (length >= 0x80) {
    *out++ = static_cast<char>(0x80 | (length & 0x7f));
    length >>= 7;
  }
  *out++ = static_cast<char>(length);
  return out;
}

const char* GetLength(const char* in, std::size_t& length) noexcept {
  length = 0;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*in++);
    length |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if ((byte & 0x80) == 0) return in;
  }
}

}  // namespace

ZORTextMap::ZORTextMap() : table_(KeyOfPlace{&blocks_}) {}

ZORTextMap::~ZORTextMap() = default;

std::string_view ZORTextMap::Read(const char* at, std::string_view& text) noexcept {
  std::size_t keySize = 0;
  std::size_t textSize = 0;
  at = GetLength(at, keySize);
  at = GetLength(at, textSize);
  text = std::string_view(at + keySize, textSize);
  return std::string_view(at, keySize);
}

const char* ZORTextMap::At(const std::vector<Block>& blocks, std::uint32_t place) noexcept {
  const std::uint32_t at = place - 1;
  return blocks[at >> kOffsetBits].bytes.get() + (at & ((1u << kOffsetBits) - 1));
}

std::string_view ZORTextMap::KeyOfPlace::operator()(std::uint32_t place) const noexcept {
  std::string_view text;
  return Read(At(*blocks, place), text);
}

char* ZORTextMap::Room(std::size_t bytes, std::uint32_t& place) {
  const std::size_t maxBlocks = std::size_t{1} << (32 - kOffsetBits);
  const bool own = bytes > kLargestBlockBytes / 16;
  if (own || current_ == kNone || blocks_[current_].size - blocks_[current_].used < bytes) {
    if (blocks_.size() + 1 >= maxBlocks) throw std::bad_alloc();
    std::size_t size = bytes;
    if (!own) {
      // Each block twice the one before, up to the largest: a small
      // catalogue costs one small block.
      size = current_ == kNone ? kFirstBlockBytes : blocks_[current_].size * 2;
      if (size > kLargestBlockBytes) size = kLargestBlockBytes;
      if (size < bytes) size = bytes;
    }
    // Room for the block's place made first (doubling, not one more each
    // time), so that push_back below cannot fail once the block is had.
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(blocks_.size() * 2 + 8);
    Block block;
    block.bytes.reset(new char[size]);
    block.size = size;
    blocks_.push_back(std::move(block));
    // A block of its own holds its entry alone; the block being filled stays
    // the one that the next entries go to.
    if (!own) current_ = blocks_.size() - 1;
  }
  const std::size_t number = own ? blocks_.size() - 1 : current_;
  Block& block = blocks_[number];
  place = static_cast<std::uint32_t>((number << kOffsetBits) | block.used) + 1;
  char* const at = block.bytes.get() + block.used;
  block.used += bytes;
  return at;
}

void ZORTextMap::Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) {
  Add(std::string_view(key, keySize), std::string_view(text, textSize));
}

bool ZORTextMap::KeepsFirstDefinitions() const noexcept { return true; }

void ZORTextMap::Upcoming(const char* key, std::size_t keySize) noexcept {
  zor::wordscan::Prefetch(table_.HomeOf(ZORHashBytes(std::string_view(key, keySize))));
}

void ZORTextMap::ExpectEntries(std::size_t more) noexcept {
  if (more > SIZE_MAX / 2 - table_.Size()) return;
  const std::size_t count = table_.Size() + more;
  if (count <= table_.Room()) return;
  try {
    // Read block by block, as Add grows it.
    table_.Rebuild(count, [this](auto visit) { EachPlace(visit); });
  } catch (...) {
    // Grown step by step instead.
  }
}

template <class Visit>
void ZORTextMap::EachPlace(Visit visit) const {
  for (std::size_t number = 0; number < blocks_.size(); ++number) {
    const char* const bytes = blocks_[number].bytes.get();
    std::size_t at = 0;
    while (at < blocks_[number].used) {
      visit(static_cast<std::uint32_t>((number << kOffsetBits) | at) + 1);
      std::size_t keySize = 0;
      std::size_t textSize = 0;
      const char* next = GetLength(bytes + at, keySize);
      next = GetLength(next, textSize);
      at = static_cast<std::size_t>(next - bytes) + keySize + textSize;
    }
  }
}

bool ZORTextMap::Add(std::string_view key, std::string_view text) {
  // Grown before the bytes are written, so that nothing is to be undone; the
  // keys are read again block by block, in the order they lie in memory
  // (a grown table's slots are visited in hash order instead).
  if (table_.Size() + 1 > table_.Room()) {
    table_.Rebuild(table_.Size() * 2 + 1, [this](auto visit) { EachPlace(visit); });
  }
  // One hash and one probe: the bytes are written only when key is new.
  return table_.AddUnlessPresent(key, [&](std::uint32_t) {
    const std::size_t bytes = LengthBytes(key.size()) + LengthBytes(text.size()) + key.size() + text.size();
    std::uint32_t place = 0;
    char* out = Room(bytes, place);
    out = PutLength(out, key.size());
    out = PutLength(out, text.size());
    if (!key.empty()) std::memcpy(out, key.data(), key.size());
    if (!text.empty()) std::memcpy(out + key.size(), text.data(), text.size());
    return place;
  });
}

void ZORTextMap::Finish() noexcept {
  try {
    if (current_ != kNone && blocks_[current_].used < blocks_[current_].size) {
      Block& last = blocks_[current_];
      std::unique_ptr<char[]> fitted(new char[last.used == 0 ? 1 : last.used]);
      if (last.used > 0) std::memcpy(fitted.get(), last.bytes.get(), last.used);
      last.bytes = std::move(fitted);
      last.size = last.used;
    }
    blocks_.shrink_to_fit();
    // Sized exactly only when that gives back more than a quarter of the
    // slots: a rebuild reads every key again, and a table made from the
    // reader's estimate of the entries is rarely further off (a table that
    // had to double is). Pays: a 1,000,000-entry late type catalogue's whole
    // process spent 15 % in the exact rebuild; with an eighth, an estimate
    // 6 % high (its later keys are longer) still led to it.
    const std::size_t exact = table_.Size() + table_.Size() / 3 + 1;
    if (table_.Room() / 3 * 4 > exact + exact / 4) {
      table_.Rebuild(table_.Size(), [this](auto visit) { EachPlace(visit); });
    }
  } catch (...) {
    // Kept as it is: only room is lost.
  }
}

bool ZORTextMap::Find(std::string_view key, std::string_view& text) const noexcept {
  const std::uint32_t place = table_.Find(key);
  if (place == 0) return false;
  Read(At(blocks_, place), text);
  return true;
}

void ZORTextMap::Swap(ZORTextMap& other) noexcept {
  blocks_.swap(other.blocks_);
  std::swap(current_, other.current_);
  table_.Swap(other.table_);
  // Each table reads the keys of the blocks it now stands beside.
  table_.Keys().blocks = &blocks_;
  other.table_.Keys().blocks = &other.blocks_;
}

void ZORTextMap::Clear() noexcept {
  table_.Clear();
  blocks_.clear();
  current_ = kNone;
  blocks_.shrink_to_fit();
}
