#include "ZORPLMModuleState.h"

namespace {

// Members are constructed in declaration order and destroyed in reverse.
struct ModuleState {
  ZORPLMUserTypeDictionary Dictionary;
  const ZORUnicodeString PathListSeparator{";"};
  const ZORUnicodeString FolderSeparator{"\\"};
  ZORListValZORUnicodeString SearchPathCache;
};

ModuleState State;

}  // namespace

namespace ZORPLMModuleState {

ZORPLMUserTypeDictionary& Dictionary() { return State.Dictionary; }
const ZORUnicodeString& PathListSeparator() { return State.PathListSeparator; }
const ZORUnicodeString& FolderSeparator() { return State.FolderSeparator; }
ZORListValZORUnicodeString& SearchPathCache() { return State.SearchPathCache; }

}  // namespace ZORPLMModuleState
