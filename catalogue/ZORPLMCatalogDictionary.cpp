#include "ZORPLMCatalogDictionary.h"

#include <memory>
#include <new>

#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"

ZORPLMCatalogDictionary::ZORPLMCatalogDictionary() : EntryIndex(10) {}

ZORPLMCatalogDictionary::~ZORPLMCatalogDictionary() = default;

void ZORPLMCatalogDictionary::ProcessEntry(ZORString /*key*/, ZORString /*text*/) {}

void ZORPLMCatalogDictionary::LoadCatalog(ZORUnicodeString name, ZORUnicodeString pathList) {
  const ZORString catalogName = name.ConvertToChar();
  std::unique_ptr<ZORRscCatalog> reader;
  try {
    reader.reset(new ZORRscCatalog);
    if (reader->LoadRscCatalog(catalogName, pathList.ConvertToChar()) != 0) {
      ZORListValZORString keys;
      reader->GetCatalogKeys(keys);
      for (int i = 1; i <= keys.Size(); ++i) {
        ZORString text;
        // Each key is read once: it is handed on as it stands rather than copied.
        if (reader->GetCatalogRsc(keys[i], text, nullptr, 0) != 0) ProcessEntry(std::move(keys[i]), std::move(text));
      }
    }
  } catch (const std::bad_alloc&) {
    // Out of memory while creating the reader or reading: the entries handed
    // on so far stay, and the catalogue is released as after a failed load.
  }
  ZORRscCatalog::UnloadRscCatalog(catalogName);
  reader.reset();
}
