// The late type catalogue "PLMLateTypeToUserType": late type name to user type
// name, read from every root's resources\plmusertype folder on first demand and
// then kept in the module dictionary: only the winning entries, no reader.
#include <new>
#include <string>

#include "ZORPLMUserTypeDictionary.h"

HRESULT ZORPLMUserTypeDictionary::LookupLateType(const ZORString& lateType, ZORString& userType) {
  if (LateTypeCatalogLoaded == 0) {
    if (lateTypeBackOff_.SkipThisCall()) return lateTypeFailure_;
    const ZORRscLoadOutcome outcome = ReadLateTypeCatalog(LateTypeCatalog);
    if (outcome == ZORRscLoadOutcome::Read) {
      LateTypeCatalogLoaded = 1;
      lateTypeBackOff_.Succeeded();
    } else if (outcome == ZORRscLoadOutcome::NothingFound) {
      // Not there yet: looked for again at the next call.
      return E_FAIL;
    } else {
      lateTypeFailure_ = outcome == ZORRscLoadOutcome::OutOfMemory ? E_OUTOFMEMORY : E_FAIL;
      lateTypeBackOff_.Failed();
      return lateTypeFailure_;
    }
  }
  std::string_view text;
  if (!LateTypeCatalog.Find(lateType.Bytes(), text)) return E_FAIL;
  userType = ZORString(std::string(text));
  return S_OK;
}

HRESULT ZORPLMUserTypeDictionary::LoadLateTypeCatalog(ZORTextMap& catalogue) {
  switch (ReadLateTypeCatalog(catalogue)) {
    case ZORRscLoadOutcome::Read:
      return S_OK;
    case ZORRscLoadOutcome::OutOfMemory:
      return E_OUTOFMEMORY;
    case ZORRscLoadOutcome::NothingFound:
    case ZORRscLoadOutcome::TryLater:
      break;
  }
  return E_FAIL;
}

ZORRscLoadOutcome ZORPLMUserTypeDictionary::ReadLateTypeCatalog(ZORTextMap& catalogue) {
  try {
    ZORListValZORUnicodeString folders;
    GetSearchPath(folders);
    for (int i = 1; i <= folders.Size(); ++i) folders[i] = CatalogueFolder(folders[i]);
    ZORUnicodeString pathList;
    JoinPathList(folders, pathList);
    // Read into a map of its own, swapped in only when the read completed.
    ZORTextMap read;
    ZORRscCatalog reader;
    reader.ReadEntries("PLMLateTypeToUserType", pathList.ConvertToChar(), read);
    const ZORRscLoadOutcome outcome = reader.LoadOutcome();
    if (outcome == ZORRscLoadOutcome::Read) {
      read.Finish();
      catalogue.Swap(read);
    }
    return outcome;
  } catch (const std::bad_alloc&) {
    return ZORRscLoadOutcome::OutOfMemory;
  }
}
