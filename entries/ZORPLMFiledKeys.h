// ZORPLMFiledKeys: the catalogue keys that one load has filed as records, so
// that only the first definition of a key becomes a record when the reader
// hands on every definition (the registration keeps first definitions
// itself, and the reader then keeps no copy of every key).
//
// A key is remembered as its record plus the bytes of the key that the
// record does not hold: for the usual key, Name "__" Suffix "." Items (with
// Qualifier "__" before them when it has one) are the record's own fields,
// and only what follows the items (the discarded and the ignored segment,
// say ".T.X") is kept; any other key (one that held "Type", or whose head is
// not read into parts) is kept whole. Whether a key is of the usual form is
// checked against its bytes before it is remembered (LayoutOf: from where
// the parts lie in the key, or byte for byte), so a match is exact whatever
// the key: nothing is assumed of the key parser's rules but that the
// record's fields hold what it read. The pieces lie in 64 KiB blocks and are
// found through the foundation's hash table, whose slots hold a key's hash
// beside the piece's place: about 16 bytes per key and an 8-byte slot, where
// a copy of the key would cost its length.
//
// Lifetime: the records must outlive the set; a load forgets its set (Release)
// once its last file is read. Failure: FileUnlessKnown throws std::bad_alloc,
// leaving the set as it was. Not synchronised: one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZORHashTable.h"
#include "ZORPLMUserTypeEntry.h"
#include "ZORPLMUserTypeKey.h"
#include "detail/ZORPackedBlocks.h"

class ZORPLMFiledKeys {
 public:
  ZORPLMFiledKeys() = default;
  ZORPLMFiledKeys(const ZORPLMFiledKeys&) = delete;  // its table reads its blocks
  ZORPLMFiledKeys& operator=(const ZORPLMFiledKeys&) = delete;

  // How a key is rebuilt from its record's fields and the bytes kept beside
  // them; also for a tool that keeps keys the same way.
  enum class Form : std::uint8_t {
    Parts,           // Name "__" Suffix "." Items, then the kept bytes
    QualifiedParts,  // Qualifier "__" Name "__" Suffix "." Items, then the kept bytes
    Whole,           // the kept bytes are the key
  };
  // How many bytes of key the record's fields, laid out as form says, match
  // from its start; 0 when they do not (and for Form::Whole).
  static std::size_t PrefixOfForm(std::string_view key, const ZORPLMUserTypeEntry& record, Form form) noexcept;
  // How a key is remembered with a record of the parts that
  // ZORPLMUserTypeKey::ReadParts read from it: the form, and how many bytes
  // of the key the parts match as the form lays them out (PrefixOfForm of
  // such a record). Parts that view the key itself where the form puts them
  // are not compared byte for byte.
  struct Layout {
    Form form = Form::Whole;
    std::size_t prefix = 0;
  };
  static Layout LayoutOf(std::string_view key, const ZORPLMUserTypeKey::PartViews& parts) noexcept;

  // When key was not filed yet: file() makes and files its record, which
  // holds the parts that ZORPLMUserTypeKey::ReadParts reads from key, and the
  // key is remembered with it; true. When it was: false, and file is not
  // called. hash is ZORHashBytes(key) and layout LayoutOf(key, its parts).
  // An exception from file leaves the set as it was.
  template <class File>
  bool FileUnlessKnown(std::string_view key, std::uint32_t hash, const Layout& layout, File file) {
    bool added = false;
    table_.FindOrAdd(
        key, hash, [&](std::uint32_t keyHash) { return Remember(key, keyHash, layout, *file()); }, added);
    return added;
  }
  // Where FileUnlessKnown for a key of this hash starts to look: for a
  // prefetch hint, or null.
  const void* HomeOf(std::uint32_t hash) const noexcept { return table_.HomeOf(hash); }

  // Room for count keys in all; a reservation that fails only costs that.
  void Reserve(std::size_t count) noexcept;
  std::size_t Size() const noexcept { return table_.Size(); }
  // Forgets every key.
  void Release() noexcept;

 private:
  // A remembered key: its record, how the key is rebuilt from it, and the
  // bytes the record does not hold. Read and written with memcpy: pieces lie
  // at 4-byte steps.
  struct Remembered {
    const ZORPLMUserTypeEntry* record;
    std::uint32_t keptSize;
    Form form;
  };

  std::uint64_t Remember(std::string_view key, std::uint32_t hash, const Layout& layout,
                         const ZORPLMUserTypeEntry& record);
  bool Matches(std::uint64_t slot, std::string_view key) const noexcept;

  struct KeyOfSlot {
    const ZORPLMFiledKeys* owner;
    std::uint32_t HashOf(std::uint64_t slot) const noexcept { return static_cast<std::uint32_t>(slot >> 32); }
    bool Matches(std::uint64_t slot, std::string_view key) const noexcept { return owner->Matches(slot, key); }
  };

  zor::PackedBlocks blocks_;
  ZOROpenTable<std::uint64_t, KeyOfSlot> table_{KeyOfSlot{this}};
};
