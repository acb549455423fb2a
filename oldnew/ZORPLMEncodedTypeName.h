// Which type names ZORPLMOldNewServices::GetAlias reads as an encoded PLM type
// identifier: those that hold "NotDefined_" anywhere. The one statement of the
// rule, for the alias resolution and for the tool support that explains its
// answers. Pure; any thread may call it.
#pragma once

#include "ZORString.h"

inline bool ZORPLMIsEncodedTypeName(const ZORString& type) { return type.FindPosition("NotDefined_", 0) != -1; }
