// Registration of user type entries: every entry that the catalogue reader
// hands over becomes its own record, filed under its index key
// Group "_" Name "." Suffix (with "AdditionnalPropagation" in front when the
// catalogue key contains that marker). Records are never merged.
#include <memory>
#include <new>
#include <string>

#include "ZORPLMUserTypeDictionary.h"
#include "ZORPLMUserTypeKey.h"

namespace {

const char* const kPropagationMarker = "AdditionnalPropagation";

// Sets the five fields of entry from the parts of its key and its text.
void FillFromParts(ZORString qualifier, ZORString name, ZORString suffix, ZORListValZORString attributes,
                   const ZORString& text, ZORPLMUserTypeEntry* entry) {
  entry->SetQualifier(std::move(qualifier));
  entry->SetName(std::move(name));
  entry->SetSuffix(std::move(suffix));
  entry->SetAttributes(std::move(attributes));
  ZORPLMUserTypeName userType;
  userType.Set(text);
  entry->SetUserType(std::move(userType));
}

}  // namespace

ZORString ZORPLMUserTypeDictionary::BuildIndexKey(ZORString name, ZORString suffix) const {
  std::string indexKey;
  indexKey.reserve(Group.Bytes().size() + name.Bytes().size() + suffix.Bytes().size() + 2);
  indexKey += Group.Bytes();
  indexKey += '_';
  indexKey += name.Bytes();
  indexKey += '.';
  indexKey += suffix.Bytes();
  return ZORString(std::move(indexKey));
}

void ZORPLMUserTypeDictionary::FillEntry(ZORString key, ZORString text, ZORPLMUserTypeEntry*& entry) {
  ZORPLMUserTypeKey parts(std::move(key));
  if (entry == nullptr) return;
  ZORString qualifier, name, suffix;
  ZORListValZORString attributes;
  parts.TakeParts(qualifier, name, suffix, attributes);
  FillFromParts(std::move(qualifier), std::move(name), std::move(suffix), std::move(attributes), text, entry);
}

void ZORPLMUserTypeDictionary::ProcessEntry(ZORString key, ZORString text) {
  // Until the record sits in a list that the index holds, this function owns
  // it: running out of memory on the way drops the entry and leaks nothing.
  std::unique_ptr<ZORPLMUserTypeEntryList> newList;
  try {
    const bool propagation = key.Bytes().find(kPropagationMarker) != std::string::npos;
    // A record that cannot be allocated is filed as a null slot.
    std::unique_ptr<ZORPLMUserTypeEntry> record(new (std::nothrow) ZORPLMUserTypeEntry);

    // The key is read once; its parts serve both the index key and the record
    // (what FillEntry would read again from the same key).
    ZORString qualifier, name, suffix;
    ZORListValZORString attributes;
    ZORPLMUserTypeKey(std::move(key)).TakeParts(qualifier, name, suffix, attributes);
    ZORString indexKey = BuildIndexKey(name, suffix);
    if (propagation) indexKey = ZORString(kPropagationMarker) + indexKey;

    if (record != nullptr) {
      FillFromParts(std::move(qualifier), std::move(name), std::move(suffix), std::move(attributes), text,
                    record.get());
    }

    ZORPLMUserTypeEntryList* list = nullptr;
    LocateEntryList(indexKey, list);
    if (list == nullptr) {
      // A list that cannot be allocated leaves nowhere to file the record:
      // the entry is dropped.
      newList.reset(new (std::nothrow) ZORPLMUserTypeEntryList(0));
      if (newList == nullptr) return;
      list = newList.get();
    }
    list->Append(record.get());
    record.release();  // the list holds it now; the index takes both below
    try {
      InsertEntryList(std::move(indexKey), list);
    } catch (...) {
      if (newList != nullptr) delete newList->EntryAt(newList->Size());
      throw;
    }
    newList.release();
  } catch (const std::bad_alloc&) {
    // Out of memory: this entry is dropped; what was filed before stays.
  }
}
