#include "ZORPLMUserTypeDictionary.h"

#include "ZORPLMModuleState.h"

ZORPLMUserTypeDictionary::ZORPLMUserTypeDictionary() : LateTypeCatalogLoaded(0) {}

ZORPLMUserTypeDictionary::~ZORPLMUserTypeDictionary() {
  // Every list, then every record: the records live in the blocks of
  // EntryStore, which go all at once, in time proportional to the blocks.
  for (int i = 1; i <= EntryIndex.Size(); ++i) delete static_cast<ZORPLMUserTypeEntryList*>(EntryIndex.ValueAt(i));
  userTypes_.Clear();
  lists_.Clear();
  EntryStore.Release();
  EntryIndex.RemoveAll();
  LoadedCatalogs.RemoveAll();
}

HRESULT ZORPLMUserTypeDictionary::LoadUserTypeCatalog(ZORUnicodeString group, ZORUnicodeString nameSuffix) {
  static const ZORUnicodeString baseName("PLMUserType");
  const ZORUnicodeString& folderSeparator = ZORPLMModuleState::FolderSeparator();

  const ZORUnicodeString catalogName = baseName + nameSuffix;
  const ZORUnicodeString catalogKey = group.IsEmpty() ? catalogName : group + folderSeparator + catalogName;
  if (LoadedCatalogs.Locate(catalogKey, 1) != 0) return S_OK;

  // Registration reads Group for every entry, so it is set before the load.
  Group = group.IsEmpty() ? ZORString("Default") : group.ConvertToChar();

  ZORListValZORUnicodeString folders;
  GetSearchPath(folders);
  for (int i = 1; i <= folders.Size(); ++i) {
    ZORUnicodeString folder = CatalogueFolder(folders[i]);
    if (!group.IsEmpty()) folder += folderSeparator + group;
    folders[i] = std::move(folder);
  }
  ZORUnicodeString pathList;
  JoinPathList(folders, pathList);

  // Once entries may have been filed, recording the attempt must not fail: a
  // catalogue left unrecorded would be loaded again by the next call and every
  // entry filed twice. The copy and the room for it are made beforehand. When
  // the reader runs out of memory, LoadCatalog throws before any entry is
  // filed: the attempt is not recorded, and the next call tries again.
  ZORUnicodeString attempted(catalogKey);
  LoadedCatalogs.Reserve(LoadedCatalogs.Size() + 1);
  LoadCatalog(catalogName, pathList);
  LoadedCatalogs.Append(std::move(attempted));
  return S_OK;
}
