// A host program built against the installed package: the library's own
// header from the library's folder, the simulated host from its own.
#include <cstdio>

#include "ZORPLMUserTypeServices.h"
#include "ZORSimHost.h"

int main() {
  int failures = 0;
  auto check = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "consumer: %s\n", what);
      ++failures;
    }
  };

  check(ORVANE_QAF2_INTERNAL_ZORPLMUserTypeServices() == 1, "the marker does not answer 1");

  // No installation root is set: the lookup fails and leaves the text alone.
  ZORString userType("untouched");
  const HRESULT late = ZORPLMOldNewServices::getUserType("OldPart", userType);
  check(FAILED(late) && userType == "untouched", "getUserType without a root");

  // The library answers from the host services module the program loads:
  // here the simulated host, which the program links.
  {
    ZORSimHost host;
    host.AddKnowledgeType("Bolt").Display("Hex bolt");
    check(host.Install(), "the simulated host does not install");
    ZORUnicodeString alias;
    const HRESULT hr = ZORPLMUserTypeServices::GetAlias("Bolt", alias);
    check(SUCCEEDED(hr) && alias == ZORUnicodeString("Hex bolt"), "GetAlias through the simulated host");
    check(host.OutstandingReferences().empty(), "references left outstanding");
  }

  if (failures == 0) std::puts("consumer: ok");
  return failures == 0 ? 0 : 1;
}
