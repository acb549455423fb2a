#include "ZORPLMUserTypeEntry.h"

#include <cstring>
#include <new>
#include <string>

namespace {

bool Fits(std::string_view text, std::uint32_t limit) { return text.size() <= limit; }

}  // namespace

std::string_view ZORPLMUserTypeEntry::Field(int field) const noexcept {
  std::size_t offset = 0;
  for (int i = 0; i < field; ++i) offset += Size(i);
  return std::string_view(Bytes() + offset, Size(field));
}

std::size_t ZORPLMUserTypeEntry::StoredBytes() const noexcept {
  std::size_t bytes = sizeof(ZORPLMUserTypeEntry);
  for (int i = 0; i < 5; ++i) bytes += Size(i);
  return bytes;
}

ZORPLMUserTypeEntry* ZORPLMUserTypeEntry::Create(ZORPLMEntryStore& store, const Fields& fields) noexcept {
  const std::string_view parts[5] = {fields.Qualifier, fields.Name, fields.Suffix, fields.Items, fields.UserType};
  std::size_t bytes = sizeof(ZORPLMUserTypeEntry);
  for (const std::string_view part : parts) {
    if (!Fits(part, kMaxFieldSize)) return nullptr;
    bytes += part.size();
  }
  void* const place = store.Allocate(bytes);
  if (place == nullptr) return nullptr;
  auto* record = new (place) ZORPLMUserTypeEntry;
  char* out = reinterpret_cast<char*>(record + 1);
  for (int i = 0; i < 5; ++i) {
    record->sizes_[i] = static_cast<std::uint32_t>(parts[i].size());
    if (!parts[i].empty()) std::memcpy(out, parts[i].data(), parts[i].size());
    out += parts[i].size();
  }
  return record;
}

ZORPLMUserTypeEntry* ZORPLMUserTypeEntry::Create(ZORPLMEntryStore& store, std::string_view qualifier,
                                                 std::string_view name, std::string_view suffix,
                                                 const ZORListValZORString& items,
                                                 std::string_view userType) noexcept {
  // Each item as its 32-bit length followed by its bytes.
  std::size_t itemBytes = 0;
  for (const ZORString& item : items) itemBytes += sizeof(std::uint32_t) + item.Bytes().size();
  const std::string_view fixed[4] = {qualifier, name, suffix, userType};
  std::size_t bytes = sizeof(ZORPLMUserTypeEntry) + itemBytes;
  for (const std::string_view part : fixed) {
    if (!Fits(part, kMaxFieldSize)) return nullptr;
    bytes += part.size();
  }
  if (itemBytes > kMaxFieldSize) return nullptr;
  void* const place = store.Allocate(bytes);
  if (place == nullptr) return nullptr;
  auto* record = new (place) ZORPLMUserTypeEntry;
  char* out = reinterpret_cast<char*>(record + 1);
  auto put = [&out](const void* from, std::size_t size) {
    if (size > 0) std::memcpy(out, from, size);
    out += size;
  };
  for (int i = 0; i < 3; ++i) {
    record->sizes_[i] = static_cast<std::uint32_t>(fixed[i].size());
    put(fixed[i].data(), fixed[i].size());
  }
  record->sizes_[3] = static_cast<std::uint32_t>(itemBytes) | kListedItems;
  for (const ZORString& item : items) {
    const auto size = static_cast<std::uint32_t>(item.Bytes().size());
    put(&size, sizeof size);
    put(item.Bytes().data(), size);
  }
  record->sizes_[4] = static_cast<std::uint32_t>(userType.size());
  put(userType.data(), userType.size());
  return record;
}

ZORListValZORString ZORPLMUserTypeEntry::GetAttributes() const {
  ZORListValZORString items;
  const std::string_view text = Field(3);
  if (text.empty()) return items;
  if ((sizes_[3] & kListedItems) != 0) {
    for (std::size_t at = 0; at + sizeof(std::uint32_t) <= text.size();) {
      std::uint32_t size;
      std::memcpy(&size, text.data() + at, sizeof size);
      at += sizeof size;
      items.Append(ZORString(std::string(text.substr(at, size))));
      at += size;
    }
    return items;
  }
  // Each item ends at every second "."; the last one at the end of the text.
  std::size_t dots = 0;
  for (const char c : text) dots += c == '.' ? 1 : 0;
  items.Reserve(static_cast<int>((dots + 1) / 2));
  std::size_t start = 0;
  bool second = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '.') continue;
    if (second) {
      items.Append(ZORString(std::string(text.substr(start, i - start))));
      start = i + 1;
    }
    second = !second;
  }
  items.Append(ZORString(std::string(text.substr(start))));
  return items;
}

ZORPLMUserTypeName ZORPLMUserTypeEntry::GetUserType() const {
  ZORPLMUserTypeName userType;
  userType.Set(ZORString(std::string(UserTypeView())));
  return userType;
}
