// A host program over the installed library and the module beside it: it asks
// the library for an alias and an icon, which the library gets from the
// module's knowledge types, and checks that every reference the module handed
// out was given back.
#include <cstdio>

#include "MyHostServices.h"
#include "ZORPLMUserTypeServices.h"

int main() {
  int failures = 0;
  auto check = [&failures](bool ok, const char* what) {
    if (!ok) {
      std::fprintf(stderr, "my_host: %s\n", what);
      ++failures;
    }
  };

  ZORUnicodeString alias;
  check(SUCCEEDED(ZORPLMUserTypeServices::GetAlias("Bolt", alias)) && alias == "Hex bolt",
        "the alias of Bolt is not its display name");
  ZORString icon;
  check(SUCCEEDED(ZORPLMUserTypeServices::GetIcon("Bolt", icon)) && icon == "I_Bolt",
        "the icon of Bolt is not I_Bolt");
  ZORString none("kept");
  check(FAILED(ZORPLMUserTypeServices::GetIcon("Washer", none)) && none == "kept",
        "an unknown type changed the icon");
  check(MyHostServicesLiveObjects() == 0, "references left outstanding");

  std::printf("my_host: alias \"%s\", icon \"%s\"\n", alias.c_str(), icon.c_str());
  if (failures == 0) std::puts("my_host: ok");
  return failures == 0 ? 0 : 1;
}
