// ZORPLMCatalogDictionary: a dictionary filled from resource catalogues.
//
// LoadCatalog reads one resource catalogue from end to end and hands every
// readable entry, in key order (each once, without a key list or a lookup per
// key), to ProcessEntryBytes, which passes copies of its bytes to
// ProcessEntry; a derived class overrides either to decide what becomes of an
// entry; this class ignores every entry.
// The catalogue is released again before LoadCatalog returns, whatever
// happened. Not synchronised: one thread at a time.
//
// The destructor is not virtual and is protected: a module dictionary is never
// destroyed through a pointer to this class.
#pragma once

#include <string_view>

#include "ZORHashDicoS.h"
#include "ZORListValZORUnicodeString.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZORPLMCatalogDictionary {
 public:
  ZORPLMCatalogDictionary();
  ZORPLMCatalogDictionary(const ZORPLMCatalogDictionary&) = delete;
  ZORPLMCatalogDictionary& operator=(const ZORPLMCatalogDictionary&) = delete;

  // Handles one catalogue entry; here the two strings are simply released.
  virtual void ProcessEntry(ZORString key, ZORString text);
  // Loads the catalogue name from the folders of pathList (";"-separated) and
  // hands each readable entry to ProcessEntry. Reports nothing: a catalogue
  // that cannot be found simply hands on no entry. The one exception is memory
  // running out while the reader creates or loads the catalogue: then no entry
  // was handed on, the reader is gone, and std::bad_alloc is thrown, so that
  // the caller does not take the catalogue for missing.
  virtual void LoadCatalog(ZORUnicodeString name, ZORUnicodeString pathList);
  // What LoadCatalog hands each entry to: key and text are valid only during
  // the call. Here each is copied into a ZORString for ProcessEntry (an entry
  // whose copies cannot be made is skipped); a class that reads the bytes
  // once overrides it to spare the two copies on every entry.
  virtual void ProcessEntryBytes(std::string_view key, std::string_view text);

  // Keys of the user type catalogues whose loading was attempted, in order.
  ZORListValZORUnicodeString LoadedCatalogs;
  // Index key to a heap-allocated ZORPLMUserTypeEntryList; owned by the
  // derived module dictionary, never by the index itself.
  ZORHashDicoS EntryIndex;

 protected:
  ~ZORPLMCatalogDictionary();
};
