// ZORPLMUserTypeDictionary: the module dictionary, the one object that holds
// the library's catalogue state.
//
// It remembers which user type catalogues were loaded (LoadedCatalogs), files
// every user type entry read from them as a record in EntryIndex, and keeps
// the late type catalogue's winning entries once it was read. It owns every
// record and entry list that its registration creates and frees them only
// when it is destroyed: the lists one by one, the records and lists with the
// blocks of EntryStore that hold them. The process holds one instance (see
// ZORPLMModuleState.h); tests make their own.
//
// Every load is whole or nothing: a load that cannot complete (memory ran out
// anywhere, or a file exists but cannot be read now) keeps nothing of itself,
// is not recorded, and is tried again by a later call, after repeated
// failures not at every call (ZORBackOff.h).
//
// Threads: the loads change the dictionary without a lock, so the services
// that may load (LookupLateType, LookupKbeInstance) are called by one thread
// at a time. Once a catalogue is loaded, a lookup of it only reads: any number
// of threads may then look up at once, as long as no thread loads meanwhile.
//
// Running out of memory, one way in this layer: std::bad_alloc, from every
// operation that allocates (the search path, the entry index, ProcessEntry,
// the registration, copying a lookup's answer). Only the loads
// (LoadUserTypeCatalog, LoadLateTypeCatalog) catch it, because a failed load
// is recorded for the back-off, and turn it into their E_OUTOFMEMORY result,
// which the lookups pass on; any other std::bad_alloc reaches the exported
// function's barrier (ZORPLMExceptionBarrier.h), which answers E_OUTOFMEMORY.
//
// The members are defined where their subsystem lives, and are grouped below
// by the file that defines them. The registration itself is the
// ZORPLMEntryRegistrar (entries/), which this class builds with its Group,
// EntryIndex and a store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ZORBackOff.h"
#include "ZORListValZORString.h"
#include "ZORListValZORUnicodeString.h"
#include "ZORPLMCatalogDictionary.h"
#include "ZORPLMEntryRegistrar.h"
#include "ZORPLMEntryStore.h"
#include "ZORPLMUserTypeEntry.h"
#include "ZORPLMUserTypeEntryList.h"
#include "ZORPLMUserTypeIndex.h"
#include "ZORPLMUserTypeKey.h"
#include "ZORResult.h"
#include "ZORRscCatalog.h"
#include "ZORString.h"
#include "ZORTextMap.h"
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
  // attempted and never looked for again: 0. A load that cannot complete
  // keeps nothing and is not recorded: E_OUTOFMEMORY when memory ran out,
  // E_FAIL when a file could not be read now; the calls that the back-off
  // answers at once give the same result. When the load succeeds, the user
  // type index is built before it returns.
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
  // when none. Only reads: from the index that the last load built, or, when
  // entries were filed one by one since (ProcessEntry), by a full scan.
  void FindEntryByUserType(const ZORString& text, ZORPLMUserTypeEntry*& entry) const;
  // The full scan in index order, which the index always agrees with.
  ZORPLMUserTypeEntry* ScanEntriesByUserType(std::string_view text) const noexcept;

  // --- catalogue/ZORPLMUserTypeDictionary.cpp: registration --------------
  // Registration of one user type entry (ZORPLMEntryRegistrar): a new record
  // filed under the entry's index key, committed at once. Throws
  // std::bad_alloc when memory runs out, with nothing of the entry filed.
  void ProcessEntry(ZORString key, ZORString text) override;
  // Group "_" name "." suffix.
  ZORString BuildIndexKey(ZORString name, ZORString suffix) const;

  // --- oldnew/ZORPLMLateTypeCatalog.cpp: the late type catalogue -----------
  // "PLMLateTypeToUserType": 0 and userType set when it maps lateType; E_FAIL
  // and userType untouched otherwise (E_OUTOFMEMORY when its load ran out of
  // memory). A load that found no file is tried again at the next call; one
  // that could not complete, with the back-off. Once loaded, kept.
  HRESULT LookupLateType(const ZORString& lateType, ZORString& userType);
  // Reads the catalogue's winning entries into catalogue, whole or not at
  // all: 0 when a file was read, E_FAIL when none was found or one could not
  // be read now, E_OUTOFMEMORY when memory ran out; catalogue is replaced
  // only on success.
  HRESULT LoadLateTypeCatalog(ZORTextMap& catalogue);

  // --- oldnew/ZORPLMKbeInstanceLookup.cpp ----------------------------------
  // Attribute names and values of the first record that declares userType.
  // When the catalogue's load fails, its result, with names and values untouched.
  HRESULT LookupKbeInstance(const ZORString& userType, ZORListValZORString*& names, ZORListValZORString*& values);

  // --- oldnew/ZORPLMMessageAlias.cpp ---------------------------------------
  // The message of type in the message catalogue "PLMUserType": 0 when it is
  // not empty, E_FAIL otherwise. Uses no field.
  HRESULT GetMessageAlias(const ZORString& type, ZORUnicodeString& alias);

  // --- fields ---------------------------------------------------------------
  ZORString Group;
  // The late type catalogue's winning entries (late type name to user type).
  ZORTextMap LateTypeCatalog;
  std::int32_t LateTypeCatalogLoaded;
  // The blocks that hold every record and list of EntryIndex.
  ZORPLMEntryStore EntryStore;

 private:
  // A user type catalogue whose last loads failed.
  struct LoadFailure {
    ZORUnicodeString Key;
    ZORBackOff BackOff;
    HRESULT Result = S_OK;
  };
  HRESULT LoadUserTypeCatalogOnce(const ZORUnicodeString& group, const ZORUnicodeString& nameSuffix);
  HRESULT ReadUserTypeCatalog(const ZORUnicodeString& catalogName, const ZORUnicodeString& pathList);
  ZORRscLoadOutcome ReadLateTypeCatalog(ZORTextMap& catalogue);

  ZORPLMUserTypeIndex userTypes_;
  std::vector<LoadFailure> userTypeFailures_;
  ZORBackOff lateTypeBackOff_;
  HRESULT lateTypeFailure_ = E_FAIL;
};
