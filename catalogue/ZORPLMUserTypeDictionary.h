// ZORPLMUserTypeDictionary: the module dictionary, the one object that holds
// the library's catalogue state.
//
// It remembers which user type catalogues were loaded (LoadedCatalogs), files
// every user type entry read from them as a record in EntryIndex, and keeps the
// late type catalogue open once it was read. It owns every record and entry
// list that its registration creates and frees them only when it is destroyed.
// The process holds one instance (see ZORPLMModuleState.h); tests make their
// own. Not synchronised: the services that use it are called by one thread at
// a time.
#pragma once

#include <cstdint>

#include "ZORListValZORString.h"
#include "ZORListValZORUnicodeString.h"
#include "ZORPLMCatalogDictionary.h"
#include "ZORPLMUserTypeEntry.h"
#include "ZORPLMUserTypeEntryList.h"
#include "ZORResult.h"
#include "ZORRscCatalog.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZORPLMUserTypeDictionary final : public ZORPLMCatalogDictionary {
 public:
  ZORPLMUserTypeDictionary();
  // Frees every record and entry list, then the fields in reverse order.
  ~ZORPLMUserTypeDictionary();

  // Registration of one user type entry: a new record filed under the entry's
  // index key (see ZORPLMEntryRegistration.cpp).
  void ProcessEntry(ZORString key, ZORString text) override;

  // Loads the user type catalogue "PLMUserType" + nameSuffix (under the
  // sub-folder group when not empty) once; later calls for the same catalogue
  // return at once. A catalogue that could not be loaded is still recorded as
  // attempted and never looked for again. Always returns 0.
  HRESULT LoadUserTypeCatalog(ZORUnicodeString group, ZORUnicodeString nameSuffix);

  // Search path: the value of "ADL_ODT_IN" when set (left out when it holds
  // ";"), then the items of "ZORInstallPath". The first non-empty result is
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

  // Entry index.
  void InsertEntryList(ZORString indexKey, ZORPLMUserTypeEntryList* list);
  void LocateEntryList(ZORString indexKey, ZORPLMUserTypeEntryList*& list) const;
  // The first record, in index order, whose user type text equals text; null when none.
  void FindEntryByUserType(const ZORString& text, ZORPLMUserTypeEntry*& entry) const;

  // Registration helpers.
  ZORString BuildIndexKey(ZORString name, ZORString suffix) const;
  void FillEntry(ZORString key, ZORString text, ZORPLMUserTypeEntry*& entry);

  // Late type catalogue "PLMLateTypeToUserType": 0 and userType set when it
  // maps lateType; E_FAIL and userType untouched otherwise. The load is tried
  // at every call until it succeeds, then kept.
  HRESULT LookupLateType(const ZORString& lateType, ZORString& userType);
  HRESULT LoadLateTypeCatalog(ZORRscCatalog& catalogue);

  // Attribute names and values of the first record that declares userType.
  HRESULT LookupKbeInstance(const ZORString& userType, ZORListValZORString*& names, ZORListValZORString*& values);

  // The message of type in the message catalogue "PLMUserType": 0 when it is
  // not empty, E_FAIL otherwise. Uses no field.
  HRESULT GetMessageAlias(const ZORString& type, ZORUnicodeString& alias);

  ZORString Group;
  ZORRscCatalog LateTypeCatalog;
  std::int32_t LateTypeCatalogLoaded;
};
