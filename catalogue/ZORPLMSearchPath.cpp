// Installation roots from the environment, each root's catalogue folder, and
// the path-list texts handed to the resource catalogue reader. How "ZORInstallPath" splits and which
// "ADL_ODT_IN" values count is the platform's one rule (ZORPathList.h), which
// the message search follows too. An empty root names no folder of the
// installation: extended with resources\plmusertype it would lead to the root
// of the drive or of the file system, where anyone may create that folder. It
// is left out; the roots after it still count.
#include <string_view>
#include <utility>

#include "ZORGetEnv.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORPathList.h"

void ZORPLMUserTypeDictionary::GetSearchPath(ZORListValZORUnicodeString& roots) const {
  GetSearchPath(roots, ZORPLMModuleState::SearchPathCache());
}

void ZORPLMUserTypeDictionary::GetSearchPath(ZORListValZORUnicodeString& roots, ZORListValZORUnicodeString& cache) {
  if (cache.IsEmpty()) {
    // Computed aside and stored whole: memory running out on the way leaves
    // the cache empty, to be computed again by the next call, never a part of
    // the roots. An empty result is not remembered either.
    ZORListValZORUnicodeString items;
    // The roots as the environment gave them: on POSIX systems bytes, which
    // need not be UTF-8, kept as they are for the catalogue folders.
    SplitPathList(ZORUnicodeString::FromNativeBytes(ZORGetEnv("ZORInstallPath")), items);
    ZORListValZORUnicodeString fresh;
    if (const char* overrideRoot = ZORGetEnv("ADL_ODT_IN")) {
      const ZORUnicodeString root = ZORUnicodeString::FromNativeBytes(overrideRoot);
      const std::u16string_view units(root.Units());
      if (!ZORIsIgnoredOverrideRoot(units) && ZORIsSearchRoot(units)) fresh.Append(root);
    }
    for (int i = 1; i <= items.Size(); ++i) {
      if (ZORIsSearchRoot(std::u16string_view(items[i].Units()))) fresh.Append(std::move(items[i]));
    }
    cache = std::move(fresh);
  }
  ZORListValZORUnicodeString copy(cache);
  roots = std::move(copy);
}

void ZORPLMUserTypeDictionary::SplitPathList(const ZORUnicodeString& text, ZORListValZORUnicodeString& items) {
  ZORListValZORUnicodeString split;
  for (const std::u16string_view item : ZORSplitInstallPath(std::u16string_view(text.Units()))) {
    split.Append(ZORUnicodeString(std::u16string(item)));
  }
  items = std::move(split);
}

void ZORPLMUserTypeDictionary::JoinPathList(const ZORListValZORUnicodeString& folders, ZORUnicodeString& pathList) {
  const ZORUnicodeString& separator = ZORPLMModuleState::PathListSeparator();
  ZORUnicodeString joined;
  for (int i = 1; i <= folders.Size(); ++i) {
    joined += folders[i];
    joined += separator;
  }
  pathList = std::move(joined);
}

ZORUnicodeString ZORPLMUserTypeDictionary::CatalogueFolder(const ZORUnicodeString& root) {
  // Made once, on first use (C++ guards the initialisation), then shared by
  // every load.
  static const ZORUnicodeString resources("resources");
  static const ZORUnicodeString plmusertype("plmusertype");
  const ZORUnicodeString& separator = ZORPLMModuleState::FolderSeparator();
  return root + separator + resources + separator + plmusertype;
}
