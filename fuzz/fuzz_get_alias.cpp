// ZORPLMOldNewServices::GetAlias on arbitrary type names, with an empty host
// installed (a type dictionary that knows no type, a PLM dictionary that knows
// no identifier) and no message catalogue on the search path. Invariants: no
// crash and no exception; an ordinary name gets itself as alias and E_FAIL; an
// encoded name (one holding "NotDefined_") with fewer than three tokens leaves
// the alias alone and gives E_FAIL, otherwise gets parts A and B and the
// remainder joined by "_" and the result 1; every host reference taken is
// released and the host records no misuse. The host's call records are
// cleared after every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ZORFuzzCheck.h"
#include "ZORPLMOldNewServices.h"
#include "ZORSimHost.h"
#include "ZORUnicodeString.h"

namespace {

struct EmptyHost {
  EmptyHost() {
    unsetenv("ZORInstallPath");
    unsetenv("ADL_ODT_IN");
    unsetenv("PLM_UserTypeDebug");
    installed = host.Install();
  }
  ZORSimHost host;
  bool installed = false;
};

// The tokens of the name as the 8-bit text of its UTF-16 form (ill-formed
// UTF-8 reads as U+FFFD), separated by runs of "_".
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string token;
  for (const char c : text) {
    if (c != '_') {
      token += c;
    } else if (!token.empty()) {
      tokens.push_back(token);
      token.clear();
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static EmptyHost empty;
  ZOR_FUZZ_CHECK(empty.installed);

  // Type names reach the library as C text: they end at the first NUL.
  std::string name(reinterpret_cast<const char*>(data), size);
  name = name.substr(0, name.find('\0'));
  const ZORString type(name.c_str());
  ZORUnicodeString alias("before");
  const HRESULT result = ZORPLMOldNewServices::GetAlias(type, alias);
  const std::string text = ZORUnicodeString(type).ConvertToChar().Bytes();

  if (name.find("NotDefined_") == std::string::npos) {
    ZOR_FUZZ_CHECK(result == E_FAIL);
    ZOR_FUZZ_CHECK(alias == ZORUnicodeString(type));
  } else {
    const std::vector<std::string> tokens = Tokens(text);
    if (tokens.size() < 3) {
      ZOR_FUZZ_CHECK(result == E_FAIL && alias == "before");
    } else {
      std::string joined = tokens[1] + "_" + tokens[2] + "_";
      for (std::size_t i = 3; i < tokens.size(); ++i) joined += tokens[i] + (i + 1 < tokens.size() ? "_" : "");
      ZOR_FUZZ_CHECK(result == S_FALSE);
      ZOR_FUZZ_CHECK(alias.ConvertToChar().Bytes() == joined);
    }
  }
  ZOR_FUZZ_CHECK(empty.host.OutstandingReferences().empty());
  ZOR_FUZZ_CHECK(empty.host.Errors().empty());
  // The host records every call it receives: cleared at every input, so that
  // memory stays bounded and a real leak stands out.
  empty.host.ClearCalls();
  return 0;
}
