// A host that links the library and provides no host services module. It must
// never run: were it to, the library would have bound some other module.
#include <cstdio>

#include "ZORPLMUserTypeServices.h"

int main() {
  ZORUnicodeString alias;
  const HRESULT hr = ZORPLMUserTypeServices::GetAlias("Bolt", alias);
  std::printf("bare: answered 0x%08lx\n", static_cast<unsigned long>(hr));
  return 0;
}
