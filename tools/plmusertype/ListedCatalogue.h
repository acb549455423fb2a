// The user type catalogue as `list` shows it: every record that the library's
// registration files, in index order, with the catalogue key that made it,
// the file and line of that definition, and whether it is the one that the
// library's user type lookup finds.
//
// One windowed read of the files (ZORRscCatalog::ReadEntries) gives each
// definition with its place; the first definition of each key (folder order,
// then file order) is registered with a ZORPLMUserTypeDictionary of its own,
// under the group of the library's own loads, "Default", in the reader's key
// order, as the library's load registers it. No file's bytes are kept: only
// the dictionary, one copy of each file's path, and per record a few numbers
// and the bytes of its key that the library's record does not hold (a usual
// key is its record's qualifier, name, suffix and items, joined as written,
// then what follows them, such as ".Type.X"; that is checked against the
// key's bytes, and a key of any other form is kept whole). Index order is
// that of UserTypeCatalogue: the dictionary's index keys in order, and within
// one index key the order of registration. `list` is what needs this form;
// the commands that also report on the files' contents (check, why) keep
// UserTypeCatalogue, which holds the whole reader.
//
// Owns everything it returns; the views are valid as long as the object.
// Load is called once; it throws std::bad_alloc when memory runs out (the
// read's included), leaving the object only to be destroyed. One thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ToolEnvironment.h"
#include "ZORPLMFiledKeys.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORPLMUserTypeEntry.h"

namespace plmusertype {

class ListedCatalogue {
 public:
  ListedCatalogue() = default;
  ListedCatalogue(const ListedCatalogue&) = delete;
  ListedCatalogue& operator=(const ListedCatalogue&) = delete;

  // Reads "PLMUserType" from the catalogue folders of roots, once. Returns
  // the reader's result: 1 when at least one file was read; 0 otherwise
  // (none found, or a file could not be read for now), with no record.
  int Load(const std::vector<SearchRoot>& roots);

  // The records, 0 .. Size() - 1, in index order.
  std::size_t Size() const noexcept { return records_.size(); }
  const ZORPLMUserTypeEntry& Entry(std::size_t i) const noexcept { return *records_[i].entry; }
  // The catalogue key, exactly as read.
  std::string Key(std::size_t i) const;
  std::string_view UserType(std::size_t i) const noexcept { return records_[i].entry->UserTypeView(); }
  std::string_view IndexKey(std::size_t i) const { return dictionary_.EntryIndex.KeyViewAt(records_[i].indexKey); }
  const std::string& File(std::size_t i) const noexcept { return files_[records_[i].file]; }
  int Line(std::size_t i) const noexcept { return static_cast<int>(records_[i].line); }
  // True for the record that the library's lookup of its user type finds.
  bool InForce(std::size_t i) const noexcept { return inForce_[i]; }

 private:
  class Registration;
  // Copies of the keys' bytes, one after the other in blocks of kBlockBytes
  // (a longer piece gets a block of its own): a copy costs its bytes.
  class KeyBlocks {
   public:
    const char* Store(std::string_view key);

   private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t left_ = 0;
    char* next_ = nullptr;
  };
  // How a key is rebuilt from its record's fields and the bytes kept, as the
  // registration remembers the keys it filed.
  using Form = ZORPLMFiledKeys::Form;
  struct Record {
    const ZORPLMUserTypeEntry* entry;  // owned by dictionary_
    const char* kept;                  // in keys_
    // A catalogue file holds at most 256 MiB, so 30 bits hold any size.
    std::uint32_t keptSize : 30;
    std::uint32_t form : 2;  // a Form
    std::uint32_t indexKey;  // position in dictionary_.EntryIndex (1 ..)
    std::uint32_t file;      // in files_
    std::uint32_t line;
  };

  static bool IsKeyOf(const Record& record, std::string_view key) noexcept;
  void PutInIndexOrder();

  ZORPLMUserTypeDictionary dictionary_;
  KeyBlocks keys_;
  std::vector<std::string> files_;  // by position in the reader's files read
  std::vector<Record> records_;
  std::vector<bool> inForce_;
};

}  // namespace plmusertype
