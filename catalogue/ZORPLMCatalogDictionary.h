// ZORPLMCatalogDictionary: a dictionary filled from resource catalogues.
//
// Two virtual operations: ProcessEntry handles one catalogue entry (this
// class ignores it), and LoadCatalog reads one resource catalogue and hands
// every entry to ProcessEntry, each once, the first definition of a key
// winning (folder order, then file order), as the reader reads it
// (ZORRscCatalog::ReadEntries). Nothing of the reader is kept once LoadCatalog
// returns. Running out of memory is signalled by std::bad_alloc, as inside
// the whole catalogue layer (ZORPLMUserTypeDictionary.h). Not synchronised:
// one thread at a time.
//
// The destructor is not virtual and is protected: a module dictionary is never
// destroyed through a pointer to this class.
#pragma once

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
  // that cannot be found simply hands on no entry. When memory runs out (in
  // the reader or in ProcessEntry) it throws std::bad_alloc; the entries
  // handed on before stay where ProcessEntry put them, so a class that must
  // keep nothing of a failed load files through a staging of its own (the
  // module dictionary's loads do).
  virtual void LoadCatalog(ZORUnicodeString name, ZORUnicodeString pathList);

  // Keys of the user type catalogues whose loading was attempted, in order.
  ZORListValZORUnicodeString LoadedCatalogs;
  // Index key to a ZORPLMUserTypeEntryList; owned by the derived module
  // dictionary, never by the index itself.
  ZORHashDicoS EntryIndex;

 protected:
  ~ZORPLMCatalogDictionary();
};
