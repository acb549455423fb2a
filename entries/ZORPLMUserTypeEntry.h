// ZORPLMUserTypeEntry: the record that one user type catalogue entry becomes.
//
// It keeps the parts that the key parser reads from the catalogue key
// (qualifier, name, suffix, attribute items "name.value") and the catalogue
// text, the user type. Getters return independent copies.
//
// Storage: a record is a small header of five sizes followed, in the same
// piece of storage, by the bytes of its fields, each stored once. The header
// is five bytes, one size each, when every field is shorter than 255 bytes,
// as in any catalogue written by hand; otherwise a marker byte and five
// 32-bit sizes (21 bytes). Pays: the short header takes 15 bytes off each
// record of about 80, 12 % of a loaded catalogue. Records are
// built whole, in one step, by Create, inside the blocks of a ZORPLMEntryStore
// (the module dictionary's), and are never changed, copied or freed one by
// one afterwards: they go when the store releases its blocks, at unload. This
// is what makes a catalogue of a million entries cost a few hundred
// allocations and a teardown of a few hundred frees. A default-constructed
// record is the empty record (every field empty); it owns nothing.
// Failure: running out of memory throws std::bad_alloc (Create, and the
// getters that build copies), as everywhere in the entries layer.
// Read-only once built, so concurrent readers are safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ZORListValZORString.h"
#include "ZORPLMEntryStore.h"
#include "ZORPLMUserTypeName.h"
#include "ZORString.h"

class ZORPLMUserTypeEntry {
 public:
  // The five fields of a record. Items are the attribute items, written one
  // after the other with a "." between them, each holding exactly one ".", as
  // the key parser reads them from a key's tail (ZORPLMUserTypeKey::ReadParts).
  struct Fields {
    std::string_view Qualifier;
    std::string_view Name;
    std::string_view Suffix;
    std::string_view Items;
    std::string_view UserType;
  };

  ZORPLMUserTypeEntry() noexcept = default;
  ZORPLMUserTypeEntry(const ZORPLMUserTypeEntry&) = delete;
  ZORPLMUserTypeEntry& operator=(const ZORPLMUserTypeEntry&) = delete;

  // A record built in store from fields. Throws std::bad_alloc when the store
  // has no room (a block cannot be allocated) or a field is too long to
  // record (its size does not fit the header), with the store as it was.
  static ZORPLMUserTypeEntry* Create(ZORPLMEntryStore& store, const Fields& fields);
  ZORListValZORString GetAttributes() const;
  ZORPLMUserTypeName GetUserType() const;
  ZORString GetName() const { return ZORString(std::string(NameView())); }
  ZORString GetSuffix() const { return ZORString(std::string(SuffixView())); }

  // Without copies, for the lookups over every record and for tools.
  bool HasUserType(const ZORString& text) const noexcept { return UserTypeView() == std::string_view(text.Bytes()); }
  std::string_view QualifierView() const noexcept { return Field(0); }
  std::string_view NameView() const noexcept { return Field(1); }
  std::string_view SuffixView() const noexcept { return Field(2); }
  std::string_view ItemsView() const noexcept { return Field(3); }
  std::string_view UserTypeView() const noexcept { return Field(4); }
  ZORString QualifierText() const { return ZORString(std::string(QualifierView())); }
  // Bytes of the record in its store, header included.
  std::size_t StoredBytes() const noexcept;

 private:
  static constexpr std::uint32_t kMaxFieldSize = 0x7fffffffu;
  static constexpr std::uint8_t kLongHeader = 0xff;  // head_[0] of a record with 32-bit sizes
  static constexpr std::size_t kLongHeaderBytes = 1 + 5 * sizeof(std::uint32_t);

  bool HasLongHeader() const noexcept { return head_[0] == kLongHeader; }
  // Inline for the usual short header: the user type index reads the user
  // type of every record it files and compares on every collision.
  std::string_view Field(int field) const noexcept {
    if (HasLongHeader()) return LongField(field);
    const char* at = reinterpret_cast<const char*>(this) + sizeof head_;
    for (int i = 0; i < field; ++i) at += head_[i];
    return std::string_view(at, head_[field]);
  }
  std::string_view LongField(int field) const noexcept;
  std::uint32_t LongSize(int field) const noexcept;

  // Qualifier, Name, Suffix, attribute items, UserType: their sizes, or
  // kLongHeader and the sizes after it; the bytes follow the header in this
  // order. A default-constructed record is the empty short one.
  std::uint8_t head_[5] = {0, 0, 0, 0, 0};
};

// The same compact record in the 64-bit and the 32-bit (Windows host) builds.
static_assert(sizeof(ZORPLMUserTypeEntry) == 5, "a short record header is five 8-bit sizes");
static_assert(alignof(ZORPLMUserTypeEntry) <= ZORPLMEntryStore::kAlignment, "records are placed at 4-byte steps");
