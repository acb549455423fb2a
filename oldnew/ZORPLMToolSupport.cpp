// The answers for tools: the catalogue folders are the module dictionary's own
// (ZORPLMUserTypeDictionary::CatalogueFolder, which both loaders call); the alias source
// follows the result codes that the alias resolution gives for each path.
#include "ZORPLMToolSupport.h"

#include "ZORPLMEncodedTypeName.h"
#include "ZORPLMUserTypeDictionary.h"

const char* ZORPLMToolSupport::UserTypeCatalogueName() { return "PLMUserType"; }

const char* ZORPLMToolSupport::LateTypeCatalogueName() { return "PLMLateTypeToUserType"; }

const char* ZORPLMToolSupport::MessageCatalogueName() { return "PLMUserType"; }

ZORUnicodeString ZORPLMToolSupport::CatalogueFolder(const ZORUnicodeString& root) {
  return ZORPLMUserTypeDictionary::CatalogueFolder(root);
}

ZORUnicodeString ZORPLMToolSupport::CataloguePathList(const ZORListValZORUnicodeString& roots) {
  ZORListValZORUnicodeString folders;
  for (int i = 1; i <= roots.Size(); ++i) folders.Append(CatalogueFolder(roots[i]));
  ZORUnicodeString pathList;
  ZORPLMUserTypeDictionary::JoinPathList(folders, pathList);
  return pathList;
}

bool ZORPLMToolSupport::SplitAttributeItem(const ZORString& item, ZORString& name, ZORString& value) {
  const int p = item.FindPosition(".", 0);
  if (p == -1) return false;
  name = item.SubString(0, p);
  value = item.SubString(p + 1, item.GetLengthInChar() - p - 1);
  return true;
}

bool ZORPLMToolSupport::IsEncodedTypeName(const ZORString& type) { return ZORPLMIsEncodedTypeName(type); }

ZORPLMToolSupport::AliasSource ZORPLMToolSupport::SourceOfAlias(const ZORString& type, HRESULT result, bool written,
                                                                const ZORUnicodeString& alias,
                                                                const ZORUnicodeString& displayName) {
  if (!written) return AliasSource::None;
  if (IsEncodedTypeName(type)) {
    if (FAILED(result)) return AliasSource::None;
    return result == S_FALSE ? AliasSource::JoinedParts : AliasSource::PlmDictionaryText;
  }
  if (result == S_OK) return AliasSource::Message;
  // Only the message lookup fails with E_FAIL; any other failure came from the
  // host before an alias was chosen.
  if (result != E_FAIL) return AliasSource::None;
  return !displayName.IsEmpty() && displayName == alias ? AliasSource::TypeDictionary : AliasSource::NameItself;
}

const char* ZORPLMToolSupport::AliasSourceName(AliasSource source) {
  switch (source) {
    case AliasSource::Message:
      return "message";
    case AliasSource::TypeDictionary:
      return "type dictionary";
    case AliasSource::NameItself:
      return "name itself";
    case AliasSource::PlmDictionaryText:
      return "PLM dictionary text";
    case AliasSource::JoinedParts:
      return "joined parts";
    case AliasSource::None:
      break;
  }
  return "none";
}
