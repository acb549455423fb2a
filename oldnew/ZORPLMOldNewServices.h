// ZORPLMOldNewServices: late type mapping, the attribute names and values of a
// user type, and the alias of a type name.
//
// The class holds no data; every service is a static function. getUserType and
// getUserTypeKbeInstance read the process-wide module dictionary, which fills
// itself on first demand without a lock: call them from one thread at a time.
// GetAlias keeps no state of the library (besides a debug flag read once) and
// may be called from any thread on which the host services may be called.
// No exception leaves any of these functions.
#pragma once

#include "ZORListValZORString.h"
#include "ZORPLMUserTypeServicesExport.h"
#include "ZORResult.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZORPLMOldNewServices {
 public:
  // The user type that the late type catalogue "PLMLateTypeToUserType" maps
  // lateType to. 0 and userType set when the catalogue holds lateType;
  // E_FAIL and userType untouched when it does not or cannot be loaded (the
  // load is tried again at the next call until it succeeds).
  ExportedByZORPLMUserTypeServices static HRESULT getUserType(const ZORString& lateType, ZORString& userType);

  // The attribute names and values that the user type catalogue "PLMUserType"
  // declares for userType. When an entry declares userType, names and values
  // receive two new lists (the caller owns and deletes both; the pointers they
  // held before are overwritten, not released); otherwise both are left as they
  // were. The result is 0 in both cases, so it cannot tell a hit from a miss:
  // set both pointers to null before the call and test them after it. An entry
  // without attributes still gives two (empty) lists; when memory runs out,
  // a pointer may come back null even for a hit, so delete each that is not.
  // When memory runs out while the user type catalogue is being read (the
  // first call), the result is E_OUTOFMEMORY and both pointers are left as
  // they were: nothing of the catalogue is kept, and the next call reads it again.
  //
  //   ZORListValZORString* names = nullptr;
  //   ZORListValZORString* values = nullptr;
  //   ZORPLMOldNewServices::getUserTypeKbeInstance(userType, names, values);
  //   const bool declared = names != nullptr || values != nullptr;
  //   ...
  //   delete names;
  //   delete values;
  ExportedByZORPLMUserTypeServices static HRESULT getUserTypeKbeInstance(const ZORString& userType,
                                                                         ZORListValZORString*& names,
                                                                         ZORListValZORString*& values);

  // The alias of a type name: the message of the catalogue "PLMUserType"
  // (result 0), else the type dictionary's display name or the name itself
  // (result E_FAIL with a usable alias). A name holding "NotDefined_" is read as
  // an encoded PLM type identifier instead: the PLM dictionary's text for it
  // (the host's code), else its parts joined by "_" (result 1); with fewer than
  // three "_"-separated parts, E_FAIL and alias untouched.
  //
  // The result says where the alias came from, not whether there is one: an
  // ordinary name always leaves a usable alias, and E_FAIL only means that the
  // message catalogue had no translation. ZORPLMUserTypeServices::GetAlias asks
  // only the host's knowledge typing and passes on its lookup's code, so a type
  // whose display name both give (no message) is E_FAIL here and a success
  // there. Use this one for what a user reads, that one for a type's own
  // display name.
  ExportedByZORPLMUserTypeServices static HRESULT GetAlias(const ZORString& type, ZORUnicodeString& alias);

  // The class has no data: assignment changes nothing and returns the object.
  ExportedByZORPLMUserTypeServices ZORPLMOldNewServices& operator=(const ZORPLMOldNewServices& other);
  ExportedByZORPLMUserTypeServices ZORPLMOldNewServices& operator=(ZORPLMOldNewServices&& other);
};
