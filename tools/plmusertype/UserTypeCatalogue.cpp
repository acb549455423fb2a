#include "UserTypeCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <functional>
#include <utility>

#include "CatalogueSources.h"
#include "TargetOrder.h"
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
  // Entries count from 1, so Size() is the position of the last one.
  return list != nullptr && list->Size() > 0 ? list->EntryAt(list->Size()) : nullptr;
}

// Entries in address order (std::less: a total order on any pointers).
bool ByEntry(const std::pair<const ZORPLMUserTypeEntry*, const UserTypeRecord*>& a,
             const std::pair<const ZORPLMUserTypeEntry*, const UserTypeRecord*>& b) {
  return std::less<const ZORPLMUserTypeEntry*>()(a.first, b.first);
}

// Keeps nothing: VisitEntries counts the entries.
class Counter final : public ZORRscEntryVisitor {
 public:
  void Entry(const char*, std::size_t, const char*, std::size_t) override {}
};

// Registers every entry with the dictionary, as the library's load does, and
// keeps a record of each that the dictionary filed.
class Registration final : public ZORRscEntryVisitor {
 public:
  Registration(ZORPLMUserTypeDictionary& dictionary, std::vector<UserTypeRecord>& records)
      : dictionary_(dictionary), records_(records) {}
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    std::string keyText(key, keySize);
    std::string userType(text, textSize);
    dictionary_.ProcessEntry(ZORString(keyText), ZORString(userType));
    if (const ZORPLMUserTypeEntry* entry = NewestRecord(dictionary_, keyText)) {
      UserTypeRecord record;
      record.Entry = entry;
      record.Key = std::move(keyText);
      record.UserType = std::move(userType);
      records_.push_back(std::move(record));
    }
  }

 private:
  ZORPLMUserTypeDictionary& dictionary_;
  std::vector<UserTypeRecord>& records_;
};

}  // namespace

std::string IndexKeyOf(const std::string& key) {
  ZORPLMUserTypeDictionary scratch;
  scratch.Group = kDefaultGroup;
  scratch.ProcessEntry(ZORString(key), ZORString(""));
  // Empty unless the registration left exactly one index key.
  return scratch.EntryIndex.Size() == 1 ? scratch.EntryIndex.KeyAt(1).Bytes() : std::string();
}

int UserTypeCatalogue::Load(const std::vector<SearchRoot>& roots) {
  return LoadWith([&roots](ZORRscCatalog& reader) {
    return reader.LoadRscCatalog(ZORString(UserTypeCatalogueName()), CataloguePathList(roots));
  });
}

int UserTypeCatalogue::LoadWith(const std::function<int(ZORRscCatalog&)>& read) {
  dictionary_.Group = kDefaultGroup;
  const int loaded = read(reader_);
  if (reader_.LoadRanOutOfMemory()) throw std::bad_alloc();

  // The records in registration order first, each with the key and text
  // that registered it (a key registered again replaces its record's
  // origin: the last registration counts), then put in index order in place,
  // so that a large catalogue's texts are held once. The entries are visited
  // where the reader holds them, without a list of every key beside them,
  // and counted first, so that the records are made room for once.
  {
    Counter counter;
    records_.reserve(static_cast<std::size_t>(reader_.VisitEntries(counter)));
    Registration registration(dictionary_, records_);
    reader_.VisitEntries(registration);
  }
  std::vector<std::uint32_t> target(records_.size(), kUnplaced);  // registration position -> index position
  std::uint32_t placed = 0;
  {
    std::vector<std::pair<const ZORPLMUserTypeEntry*, std::uint32_t>> byEntry;
    byEntry.reserve(records_.size());
    for (std::size_t i = 0; i < records_.size(); ++i) byEntry.emplace_back(records_[i].Entry, static_cast<std::uint32_t>(i));
    std::sort(byEntry.begin(), byEntry.end());
    for (int i = 1; i <= dictionary_.EntryIndex.Size(); ++i) {
      const auto* list = static_cast<const ZORPLMUserTypeEntryList*>(dictionary_.EntryIndex.ValueAt(i));
      if (list == nullptr) continue;
      for (int j = 1; j <= list->Size(); ++j) {
        const ZORPLMUserTypeEntry* entry = list->EntryAt(j);
        if (entry == nullptr) continue;
        // The entry's last registration.
        const auto after = std::upper_bound(byEntry.begin(), byEntry.end(), std::make_pair(entry, kUnplaced));
        if (after == byEntry.begin() || (after - 1)->first != entry) continue;
        const std::uint32_t position = (after - 1)->second;
        if (target[position] != kUnplaced) continue;
        target[position] = placed++;
        records_[position].IndexKeyText = dictionary_.EntryIndex.KeyViewAt(i);
      }
    }
  }
  // A record that no index list holds is dropped.
  KeepPlacedInTargetOrder(records_, target, placed);
  records_.shrink_to_fit();
  for (UserTypeRecord& record : records_) {
    ZORString file;
    reader_.GetKeyOrigin(ZORString(record.Key), file, record.Line);
    record.FileName = &*files_.insert(file.Bytes()).first;
  }
  userTypes_.Build(dictionary_.EntryIndex);
  // From the entry that the library's lookup answers back to its record.
  recordOfEntry_.reserve(records_.size());
  for (const UserTypeRecord& record : records_) recordOfEntry_.emplace_back(record.Entry, &record);
  std::sort(recordOfEntry_.begin(), recordOfEntry_.end(), ByEntry);
  return loaded;
}

const UserTypeRecord* UserTypeCatalogue::Lookup(const std::string& userType) const {
  const ZORPLMUserTypeEntry* const entry = userTypes_.Find(userType);
  if (entry == nullptr) return nullptr;
  const auto found = std::lower_bound(recordOfEntry_.begin(), recordOfEntry_.end(),
                                      std::make_pair(entry, static_cast<const UserTypeRecord*>(nullptr)),
                                      ByEntry);
  return found != recordOfEntry_.end() && found->first == entry ? found->second : nullptr;
}

Json AttributeItemsJson(const ZORListValZORString& items) {
  // Starts as an array, so that no items give [] and not null.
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
