// The alias (display name) and icon name of a type name, found by the two-step
// type lookup (ZORPLMTypeLookup.h). Unlike ZORPLMOldNewServices::GetAlias, no
// message catalogue is read and encoded names get no special reading.
//
// Results are host codes passed on unchanged: the lookup's code, or for an
// icon of a found type the icon service's. When no type is found the
// out-parameter is left as it was. Stateless: any thread on which the host
// services may be called. May throw std::bad_alloc; the exported functions
// catch it.
#pragma once

#include "ZORResult.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

// alias := the found type's DisplayName, also when that is empty.
HRESULT ZORPLMTypeAlias(const ZORString& type, ZORUnicodeString& alias);
// icon := the 8-bit text of what the icon service (flag 1) left in a fresh
// string, whatever its code: empty when it wrote nothing.
HRESULT ZORPLMTypeIcon(const ZORString& type, ZORString& icon);
