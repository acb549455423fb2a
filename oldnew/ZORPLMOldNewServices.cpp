// Exported late type and knowledge instance services: thin forwarders to the
// process-wide module dictionary.
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMOldNewServices.h"

HRESULT ZORPLMOldNewServices::getUserType(const ZORString& lateType, ZORString& userType) {
  return ZORPLMGuarded([&] { return ZORPLMModuleState::Dictionary().LookupLateType(lateType, userType); });
}

HRESULT ZORPLMOldNewServices::getUserTypeKbeInstance(const ZORString& userType, ZORListValZORString*& names,
                                                     ZORListValZORString*& values) {
  return ZORPLMGuarded(
      [&] { return ZORPLMModuleState::Dictionary().LookupKbeInstance(userType, names, values); });
}
