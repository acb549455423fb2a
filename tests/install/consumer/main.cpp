#include "ZORPLMUserTypeServices.h"

int main() {
  ZORString userType("untouched");
  // No installation root is set: the lookup fails and leaves the text alone.
  const HRESULT hr = ZORPLMOldNewServices::getUserType("OldPart", userType);
  return ORVANE_QAF2_INTERNAL_ZORPLMUserTypeServices() == 1 && FAILED(hr) && userType == "untouched" ? 0 : 1;
}
