// A host program over the installed library and a host services module of its
// own, which knows no type and answers the specialization lookup with
// E_UNEXPECTED: the library, used as installed, answers from that module.
#include <cstdio>

#include "ZORPLMUserTypeServices.h"

int main() {
  int failures = 0;
  auto check = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "consumer: %s\n", what);
      ++failures;
    }
  };

  // The binding's own code comes through, and the alias stays as passed.
  ZORUnicodeString alias("kept");
  const HRESULT hr = ZORPLMUserTypeServices::GetAlias("Bolt", alias);
  check(hr == static_cast<HRESULT>(0x8000FFFFL), "GetAlias does not pass the binding's code on");
  check(alias == "kept", "GetAlias wrote an alias for an unknown type");

  // No message catalogue and no type dictionary: the name itself, with E_FAIL.
  ZORUnicodeString shown;
  check(ZORPLMOldNewServices::GetAlias("Bolt", shown) == E_FAIL && shown == "Bolt",
        "ZORPLMOldNewServices::GetAlias does not fall back to the name");

  if (failures == 0) std::puts("consumer: ok");
  return failures == 0 ? 0 : 1;
}
