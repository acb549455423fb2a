#include "ZORPLMCatalogDictionary.h"

#include <memory>
#include <new>
#include <string>

#include "ZORRscCatalog.h"

namespace {

// Hands each entry of the reader to ProcessEntryBytes.
class EntryForwarder final : public ZORRscEntryVisitor {
 public:
  explicit EntryForwarder(ZORPLMCatalogDictionary& dictionary) : dictionary_(dictionary) {}

  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    dictionary_.ProcessEntryBytes(std::string_view(key, keySize), std::string_view(text, textSize));
  }

 private:
  ZORPLMCatalogDictionary& dictionary_;
};

}  // namespace

ZORPLMCatalogDictionary::ZORPLMCatalogDictionary() : EntryIndex(10) {}

ZORPLMCatalogDictionary::~ZORPLMCatalogDictionary() = default;

void ZORPLMCatalogDictionary::ProcessEntry(ZORString /*key*/, ZORString /*text*/) {}

void ZORPLMCatalogDictionary::ProcessEntryBytes(std::string_view key, std::string_view text) {
  try {
    ZORString keyCopy{std::string(key)};
    ZORString textCopy{std::string(text)};
    ProcessEntry(std::move(keyCopy), std::move(textCopy));
  } catch (const std::bad_alloc&) {
    // The copies of this one entry could not be made: it is skipped, as an
    // entry whose text cannot be read, and the others are still handed on.
  }
}

void ZORPLMCatalogDictionary::LoadCatalog(ZORUnicodeString name, ZORUnicodeString pathList) {
  const ZORString catalogName = name.ConvertToChar();
  bool readerOutOfMemory = false;
  {
    const std::unique_ptr<ZORRscCatalog> reader(new (std::nothrow) ZORRscCatalog);
    if (reader == nullptr) {
      readerOutOfMemory = true;
    } else if (reader->LoadRscCatalog(catalogName, pathList.ConvertToChar()) != 0) {
      // In key order, each entry once, straight from what the reader holds,
      // which gives its memory back as the records are built.
      EntryForwarder forwarder(*this);
      reader->TakeEntries(forwarder);
    } else {
      readerOutOfMemory = reader->LoadRanOutOfMemory();
    }
    ZORRscCatalog::UnloadRscCatalog(catalogName);
  }
  // Nothing was handed on: the caller learns that the catalogue is not
  // missing, only unread for now, and may try again.
  if (readerOutOfMemory) throw std::bad_alloc();
}
