#include "UserTypeCatalogue.h"

#include <unordered_map>
#include <unordered_set>

#include "CatalogueSources.h"
#include "ZORListValZORString.h"
#include "ZORPLMUserTypeEntryList.h"

namespace plmusertype {

namespace {

// The group of the library's own loads (its services pass no group).
const char* const kDefaultGroup = "Default";

// Finds the record that the latest registration appended: the one at the end
// of some list that was not seen before.
const ZORPLMUserTypeEntry* NewestRecord(const ZORPLMUserTypeDictionary& dictionary,
                                        std::unordered_set<const ZORPLMUserTypeEntry*>& seen) {
  for (int i = dictionary.EntryIndex.Size(); i >= 1; --i) {
    const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary.EntryIndex.ValueAt(i));
    if (list == nullptr || list->Size() == 0) continue;
    const ZORPLMUserTypeEntry* last = list->EntryAt(list->Size());
    if (last != nullptr && seen.insert(last).second) return last;
  }
  return nullptr;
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
  const int loaded = reader_.LoadRscCatalog(kUserTypeCatalogue, CataloguePathList(roots));

  struct Origin {
    std::string Key;
    std::string UserType;
  };
  std::unordered_map<const ZORPLMUserTypeEntry*, Origin> origins;
  std::unordered_set<const ZORPLMUserTypeEntry*> seen;
  ZORListValZORString keys;
  reader_.GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    ZORString text;
    if (reader_.GetCatalogRsc(key, text, nullptr, 0) == 0) continue;
    dictionary_.ProcessEntry(key, text);
    if (const ZORPLMUserTypeEntry* record = NewestRecord(dictionary_, seen)) {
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
  return loaded;
}

const UserTypeRecord* UserTypeCatalogue::Lookup(const std::string& userType) const {
  ZORPLMUserTypeEntry* found = nullptr;
  dictionary_.FindEntryByUserType(ZORString(userType), found);
  for (const UserTypeRecord& record : records_) {
    if (record.Entry == found && found != nullptr) return &record;
  }
  return nullptr;
}

}  // namespace plmusertype
