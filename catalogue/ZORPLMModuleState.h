// The process-wide state of the library: the module dictionary, the separator
// constants ";" and "\", and the search path cache.
//
// They are created when the library is loaded, in that order, before any
// service can run, and destroyed when it is unloaded, in reverse order (the
// module dictionary last, after every function-local constant). They are
// members of one object defined in one translation unit, which is what fixes
// that order. Not synchronised: see ZORPLMUserTypeDictionary.
#pragma once

#include "ZORListValZORUnicodeString.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORUnicodeString.h"

namespace ZORPLMModuleState {

ZORPLMUserTypeDictionary& Dictionary();
const ZORUnicodeString& PathListSeparator();
const ZORUnicodeString& FolderSeparator();
ZORListValZORUnicodeString& SearchPathCache();

}  // namespace ZORPLMModuleState
