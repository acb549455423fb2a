// ZORPLMUserTypeDictionary: the module dictionary, the one object that holds
// the library's catalogue state.
//
// It remembers which user type catalogues were loaded (LoadedCatalogs), files
// every user type entry read from them as a record in EntryIndex, and keeps the
// late type catalogue open once it was read. It owns every record and entry
// list that its registration creates and frees them only when it is destroyed:
// the lists one by one, the records with the blocks of EntryStore that hold
// them. The process holds one instance (see ZORPLMModuleState.h); tests make
// their own. Not synchronised: the services that use it are called by one
// thread at a time (FindEntryByUserType, although const, builds its index on
// the way).
//
// The members are defined where their subsystem lives, and are grouped below
// by the file that defines them. The registration (entries/) belongs to the
// user type entries, yet it is an override of this class, which the catalogue
// store (catalogue/) declares: that is why this header, in catalogue/, includes
// the record and entry list headers, and why entries/ZORPLMEntryRegistration.cpp
// includes this header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ZORListValZORString.h"
#include "ZORListValZORUnicodeString.h"
#include "ZORPLMCatalogDictionary.h"
#include "ZORPLMEntryListTable.h"
#include "ZORPLMEntryStore.h"
#include "ZORPLMUserTypeEntry.h"
#include "ZORPLMUserTypeEntryList.h"
#include "ZORPLMUserTypeIndex.h"
#include "ZORPLMUserTypeKey.h"
#include "ZORResult.h"
#include "ZORRscCatalog.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZORPLMUserTypeDictionary final : public ZORPLMCatalogDictionary {
 public:
  // --- catalogue/ZORPLMUserTypeDictionary.cpp: lifecycle and loading -------
  ZORPLMUserTypeDictionary();
  // Frees every entry list, then the blocks that hold the records, then
  // empties LoadedCatalogs; the fields go in reverse order.
  ~ZORPLMUserTypeDictionary();

  // Loads the user type catalogue "PLMUserType" + nameSuffix (under the
  // sub-folder group when not empty) once; later calls for the same catalogue
  // return at once. A catalogue that could not be found is still recorded as
  // attempted and never looked for again. Returns 0; when memory runs out
  // while the reader reads the catalogue, throws std::bad_alloc instead, with
  // nothing filed and nothing recorded, so that the next call tries again.
  HRESULT LoadUserTypeCatalog(ZORUnicodeString group, ZORUnicodeString nameSuffix);

  // --- catalogue/ZORPLMSearchPath.cpp: the catalogue search path -----------
  // Search path: the value of "ADL_ODT_IN" when set (left out when it holds
  // ";"), then the items of "ZORInstallPath"; an empty root (an empty
  // "ADL_ODT_IN", an empty item between two ";") is left out, because it names
  // no folder of the installation. The first non-empty result is
  // cached for the process, computed aside and stored whole; roots is replaced
  // whole, or left as it was when memory runs out (std::bad_alloc).
  void GetSearchPath(ZORListValZORUnicodeString& roots) const;
  // The same against a cache of the caller's (the process-wide one above).
  static void GetSearchPath(ZORListValZORUnicodeString& roots, ZORListValZORUnicodeString& cache);
  // Items of a ";"-separated text, by the platform's one rule (ZORPathList.h):
  // a text that begins or ends with ";" gives none.
  static void SplitPathList(const ZORUnicodeString& text, ZORListValZORUnicodeString& items);
  // Every folder followed by ";", the last one included.
  static void JoinPathList(const ZORListValZORUnicodeString& folders, ZORUnicodeString& pathList);
  // root\resources\plmusertype: the folder under one root in which both
  // catalogue loaders (and the tool, through ZORPLMToolSupport) look for their
  // files. "\" stands between folder names whatever the system; the reader
  // turns it into a native path. Throws std::bad_alloc when memory runs out.
  static ZORUnicodeString CatalogueFolder(const ZORUnicodeString& root);

  // --- catalogue/ZORPLMEntryIndex.cpp: the entry index ---------------------
  // Stores list under indexKey (a key already present keeps one entry). The
  // list's records must come from EntryStore (ZORPLMUserTypeEntry::Create).
  void InsertEntryList(ZORString indexKey, ZORPLMUserTypeEntryList* list);
  void LocateEntryList(ZORString indexKey, ZORPLMUserTypeEntryList*& list) const;
  // The first record, in index order, whose user type text equals text; null
  // when none. The first lookup after a change scans; from the second on the
  // answer comes from an index built by one such scan (the same answer).
  void FindEntryByUserType(const ZORString& text, ZORPLMUserTypeEntry*& entry) const;
  // The full scan in index order, which the index must always agree with.
  ZORPLMUserTypeEntry* ScanEntriesByUserType(std::string_view text) const noexcept;

  // --- entries/ZORPLMEntryRegistration.cpp: registration -------------------
  // Registration of one user type entry: a new record filed under the entry's
  // index key.
  void ProcessEntry(ZORString key, ZORString text) override;
  // The same straight from the reader's bytes, without copying them first.
  void ProcessEntryBytes(std::string_view key, std::string_view text) override;
  // Group "_" name "." suffix.
  ZORString BuildIndexKey(ZORString name, ZORString suffix) const;
  // The record of an entry whose key was read into parts, built in EntryStore;
  // null when no storage can be had (the registration then files a null slot).
  ZORPLMUserTypeEntry* FillEntry(const ZORPLMUserTypeKey::PartViews& parts, std::string_view text) noexcept;

  // --- oldnew/ZORPLMLateTypeCatalog.cpp: the late type catalogue -----------
  // "PLMLateTypeToUserType": 0 and userType set when it maps lateType; E_FAIL
  // and userType untouched otherwise. The load is tried at every call until it
  // succeeds, then kept.
  HRESULT LookupLateType(const ZORString& lateType, ZORString& userType);
  HRESULT LoadLateTypeCatalog(ZORRscCatalog& catalogue);

  // --- oldnew/ZORPLMKbeInstanceLookup.cpp ----------------------------------
  // Attribute names and values of the first record that declares userType.
  // Throws std::bad_alloc where LoadUserTypeCatalog does.
  HRESULT LookupKbeInstance(const ZORString& userType, ZORListValZORString*& names, ZORListValZORString*& values);

  // --- oldnew/ZORPLMMessageAlias.cpp ---------------------------------------
  // The message of type in the message catalogue "PLMUserType": 0 when it is
  // not empty, E_FAIL otherwise. Uses no field.
  HRESULT GetMessageAlias(const ZORString& type, ZORUnicodeString& alias);

  // --- fields ---------------------------------------------------------------
  ZORString Group;
  ZORRscCatalog LateTypeCatalog;
  std::int32_t LateTypeCatalogLoaded;
  // The blocks that hold every record of EntryIndex.
  ZORPLMEntryStore EntryStore;

 private:
  // Forgets the user type index: EntryIndex changed.
  void EntryIndexChanged() noexcept;

  ZORPLMEntryListTable lists_;           // index key (by its parts) to its list, as in EntryIndex
  std::string keyScratch_;               // the key parser's working copy, reused
  mutable ZORPLMUserTypeIndex userTypes_;
  mutable int scansSinceChange_ = 0;
};
