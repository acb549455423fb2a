// The two-step lookup of a type name, shared by the alias and icon services: a
// name may name a knowledge type or a PLM specialization (user) type.
//
// The knowledge type lookup always comes first. The specialization lookup is
// made, into the same handle, only when the first one failed (negative code)
// or left the handle null. The result is the code of the last lookup made,
// exactly as the host gave it; type is null afterwards when neither found a
// type. The caller passes a null handle. Stateless: any thread on which the
// host services may be called.
#pragma once

#include "ZORIType_var.h"
#include "ZORResult.h"
#include "ZORString.h"

HRESULT ZORPLMLookUpType(const ZORString& name, ZORIType_var& type);
