// The late type catalogue "PLMLateTypeToUserType": late type name to user type
// name, read from every root's resources\plmusertype folder on first demand and
// then kept open in the module dictionary.
#include "ZORPLMUserTypeDictionary.h"

HRESULT ZORPLMUserTypeDictionary::LookupLateType(const ZORString& lateType, ZORString& userType) {
  if (LateTypeCatalogLoaded == 0) {
    if (SUCCEEDED(LoadLateTypeCatalog(LateTypeCatalog))) LateTypeCatalogLoaded = 1;
    if (LateTypeCatalogLoaded == 0) return E_FAIL;
  }
  ZORString text;
  if (LateTypeCatalog.GetCatalogRsc(lateType, text, nullptr, 0) > 0) {
    userType = std::move(text);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT ZORPLMUserTypeDictionary::LoadLateTypeCatalog(ZORRscCatalog& catalogue) {
  ZORListValZORUnicodeString folders;
  GetSearchPath(folders);
  for (int i = 1; i <= folders.Size(); ++i) folders[i] = CatalogueFolder(folders[i]);
  ZORUnicodeString pathList;
  JoinPathList(folders, pathList);
  return catalogue.LoadRscCatalog("PLMLateTypeToUserType", pathList.ConvertToChar()) == 1 ? S_OK : E_FAIL;
}
