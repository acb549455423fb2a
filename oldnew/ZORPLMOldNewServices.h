// ZORPLMOldNewServices: late type mapping, the attribute names and values of a
// user type, and the alias of a type name.
//
// The class holds no data; every service is a static function. getUserType and
// getUserTypeKbeInstance read the process-wide module dictionary, which fills
// itself on first demand without a lock: call them from one thread at a time.
// Once a catalogue is loaded, its lookups only read: after a call of
// getUserTypeKbeInstance that returned 0 (the user type catalogue is in),
// any number of threads may call getUserTypeKbeInstance at once; likewise
// getUserType once a call of it returned 0. Calls that may still load (the
// first ones, or those after a failed load) stay one at a time.
//
// A catalogue load is whole or nothing: when it cannot complete (memory ran
// out, or a catalogue file exists but cannot be read now, such as a file
// locked by another process), nothing of it is kept, the call answers
// E_OUTOFMEMORY or E_FAIL, and a later call reads the catalogue again; after
// the k-th such failure in a row the next 2^k - 1 calls (at most 1023) answer
// at once with the same result, so that a host short of memory is not slowed
// down by a read at every call.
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
  // E_FAIL and userType untouched when it does not or when no catalogue file
  // is found (looked for again at the next call); E_OUTOFMEMORY or E_FAIL,
  // userType untouched, when the load could not complete (see above).
  ExportedByZORPLMUserTypeServices static HRESULT getUserType(const ZORString& lateType, ZORString& userType);

  // The attribute names and values that the user type catalogue "PLMUserType"
  // declares for userType. When an entry declares userType, names and values
  // receive two new lists (the caller owns and deletes both; the pointers they
  // held before are overwritten, not released); otherwise both are left as they
  // were. The result is 0 in both cases, so it cannot tell a hit from a miss:
  // set both pointers to null before the call and test them after it. An entry
  // without attributes still gives two (empty) lists; when memory runs out,
  // a pointer may come back null even for a hit, so delete each that is not.
  // When the user type catalogue cannot be read whole (memory ran out:
  // E_OUTOFMEMORY; a file cannot be read now: E_FAIL), both pointers are left
  // as they were: nothing of the catalogue is kept, and a later call reads it
  // again (see above).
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
