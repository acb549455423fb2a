// The type under which an object is presented in the user interface: the
// host presentation service's choice, with one rule of this library on top: a
// knowledge object that supports "PLMCoreReference" and whose "V_usage" value
// is exactly "3DPart" is presented as the knowledge type "3DPart" (when that
// type does not exist, presentedType keeps what the failed lookup left in it).
//
// presentedType is written in place and never cleared; host result codes are
// not looked at. Stateless: any thread on which the host services may be
// called. May throw std::bad_alloc; the exported functions catch it.
#pragma once

#include "ZORIKbeObject_var.h"
#include "ZORIPLMComponent.h"
#include "ZORIType_var.h"
#include "ZORResult.h"

// E_INVALIDARG (presentedType untouched) for a null object, else 0.
HRESULT ZORPLMPresentedType(const ZORIKbeObject_var& object, ZORIType_var& presentedType);
// E_INVALIDARG for a null component, else 0, also when the component leads to
// no knowledge object (presentedType untouched then).
HRESULT ZORPLMPresentedType(ZORIPLMComponent* component, ZORIType_var& presentedType);
