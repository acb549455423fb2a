// The public header of ZORPLMUserTypeServices.
//
// A host includes this one header and links the library. It declares the two
// exported service classes, ZORPLMOldNewServices (late types, attribute values
// of user types, aliases of type names) and ZORPLMUserTypeServices (aliases,
// icons, identifiers, presentation types, type tests and exposure of types and
// PLM components), and includes every type their signatures need.
//
// Both classes hold no data; every service is a static function, and no
// exception leaves any of them. ZORPLMUserTypeServices keeps no state of the
// library and may be called from any thread on which the host services may be
// called.
#pragma once

#include "ZORPLMOldNewServices.h"
#include "ZORPLMUserTypeServicesExport.h"
#include "ZORResult.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZORPLMUserTypeServices {
 public:
  // The class has no data: assignment changes nothing and returns the object.
  ExportedByZORPLMUserTypeServices ZORPLMUserTypeServices& operator=(const ZORPLMUserTypeServices& other);
  ExportedByZORPLMUserTypeServices ZORPLMUserTypeServices& operator=(ZORPLMUserTypeServices&& other);
};

// Marker that a host looks up by its plain name to recognise this library; returns 1.
extern "C" ExportedByZORPLMUserTypeServices int ORVANE_QAF2_INTERNAL_ZORPLMUserTypeServices();
