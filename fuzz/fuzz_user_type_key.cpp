// The user type key parser on arbitrary keys. Invariants: parsing never fails;
// every attribute item holds exactly one "."; qualifier, name and suffix are
// parts of the head (the key before its first "."); a key without "." gives no
// part at all; the registration files the entry under the index key built from
// the same name and suffix.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ZORFuzzCheck.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORPLMUserTypeKey.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const ZORString key(bytes);
  const ZORPLMUserTypeKey parts(key);

  ZORString qualifier, name, suffix;
  ZORListValZORString attributes;
  parts.GetQualifier(qualifier);
  parts.GetName(name);
  parts.GetSuffix(suffix);
  parts.GetAttributes(attributes);

  const std::size_t dot = bytes.find('.');
  if (dot == std::string::npos) {
    ZOR_FUZZ_CHECK(qualifier.IsEmpty() && name.IsEmpty() && suffix.IsEmpty() && attributes.Size() == 0);
  } else {
    const std::string head = bytes.substr(0, dot);
    for (const ZORString* part : {&qualifier, &name, &suffix}) {
      ZOR_FUZZ_CHECK(head.find(part->Bytes()) != std::string::npos);
    }
  }
  for (const ZORString& item : attributes) {
    const std::string& text = item.Bytes();
    const std::size_t first = text.find('.');
    ZOR_FUZZ_CHECK(first != std::string::npos && text.find('.', first + 1) == std::string::npos);
  }

  // The registration of the same key: one record, filed under Default_Name.Suffix
  // (with the marker in front when the key holds it), carrying the parser's items.
  ZORPLMUserTypeDictionary dictionary;
  dictionary.Group = "Default";
  dictionary.ProcessEntry(key, "Text");
  ZORString indexKey = dictionary.BuildIndexKey(name, suffix);
  if (bytes.find("AdditionnalPropagation") != std::string::npos) indexKey = "AdditionnalPropagation" + indexKey;
  ZORPLMUserTypeEntryList* list = nullptr;
  dictionary.LocateEntryList(indexKey, list);
  ZOR_FUZZ_CHECK(dictionary.EntryIndex.Size() == 1 && list != nullptr && list->Size() == 1);
  const ZORPLMUserTypeEntry* record = list->EntryAt(1);
  ZOR_FUZZ_CHECK(record != nullptr && record->HasUserType("Text") && record->AttributeItems() == attributes);
  return 0;
}
