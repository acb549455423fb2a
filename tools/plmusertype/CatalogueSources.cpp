#include "CatalogueSources.h"

#include "ZORListValZORUnicodeString.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORUnicodeString.h"

namespace plmusertype {

const char* const kUserTypeCatalogue = "PLMUserType";
const char* const kLateTypeCatalogue = "PLMLateTypeToUserType";
const char* const kMessageCatalogue = "PLMUserType";

namespace {
#if defined(_WIN32)
const char* const kSeparator = "\\";
#else
const char* const kSeparator = "/";
#endif
}  // namespace

ZORString CataloguePathList(const std::vector<SearchRoot>& roots) {
  ZORListValZORUnicodeString folders;
  for (const SearchRoot& root : roots) folders.Append(ZORUnicodeString(ZORString(LibraryCatalogueFolder(root.Text))));
  ZORUnicodeString pathList;
  ZORPLMUserTypeDictionary::JoinPathList(folders, pathList);
  return pathList.ConvertToChar();
}

std::string LibraryCatalogueFolder(const std::string& root) { return root + "\\resources\\plmusertype"; }

std::string InFolder(const std::string& folder, const std::string& name) { return folder + kSeparator + name; }

std::string CatalogueFolder(const std::string& root) { return InFolder(InFolder(root, "resources"), "plmusertype"); }

std::string MessageFolder(const std::string& root) { return InFolder(InFolder(root, "resources"), "msgcatalog"); }

}  // namespace plmusertype
