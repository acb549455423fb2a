// ZORPLMToolSupport: what the library decides about where its catalogues are,
// how it hands out attribute items and where an alias came from, said once for
// the plmusertype tool, so that the tool asks instead of repeating the rules.
//
// Part of the internal object library ZORUserTypeCatalogue: the tool and the
// tests link it; the shared library does not export it, and no host may rely on
// it. Every function is a pure function of its arguments (the folder and list
// separators are the library's process-wide constants): any thread, nothing
// thrown except std::bad_alloc when memory runs out.
#pragma once

#include "ZORListValZORUnicodeString.h"
#include "ZORResult.h"
#include "ZORString.h"
#include "ZORUnicodeString.h"

class ZORPLMToolSupport final {
 public:
  ZORPLMToolSupport() = delete;

  // The catalogue names, as the loaders and the alias resolution pass them.
  static const char* UserTypeCatalogueName();  // "PLMUserType" (files PLMUserType.rsc)
  static const char* LateTypeCatalogueName();  // "PLMLateTypeToUserType"
  static const char* MessageCatalogueName();   // "PLMUserType" (files PLMUserType.msg)

  // root\resources\plmusertype: the folder in which both catalogue loaders
  // look for their file under one root ("\" between folder names, whatever the
  // system; the reader turns it into a native path).
  static ZORUnicodeString CatalogueFolder(const ZORUnicodeString& root);
  // The path list the loaders hand to the reader for these roots, in order:
  // every root's catalogue folder followed by ";".
  static ZORUnicodeString CataloguePathList(const ZORListValZORUnicodeString& roots);

  // An attribute item "name.value" split at its first "." as
  // getUserTypeKbeInstance hands it out. An item without "." is not handed
  // out: false, name and value untouched.
  static bool SplitAttributeItem(const ZORString& item, ZORString& name, ZORString& value);

  // Where the alias that ZORPLMOldNewServices::GetAlias gave for type came
  // from, read off its answer: result, whether it wrote alias at all, the
  // alias, and the display name that the host's type dictionary has for type
  // (empty when none). For a name that holds "NotDefined_" the alias is the PLM
  // dictionary's text or, with result S_FALSE, the parts joined; for any other
  // name S_OK means the message catalogue, and E_FAIL the type dictionary's
  // display name when the alias is that name, else the name itself.
  enum class AliasSource { Message, TypeDictionary, NameItself, PlmDictionaryText, JoinedParts, None };
  static AliasSource SourceOfAlias(const ZORString& type, HRESULT result, bool written, const ZORUnicodeString& alias,
                                   const ZORUnicodeString& displayName);
  // "message", "type dictionary", "name itself", "PLM dictionary text",
  // "joined parts", "none".
  static const char* AliasSourceName(AliasSource source);
  // Whether GetAlias reads type as an encoded PLM type identifier.
  static bool IsEncodedTypeName(const ZORString& type);
};
