#include "ZORPLMUserTypeEntry.h"

#include "ZORPLMUserTypeKey.h"

#include <cstring>
#include <new>
#include <string>

namespace {

bool Fits(std::string_view text, std::uint32_t limit) { return text.size() <= limit; }

}  // namespace

std::size_t ZORPLMUserTypeEntry::StoredBytes() const noexcept {
  std::size_t bytes = sizeof(ZORPLMUserTypeEntry);
  for (int i = 0; i < 5; ++i) bytes += Size(i);
  return bytes;
}

ZORPLMUserTypeEntry* ZORPLMUserTypeEntry::Create(ZORPLMEntryStore& store, const Fields& fields) {
  const std::string_view parts[5] = {fields.Qualifier, fields.Name, fields.Suffix, fields.Items, fields.UserType};
  std::size_t bytes = sizeof(ZORPLMUserTypeEntry);
  for (const std::string_view part : parts) {
    if (!Fits(part, kMaxFieldSize)) throw std::bad_alloc();
    bytes += part.size();
  }
  void* const place = store.Allocate(bytes);
  auto* record = new (place) ZORPLMUserTypeEntry;
  char* out = reinterpret_cast<char*>(record + 1);
  for (int i = 0; i < 5; ++i) {
    record->sizes_[i] = static_cast<std::uint32_t>(parts[i].size());
    if (!parts[i].empty()) std::memcpy(out, parts[i].data(), parts[i].size());
    out += parts[i].size();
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
