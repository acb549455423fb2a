#include "ZORPLMUserTypeDictionary.h"

#include <new>
#include <utility>

#include "ZORPLMModuleState.h"

ZORPLMUserTypeDictionary::ZORPLMUserTypeDictionary() : LateTypeCatalogLoaded(0) {}

ZORPLMUserTypeDictionary::~ZORPLMUserTypeDictionary() {
  // Every list, then every record: records and the registrar's lists live in
  // the blocks of EntryStore, which go all at once, in time proportional to
  // the blocks.
  EntryIndex.EachValueFrom(1, [](void* list) {
    ZORPLMUserTypeEntryList::Destroy(static_cast<ZORPLMUserTypeEntryList*>(list));
  });
  userTypes_.Clear();
  EntryStore.Release();
  EntryIndex.RemoveAll();
  LoadedCatalogs.RemoveAll();
}

HRESULT ZORPLMUserTypeDictionary::LoadUserTypeCatalog(ZORUnicodeString group, ZORUnicodeString nameSuffix) {
  try {
    return LoadUserTypeCatalogOnce(group, nameSuffix);
  } catch (const std::bad_alloc&) {
    // Before the load began (the catalogue's name and key): nothing changed.
    return E_OUTOFMEMORY;
  }
}

HRESULT ZORPLMUserTypeDictionary::LoadUserTypeCatalogOnce(const ZORUnicodeString& group,
                                                          const ZORUnicodeString& nameSuffix) {
  static const ZORUnicodeString baseName("PLMUserType");
  const ZORUnicodeString& folderSeparator = ZORPLMModuleState::FolderSeparator();

  const ZORUnicodeString catalogName = baseName + nameSuffix;
  const ZORUnicodeString catalogKey = group.IsEmpty() ? catalogName : group + folderSeparator + catalogName;
  if (LoadedCatalogs.Locate(catalogKey, 1) != 0) return S_OK;

  // The back-off of this catalogue, made before the load so that a load that
  // runs out of memory can still be noted (without room for it, nothing is
  // tried: the call answers at once).
  LoadFailure* failure = nullptr;
  for (LoadFailure& f : userTypeFailures_) {
    if (f.Key == catalogKey) failure = &f;
  }
  if (failure == nullptr) {
    userTypeFailures_.push_back(LoadFailure{catalogKey, ZORBackOff(), S_OK});
    failure = &userTypeFailures_.back();
  }
  if (failure->BackOff.SkipThisCall()) return failure->Result;

  HRESULT result = E_OUTOFMEMORY;
  try {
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

    // Recording the attempt must not fail once the load is in: the copy and
    // the room for it are made beforehand.
    ZORUnicodeString attempted(catalogKey);
    LoadedCatalogs.Reserve(LoadedCatalogs.Size() + 1);
    result = ReadUserTypeCatalog(catalogName, pathList);
    if (SUCCEEDED(result)) LoadedCatalogs.Append(std::move(attempted));
  } catch (const std::bad_alloc&) {
    result = E_OUTOFMEMORY;
  }

  if (SUCCEEDED(result)) {
    failure->BackOff.Succeeded();
  } else {
    failure->Result = result;
    failure->BackOff.Failed();
  }
  return result;
}

HRESULT ZORPLMUserTypeDictionary::ReadUserTypeCatalog(const ZORUnicodeString& catalogName,
                                                      const ZORUnicodeString& pathList) {
  // Built aside: the records and new lists in a store of this load, the user
  // type index in an index of its own. Only a load that completed is swapped
  // in; any other leaves the dictionary as it was.
  ZORPLMEntryStore staging;
  ZORPLMEntryRegistrar registrar(Group.Bytes(), EntryIndex, staging);
  ZORPLMUserTypeIndex userTypes;
  ZORRscLoadOutcome outcome = ZORRscLoadOutcome::OutOfMemory;
  try {
    ZORRscCatalog reader;
    reader.ReadEntries(catalogName.ConvertToChar(), pathList.ConvertToChar(), registrar);
    registrar.ForgetKeys();  // before the index is built: the load's peak is the lower for it
    outcome = reader.LoadOutcome();
    if (outcome == ZORRscLoadOutcome::Read || outcome == ZORRscLoadOutcome::NothingFound) userTypes.Build(EntryIndex);
  } catch (const std::bad_alloc&) {
    outcome = ZORRscLoadOutcome::OutOfMemory;
  }
  if (outcome == ZORRscLoadOutcome::OutOfMemory || outcome == ZORRscLoadOutcome::TryLater) {
    registrar.Rollback();
    staging.Release();
    return outcome == ZORRscLoadOutcome::OutOfMemory ? E_OUTOFMEMORY : E_FAIL;
  }
  registrar.Commit();
  EntryStore.Adopt(staging);
  userTypes_.Swap(userTypes);
  return S_OK;
}

void ZORPLMUserTypeDictionary::ProcessEntry(ZORString key, ZORString text) {
  ZORPLMEntryRegistrar registrar(Group.Bytes(), EntryIndex, EntryStore);
  try {
    registrar.File(key.Bytes(), text.Bytes());
  } catch (...) {
    registrar.Rollback();
    throw;
  }
  registrar.Commit();
  // Lookups scan until the next load builds the index again.
  userTypes_.Clear();
}

ZORString ZORPLMUserTypeDictionary::BuildIndexKey(ZORString name, ZORString suffix) const {
  std::string indexKey;
  ZORPLMEntryRegistrar::IndexKey(std::string_view(), Group.Bytes(), name.Bytes(), suffix.Bytes(), indexKey);
  return ZORString(std::move(indexKey));
}
