#include "ZORPLMCatalogDictionary.h"

#include <new>
#include <string>

#include "ZORRscCatalog.h"

namespace {

// Hands each entry of the reader to ProcessEntry, as two strings.
class EntryForwarder final : public ZORRscEntryVisitor {
 public:
  explicit EntryForwarder(ZORPLMCatalogDictionary& dictionary) : dictionary_(dictionary) {}

  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    dictionary_.ProcessEntry(ZORString(std::string(key, keySize)), ZORString(std::string(text, textSize)));
  }

 private:
  ZORPLMCatalogDictionary& dictionary_;
};

}  // namespace

ZORPLMCatalogDictionary::ZORPLMCatalogDictionary() : EntryIndex(10) {}

ZORPLMCatalogDictionary::~ZORPLMCatalogDictionary() = default;

void ZORPLMCatalogDictionary::ProcessEntry(ZORString /*key*/, ZORString /*text*/) {}

void ZORPLMCatalogDictionary::LoadCatalog(ZORUnicodeString name, ZORUnicodeString pathList) {
  const ZORString catalogName = name.ConvertToChar();
  ZORRscCatalog reader;
  EntryForwarder forwarder(*this);
  reader.ReadEntries(catalogName, pathList.ConvertToChar(), forwarder);
  ZORRscCatalog::UnloadRscCatalog(catalogName);
  if (reader.LoadOutcome() == ZORRscLoadOutcome::OutOfMemory) throw std::bad_alloc();
}
