// The user type catalogue read into a dictionary of the tool's own, with the
// place every record comes from.
//
// The catalogue is loaded through the foundation's reader from the library's
// path list, and every entry is handed to the registration of a local
// ZORPLMUserTypeDictionary in the reader's key order, as the library's own
// load does (under the group the library's services use, "Default"). Handing
// the entries over one at a time is what lets each record be tied to its
// catalogue key, file and line. The records are then listed in index order:
// the order of the dictionary's index keys, and within one index key the order
// of registration, which is the order in which the library's user type lookup
// visits them.
//
// Owns its dictionary and reader; the record pointers are valid as long as the
// object. One thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ToolEnvironment.h"
#include "ToolText.h"
#include "ZORListValZORString.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORPLMUserTypeEntry.h"
#include "ZORPLMUserTypeIndex.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

struct UserTypeRecord {
  const ZORPLMUserTypeEntry* Entry = nullptr;  // owned by the catalogue's dictionary
  std::string Key;
  std::string UserType;
  // Held by the catalogue: the index key by its dictionary (a view of the
  // dictionary's own bytes), the file once however many records it holds.
  std::string_view IndexKeyText;
  const std::string* FileName = nullptr;
  int Line = 0;
  std::string_view IndexKey() const { return IndexKeyText; }
  // Where the definition in force stands.
  const std::string& File() const { return *FileName; }
};

class UserTypeCatalogue {
 public:
  UserTypeCatalogue() = default;
  UserTypeCatalogue(const UserTypeCatalogue&) = delete;
  UserTypeCatalogue& operator=(const UserTypeCatalogue&) = delete;

  // Loads "PLMUserType" from the catalogue folders of roots. Returns the
  // reader's result: 1 when at least one file was read.
  int Load(const std::vector<SearchRoot>& roots);
  // The same with the reader filled by read (one file, or bytes in memory);
  // returns what read returns.
  int LoadWith(const std::function<int(ZORRscCatalog&)>& read);

  // Every record, in index order.
  const std::vector<UserTypeRecord>& Records() const { return records_; }
  // The record of the entry that the library's lookup finds for userType:
  // the library's user type index answers, built once the records are filed
  // (the dictionary builds its own only in its own loads: filed one entry at
  // a time, its FindEntryByUserType scans every record, which made asking
  // for every user type quadratic), and the entry is tied back to its
  // record. Null when none.
  const UserTypeRecord* Lookup(const std::string& userType) const;
  // The reader, for its files, diagnostics and overrides.
  const ZORRscCatalog& Reader() const { return reader_; }

 private:
  ZORPLMUserTypeDictionary dictionary_;
  ZORRscCatalog reader_;
  ZORPLMUserTypeIndex userTypes_;  // views the dictionary's records
  std::vector<UserTypeRecord> records_;
  std::unordered_set<std::string> files_;  // the records' files (its nodes do not move)
  std::vector<std::pair<const ZORPLMUserTypeEntry*, const UserTypeRecord*>> recordOfEntry_;  // sorted by entry
};

// Attribute items as {name, value} objects, split as getUserTypeKbeInstance
// splits them (an item without "." is left out, as it leaves it out).
Json AttributeItemsJson(const ZORListValZORString& items);

// The index key under which the library files an entry of this catalogue key
// (read by a scratch dictionary's registration).
std::string IndexKeyOf(const std::string& key);

}  // namespace plmusertype
