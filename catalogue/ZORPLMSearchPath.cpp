// Installation roots from the environment, and the path-list texts handed to
// the resource catalogue reader.
#include "ZORGetEnv.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"

void ZORPLMUserTypeDictionary::GetSearchPath(ZORListValZORUnicodeString& roots) const {
  GetSearchPath(roots, ZORPLMModuleState::SearchPathCache());
}

void ZORPLMUserTypeDictionary::GetSearchPath(ZORListValZORUnicodeString& roots, ZORListValZORUnicodeString& cache) {
  roots.RemoveAll();
  if (cache.Size() == 0) {
    // An empty result is not remembered: the next call reads the environment again.
    SplitPathList(ZORUnicodeString(ZORGetEnv("ZORInstallPath")), cache);
    if (const char* overrideRoot = ZORGetEnv("ADL_ODT_IN")) cache.InsertAt(1, ZORUnicodeString(overrideRoot));
  }
  roots.Append(cache);
}

void ZORPLMUserTypeDictionary::SplitPathList(const ZORUnicodeString& text, ZORListValZORUnicodeString& items) {
  const ZORUnicodeString& separator = ZORPLMModuleState::PathListSeparator();
  items.RemoveAll();
  const int length = text.GetLengthInChar();
  if (length == 0) return;
  if (text.SubString(0, 1) == separator || text.SubString(length - 1, 1) == separator) return;
  int start = 0;
  for (int p = text.SearchSubString(separator, 0); p != -1; p = text.SearchSubString(separator, start)) {
    items.Append(text.SubString(start, p - start));
    start = p + 1;
  }
  items.Append(text.SubString(start, length - start));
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
