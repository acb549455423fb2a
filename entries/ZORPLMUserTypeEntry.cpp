#include "ZORPLMUserTypeEntry.h"

#include "ZORPLMUserTypeKey.h"

#include <cstring>
#include <new>
#include <string>

namespace {

bool Fits(std::string_view text, std::uint32_t limit) { return text.size() <= limit; }

}  // namespace

std::size_t ZORPLMUserTypeEntry::StoredBytes() const noexcept {
  const std::string_view last = Field(4);
  return static_cast<std::size_t>(last.data() + last.size() - reinterpret_cast<const char*>(this));
}

// The sizes of a long header lie, unaligned, after its marker byte, in the
// record's own storage beyond the object.
std::uint32_t ZORPLMUserTypeEntry::LongSize(int field) const noexcept {
  std::uint32_t size;
  std::memcpy(&size, reinterpret_cast<const char*>(this) + 1 + field * sizeof size, sizeof size);
  return size;
}

std::string_view ZORPLMUserTypeEntry::LongField(int field) const noexcept {
  std::size_t offset = kLongHeaderBytes;
  for (int i = 0; i < field; ++i) offset += LongSize(i);
  return std::string_view(reinterpret_cast<const char*>(this) + offset, LongSize(field));
}

ZORPLMUserTypeEntry* ZORPLMUserTypeEntry::Create(ZORPLMEntryStore& store, const Fields& fields) {
  const std::string_view parts[5] = {fields.Qualifier, fields.Name, fields.Suffix, fields.Items, fields.UserType};
  bool shortHeader = true;
  std::size_t bytes = 0;
  for (const std::string_view part : parts) {
    if (!Fits(part, kMaxFieldSize)) throw std::bad_alloc();
    if (part.size() >= kLongHeader) shortHeader = false;
    bytes += part.size();
  }
  bytes += shortHeader ? sizeof head_ : kLongHeaderBytes;
  void* const place = store.Allocate(bytes);
  auto* record = new (place) ZORPLMUserTypeEntry;
  char* out = reinterpret_cast<char*>(record) + sizeof head_;
  if (shortHeader) {
    for (int i = 0; i < 5; ++i) record->head_[i] = static_cast<std::uint8_t>(parts[i].size());
  } else {
    record->head_[0] = kLongHeader;
    out = reinterpret_cast<char*>(record) + 1;
    for (const std::string_view part : parts) {
      const auto size = static_cast<std::uint32_t>(part.size());
      std::memcpy(out, &size, sizeof size);
      out += sizeof size;
    }
  }
  for (const std::string_view part : parts) {
    if (!part.empty()) std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  return record;
}

ZORListValZORString ZORPLMUserTypeEntry::GetAttributes() const {
  ZORListValZORString items;
  ZORPLMUserTypeKey::SplitItems(Field(3), items);
  return items;
}

ZORPLMUserTypeName ZORPLMUserTypeEntry::GetUserType() const {
  ZORPLMUserTypeName userType;
  userType.Set(ZORString(std::string(UserTypeView())));
  return userType;
}
