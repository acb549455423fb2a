#include "CatalogueSources.h"

#include <filesystem>
#include <new>

#include "ZORListValZORUnicodeString.h"
#include "ZORMsgSearch.h"
#include "ZORPLMToolSupport.h"
#include "ZORUnicodeString.h"

namespace plmusertype {

std::string UserTypeCatalogueName() { return ZORPLMToolSupport::UserTypeCatalogueName(); }
std::string LateTypeCatalogueName() { return ZORPLMToolSupport::LateTypeCatalogueName(); }
std::string MessageCatalogueName() { return ZORPLMToolSupport::MessageCatalogueName(); }
std::string UserTypeFile() { return UserTypeCatalogueName() + ".rsc"; }
std::string LateTypeFile() { return LateTypeCatalogueName() + ".rsc"; }
std::string MessageFile() { return MessageCatalogueName() + ".msg"; }

ZORString CataloguePathList(const std::vector<SearchRoot>& roots) {
  ZORListValZORUnicodeString texts;
  for (const SearchRoot& root : roots) texts.Append(ZORUnicodeString::FromNativeBytes(root.Text.c_str()));
  return ZORPLMToolSupport::CataloguePathList(texts).ConvertToChar();
}

std::string LibraryCatalogueFolder(const std::string& root) {
  return ZORPLMToolSupport::CatalogueFolder(ZORUnicodeString::FromNativeBytes(root.c_str())).ConvertToChar().Bytes();
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder + static_cast<char>(std::filesystem::path::preferred_separator) + name;
}

std::string CatalogueFolder(const std::string& root) {
  // The library's folder below the root, in the system's own form.
  const std::string library = LibraryCatalogueFolder(root);
  std::string below = library.substr(root.size());
  for (char& c : below) {
    if (c == '\\') c = static_cast<char>(std::filesystem::path::preferred_separator);
  }
  return root + below;
}

std::string MessageFolder(const std::string& root) {
  // The foundation's message search, for this root alone and no language.
  ZORMsgEnvironment env;
  env.OdtIn = root;
  ZORMsgSearchPlan plan;
  if (ZORPlanMsgSearch(env, plan) != 1 || plan.Folders.Size() < 1) throw std::bad_alloc();
  return plan.Folders[1].Bytes();
}

}  // namespace plmusertype
