// Registration of user type entries: every entry that the catalogue reader
// hands over becomes its own record, filed under its index key
// Group "_" Name "." Suffix (with "AdditionnalPropagation" in front when the
// catalogue key contains that marker). Records are never merged.
//
// A key is read once, into views of its bytes; the record is built from those
// views straight into the dictionary's blocks, and the index key is looked for
// by its parts: the key's text is built only for a list seen for the first time.
#include <memory>
#include <new>
#include <string>

#include "ZORPLMUserTypeDictionary.h"
#include "ZORPLMUserTypeKey.h"

namespace {

constexpr std::string_view kPropagationMarker = "AdditionnalPropagation";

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

ZORPLMUserTypeEntry* ZORPLMUserTypeDictionary::FillEntry(const ZORPLMUserTypeKey::PartViews& parts,
                                                         std::string_view text) noexcept {
  return ZORPLMUserTypeEntry::Create(EntryStore, {parts.Qualifier, parts.Name, parts.Suffix, parts.Items, text});
}

void ZORPLMUserTypeDictionary::ProcessEntry(ZORString key, ZORString text) {
  ProcessEntryBytes(key.Bytes(), text.Bytes());
}

void ZORPLMUserTypeDictionary::ProcessEntryBytes(std::string_view keyBytes, std::string_view text) {
  try {
    const std::string_view marker =
        keyBytes.find(kPropagationMarker) != std::string_view::npos ? kPropagationMarker : std::string_view();
    ZORPLMUserTypeKey::PartViews parts;
    ZORPLMUserTypeKey::ReadParts(keyBytes, keyScratch_, parts);
    // A record that cannot be stored is filed as a null slot.
    ZORPLMUserTypeEntry* const record = FillEntry(parts, text);

    const ZORPLMEntryListTable::Pieces pieces = {marker, Group.Bytes(), "_", parts.Name, ".", parts.Suffix};
    const std::uint64_t hash = ZORPLMEntryListTable::Hash(pieces);
    if (ZORPLMUserTypeEntryList* const list = lists_.Find(hash, pieces)) {
      list->Append(record);
      EntryIndexChanged();
      return;
    }
    // A list that cannot be allocated leaves nowhere to file the record: the
    // entry is dropped (its bytes stay unused in the block until unload).
    std::unique_ptr<ZORPLMUserTypeEntryList> list(new (std::nothrow) ZORPLMUserTypeEntryList(0));
    if (list == nullptr) return;
    list->Append(record);
    std::string indexKey;
    indexKey.reserve(marker.size() + Group.Bytes().size() + parts.Name.size() + parts.Suffix.size() + 2);
    for (const std::string_view piece : pieces) indexKey.append(piece.data(), piece.size());
    InsertEntryList(ZORString(std::move(indexKey)), list.get());
    list.release();  // the index holds it now
  } catch (const std::bad_alloc&) {
    // Out of memory: this entry is dropped; what was filed before stays.
  }
}
