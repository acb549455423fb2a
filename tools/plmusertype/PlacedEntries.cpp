#include "PlacedEntries.h"

#include <utility>

#include "ZORListValZORString.h"

namespace plmusertype {

std::vector<PlacedEntry> PlacedEntries(const ZORRscCatalog& reader) {
  std::vector<PlacedEntry> entries;
  ZORListValZORString keys;
  reader.GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    PlacedEntry entry;
    if (reader.GetCatalogRsc(key, entry.Text, nullptr, 0) == 0 ||
        reader.GetKeyOrigin(key, entry.File, entry.Line) == 0) {
      continue;
    }
    entry.Key = key;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace plmusertype
