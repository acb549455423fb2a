// ZORPLMOldNewServices::GetAlias: the text under which a type name is shown.
//
// An ordinary name is a key of the message catalogue "PLMUserType"; without a
// message the knowledge type dictionary's display name stands in, and without
// that the name itself. A name that holds "NotDefined_" anywhere encodes a PLM
// type identifier in its "_"-separated tokens (1 ignored, 2 = part A, 3 =
// part B, the rest = the remainder); its alias is the PLM dictionary's
// translated text for that identifier or, failing that, the parts joined by
// "_". When "PLM_UserTypeDebug" was set at the first decoration (read once and
// kept for the process), encoded aliases end with the parts as a decoration.
// alias is written whole or not at all: when memory runs out (E_OUTOFMEMORY)
// it keeps the text the caller had put in it.
//
// No field of the module dictionary is read or changed; the only state is the
// debug flag, whose one-time initialisation C++ guards, so any thread on which
// the host services may be called may call this. The PLM dictionary type that
// the lookup hands out is given back once on every path.
#include <utility>
#include <vector>

#include "ZORAdpProtectedDictionaryServices.h"
#include "ZORGetEnv.h"
#include "ZORGlobalFunctions.h"
#include "ZORIAdpType.h"
#include "ZORIType_var.h"
#include "ZORITypeDictionary_var.h"
#include "ZORPLMEncodedTypeName.h"
#include "ZORPLMExceptionBarrier.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMOldNewServices.h"
#include "ZORPLMRawReference.h"
#include "ZORPLMType.h"
#include "ZORPLMTypeId.h"
#include "ZORToken.h"

namespace {

constexpr const char* kTokenSeparator = "_";

// Read the first time an encoded alias reaches its decoration, then kept.
bool DebugDecorationWanted() {
  static const bool wanted = ZORGetEnv("PLM_UserTypeDebug") != nullptr;
  return wanted;
}

// Result E_FAIL whenever the message catalogue gave nothing, even though alias
// then holds a usable text: callers tell a translated alias by the 0.
HRESULT OrdinaryAlias(const ZORString& type, ZORUnicodeString& alias) {
  ZORUnicodeString built;
  const HRESULT result = ZORPLMModuleState::Dictionary().GetMessageAlias(type, built);
  if (result != S_OK) {
    const ZORITypeDictionary_var dictionary = ZORGlobalFunctions::GetTypeDictionary();
    if (!dictionary.IsNull()) {
      ZORIType_var found;
      dictionary->FindTypeByName(ZORUnicodeString(type), found);
      if (!found.IsNull()) built = found->DisplayName();
    }
    if (built.IsEmpty()) built = ZORUnicodeString(type);
  }
  alias = std::move(built);
  return result;
}

// Our tokenizer skips runs of separators, so an empty token only ever means
// that the text is used up.
std::vector<ZORString> Tokens(const ZORString& type) {
  ZORToken tokenizer(ZORUnicodeString(type), 0);
  const ZORUnicodeString separator(kTokenSeparator);
  std::vector<ZORString> tokens;
  for (;;) {
    const ZORUnicodeString token = tokenizer.GetNextToken(separator, nullptr);
    if (token.IsEmpty()) return tokens;
    tokens.push_back(token.ConvertToChar());
  }
}

HRESULT EncodedAlias(const ZORString& type, ZORUnicodeString& alias) {
  const std::vector<ZORString> tokens = Tokens(type);
  if (tokens.size() < 3) return E_FAIL;
  const ZORString& partA = tokens[1];
  const ZORString& partB = tokens[2];
  ZORString remainder;
  for (std::size_t i = 3; i < tokens.size(); ++i) {
    remainder += tokens[i];
    if (i + 1 < tokens.size()) remainder += kTokenSeparator;
  }
  const ZORString joined = partA + kTokenSeparator + partB + kTokenSeparator + remainder;

  // The alias is built aside and written only when whole, so that memory
  // running out half way leaves the caller's text as it was.
  ZORPLMRawReference<ZORIAdpType> plmType;
  HRESULT result = S_FALSE;
  bool translated = false;
  ZORUnicodeString built;
  if (SUCCEEDED(ZORPLMType::GetAdpTypeFromPLMTypeId(ZORPLMTypeId(partB.c_str(), partA.c_str(), remainder.c_str()),
                                                    plmType.Out()))) {
    built = alias;  // what the dictionary leaves alone stays as the caller had it
    const HRESULT text = ZORAdpProtectedDictionaryServices::GetNLSValue(plmType.Get(), ZORString(""), built);
    if (SUCCEEDED(text)) {
      result = text;
      translated = true;
    }
  }
  if (!translated) {
    built = ZORUnicodeString(joined);
    result = S_FALSE;  // the fallback alias: not negative, so still a success
  }
  if (DebugDecorationWanted()) built += ZORUnicodeString("  < " + joined + " >  ");
  alias = std::move(built);
  return result;
}

}  // namespace

HRESULT ZORPLMOldNewServices::GetAlias(const ZORString& type, ZORUnicodeString& alias) {
  return ZORPLMGuarded([&] {
    if (ZORPLMIsEncodedTypeName(type)) return EncodedAlias(type, alias);
    return OrdinaryAlias(type, alias);
  });
}
