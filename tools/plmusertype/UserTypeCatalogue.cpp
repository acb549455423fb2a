#include "UserTypeCatalogue.h"

#include <new>
#include <unordered_map>

#include "CatalogueSources.h"
#include "ZORListValZORString.h"
#include "ZORPLMToolSupport.h"
#include "ZORPLMUserTypeEntryList.h"

namespace plmusertype {

namespace {

// The group of the library's own loads (its services pass no group).
const char* const kDefaultGroup = "Default";

// The record that the latest registration of key appended: the last one of
// the list filed under the key's index key.
const ZORPLMUserTypeEntry* NewestRecord(const ZORPLMUserTypeDictionary& dictionary, const std::string& key) {
  ZORPLMUserTypeEntryList* list = nullptr;
  dictionary.LocateEntryList(ZORString(IndexKeyOf(key)), list);
  return list != nullptr && list->Size() > 0 ? list->EntryAt(list->Size()) : nullptr;
}

}  // namespace

std::string IndexKeyOf(const std::string& key) {
  ZORPLMUserTypeDictionary scratch;
  scratch.Group = kDefaultGroup;
  scratch.ProcessEntry(ZORString(key), ZORString(""));
  return scratch.EntryIndex.Size() == 1 ? scratch.EntryIndex.KeyAt(1).Bytes() : std::string();
}

int UserTypeCatalogue::Load(const std::vector<SearchRoot>& roots) {
  dictionary_.Group = kDefaultGroup;
  const int loaded = reader_.LoadRscCatalog(ZORString(UserTypeCatalogueName()), CataloguePathList(roots));
  if (reader_.LoadRanOutOfMemory()) throw std::bad_alloc();

  struct Origin {
    std::string Key;
    std::string UserType;
  };
  std::unordered_map<const ZORPLMUserTypeEntry*, Origin> origins;
  ZORListValZORString keys;
  reader_.GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    ZORString text;
    if (reader_.GetCatalogRsc(key, text, nullptr, 0) == 0) continue;
    dictionary_.ProcessEntry(key, text);
    if (const ZORPLMUserTypeEntry* record = NewestRecord(dictionary_, key.Bytes())) {
      origins[record] = Origin{key.Bytes(), text.Bytes()};
    }
  }

  for (int i = 1; i <= dictionary_.EntryIndex.Size(); ++i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary_.EntryIndex.ValueAt(i));
    if (list == nullptr) continue;
    for (int j = 1; j <= list->Size(); ++j) {
      const ZORPLMUserTypeEntry* entry = list->EntryAt(j);
      const auto origin = origins.find(entry);
      if (entry == nullptr || origin == origins.end()) continue;
      UserTypeRecord record;
      record.Entry = entry;
      record.Key = origin->second.Key;
      record.UserType = origin->second.UserType;
      record.IndexKey = dictionary_.EntryIndex.KeyAt(i).Bytes();
      ZORString file;
      reader_.GetKeyOrigin(ZORString(record.Key), file, record.Line);
      record.File = file.Bytes();
      records_.push_back(std::move(record));
    }
  }
  // The lookup's answer for each user type: its first record in index order.
  for (const UserTypeRecord& record : records_) firstByUserType_.emplace(record.UserType, &record);
  return loaded;
}

const UserTypeRecord* UserTypeCatalogue::Lookup(const std::string& userType) const {
  const auto found = firstByUserType_.find(userType);
  return found != firstByUserType_.end() ? found->second : nullptr;
}

Json AttributeItemsJson(const ZORListValZORString& items) {
  Json attributes = Json::array();
  for (const ZORString& item : items) {
    ZORString name;
    ZORString value;
    if (ZORPLMToolSupport::SplitAttributeItem(item, name, value))
      attributes.push_back(AttributeJson(Text(name), Text(value)));
  }
  return attributes;
}

}  // namespace plmusertype
