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
// library and never reads a catalogue: every call asks the host's knowledge
// typing and navigation services again, so it may be called from any thread on
// which those host services may be called.
//
// Ownership, for every function below: handles (_var) given back hold their own
// reference; a component pointer is borrowed for the call only; every raw
// reference the library obtains from the host is given back before it returns.
// Out-parameters are written only where a function says so; otherwise they are
// left as the caller passed them.
//
// Memory running out: a load that ran out of memory reports E_OUTOFMEMORY,
// keeps nothing partial in the process and is tried again by the next call
// (the search path too is computed aside and stored only when complete; the
// message catalogue of GetAlias, only one of its sources, then counts as
// giving no message and is tried again later). Out-parameters are written
// whole or not at all: a call that runs out of memory leaves them as the
// caller passed them.
#pragma once

#include "ZORIKbeObject_var.h"
#include "ZORIPLMComponent.h"
#include "ZORIType_var.h"
#include "ZORPLMID.h"
#include "ZORPLMOldNewServices.h"
#include "ZORPLMTypeId_Classification.h"
#include "ZORPLMUserTypeServicesExport.h"
#include "ZORResult.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZORPLMUserTypeServices {
 public:
  // --- Aliases, icons and identifiers -----------------------------------------
  // A type name is looked up as a knowledge type first and, only when that
  // fails or finds nothing, as a PLM specialization (user) type. The result is
  // the code of the last lookup made (or of the icon service), passed on as the
  // host gave it: a name that neither lookup knows leaves the out-parameter
  // alone and may still give a non-negative code.

  // alias := the type's display name (also when empty).
  //
  // The same display name comes back with different codes from the two GetAlias
  // functions, because their codes answer different questions. Here the code is
  // the host's type lookup: a known type "Bolt" displayed "Hex bolt" gives
  // "Hex bolt" and the lookup's success. ZORPLMOldNewServices::GetAlias gives
  // what a user reads (a message of the catalogue "PLMUserType" first, encoded
  // "NotDefined_" names decoded) and its code says whether a translation was
  // found: for the same "Bolt" without a message it gives "Hex bolt" too, taken
  // from the type dictionary as a fallback, with E_FAIL. This one never reads
  // the message catalogue.
  //
  // The code alone does not tell a miss either: a name that no lookup knows
  // leaves alias alone with whatever code the last lookup gave (a success is
  // possible), while a found type always writes its display name, possibly
  // empty. Pass a text that no display name is, and see whether it changed.
  ExportedByZORPLMUserTypeServices static HRESULT GetAlias(const ZORString& type, ZORUnicodeString& alias);
  // The same; classification and the last argument are not looked at.
  ExportedByZORPLMUserTypeServices static HRESULT GetAlias(const ZORString& type, ZORUnicodeString& alias,
                                                           ZORPLMTypeId_Classification classification,
                                                           ZORString unused);
  // icon := the type's icon name, whenever a type was found (empty when the
  // icon service wrote nothing); the result is then the icon service's code.
  ExportedByZORPLMUserTypeServices static HRESULT GetIcon(const ZORString& type, ZORString& icon);

  // userTypeId := the name of the type presented for component (see
  // GetObjectTypeToPresentInUI). E_INVALIDARG for a null component; 0 otherwise,
  // also when no type is presented (userTypeId then untouched).
  ExportedByZORPLMUserTypeServices static HRESULT GetUserTypeId(ZORIPLMComponent* component, ZORString& userTypeId);
  // GetIcon / GetAlias of the component's user type identifier; when it has
  // none, nothing is looked up and the result is GetUserTypeId's.
  ExportedByZORPLMUserTypeServices static HRESULT GetIconName(ZORIPLMComponent* component, ZORString& icon);
  ExportedByZORPLMUserTypeServices static HRESULT GetUserNameW(ZORIPLMComponent* component,
                                                               ZORUnicodeString& userName);

  // --- Presentation type and type tests -----------------------------------------
  // presentedType := the type that the host's presentation service chooses,
  // except that a "PLMCoreReference" whose "V_usage" is "3DPart" is presented as
  // the knowledge type "3DPart". The handle is written, never cleared: test it
  // for null, a result of 0 does not mean that a type was found.
  // E_INVALIDARG for a null object; 0 otherwise.
  ExportedByZORPLMUserTypeServices static HRESULT GetObjectTypeToPresentInUI(ZORIKbeObject_var& object,
                                                                             ZORIType_var& presentedType);
  // The same for the knowledge object reached from plmId; 0 always.
  ExportedByZORPLMUserTypeServices static HRESULT GetObjectTypeToPresentInUI(ZORPLMID& plmId,
                                                                             ZORIType_var& presentedType);
  // The same for the knowledge object of component (the component itself when
  // it offers one, else the one reached through its identificator).
  // E_INVALIDARG for a null component; 0 otherwise.
  ExportedByZORPLMUserTypeServices static HRESULT GetObjectTypeToPresentInUI(ZORIPLMComponent* component,
                                                                             ZORIType_var& presentedType);
  // The host's primary type of object, with the host's result code.
  ExportedByZORPLMUserTypeServices static HRESULT GetPrimaryType(ZORIKbeObject_var& object,
                                                                 ZORIType_var& primaryType);
  // 1 when the knowledge object supports the knowledge type named typeName
  // (knowledge types only), 0 otherwise, also for anything null or not found.
  ExportedByZORPLMUserTypeServices static unsigned char IsA(ZORIKbeObject_var& object, ZORString typeName);
  ExportedByZORPLMUserTypeServices static unsigned char IsA(ZORPLMID& plmId, ZORString typeName);
  ExportedByZORPLMUserTypeServices static unsigned char IsA(ZORIPLMComponent* component, ZORString typeName);

  // --- Exposure and classification ------------------------------------------------
  // exposed := 1 first, then the host's answer for the component's
  // identificator; then, unless "Exposed_No_Hardcoding" is set (read at every
  // call), 0 when the component is one of six fixed non-exposed types.
  // E_FAIL for a null component (exposed is 1 then); 0 otherwise.
  ExportedByZORPLMUserTypeServices static HRESULT IsExposed(ZORIPLMComponent* component, unsigned char& exposed);
  // 1 when the name of the type that the host's presentation service chooses
  // for the component holds "DPXDEC", 0 otherwise.
  ExportedByZORPLMUserTypeServices static unsigned char IsDPXDEC(ZORIPLMComponent* component);

  // The class has no data: assignment changes nothing and returns the object.
  ExportedByZORPLMUserTypeServices ZORPLMUserTypeServices& operator=(const ZORPLMUserTypeServices& other);
  ExportedByZORPLMUserTypeServices ZORPLMUserTypeServices& operator=(ZORPLMUserTypeServices&& other);
};

// Marker that a host looks up by its plain name to recognise this library; returns 1.
extern "C" ExportedByZORPLMUserTypeServices int ORVANE_QAF2_INTERNAL_ZORPLMUserTypeServices();
