// alias: ZORPLMOldNewServices::GetAlias for each name, with the result code and
// how the alias was obtained. The source is read off the library's answer: for
// an encoded name ("NotDefined_") the result 1 means the joined parts and any
// other success the PLM dictionary's text; for an ordinary name 0 means the
// message catalogue, and E_FAIL the type dictionary's display name when the
// alias is that name, else the name itself.
#include <memory>

#include "Commands.h"
#include "HostScene.h"
#include "ToolText.h"
#include "ZORGlobalFunctions.h"
#include "ZORIType.h"
#include "ZORITypeDictionary.h"
#include "ZORPLMUserTypeServices.h"

namespace plmusertype {

namespace {

std::string DictionaryDisplayName(const std::string& type) {
  ZORITypeDictionary_var dictionary = ZORGlobalFunctions::GetTypeDictionary();
  if (dictionary.Get() == nullptr) return std::string();
  ZORIType_var found;
  dictionary->FindTypeByName(ZORUnicodeString(ZORString(type)), found);
  return found.Get() != nullptr ? Text(found->DisplayName()) : std::string();
}

std::string Source(const std::string& type, HRESULT result, const ZORUnicodeString& alias) {
  if (!Written(alias) || (FAILED(result) && result != E_FAIL)) return "none";
  if (type.find("NotDefined_") != std::string::npos) {
    if (FAILED(result)) return "none";
    return result == S_FALSE ? "joined parts" : "PLM dictionary text";
  }
  if (result == S_OK) return "message";
  const std::string display = DictionaryDisplayName(type);
  return !display.empty() && display == Text(alias) ? "type dictionary" : "name itself";
}

}  // namespace

int RunAlias(const Request& request, std::ostream& out, std::ostream& err) {
  if (request.Roots.empty()) return NoRoots(err);
  std::string problem;
  const std::unique_ptr<ZORSimHost> host = InstallHostScene(request.Model, problem);
  if (!host) return UsageError(err, problem);

  int status = kExitOk;
  Json answers = Json::array();
  Columns lines;
  lines.Add({"TYPE", "ALIAS", "RESULT", "SOURCE"});
  for (const std::string& type : request.Arguments) {
    ZORUnicodeString alias = UnicodeSentinel();
    const HRESULT result = ZORPLMOldNewServices::GetAlias(ZORString(type), alias);
    const std::string source = Source(type, result, alias);
    if (source == "none") status = kExitNotFound;
    const bool written = Written(alias);
    answers.push_back({{"type", type},
                       {"alias", written ? Json(Text(alias)) : Json(nullptr)},
                       {"result", ResultCode(result)},
                       {"source", source}});
    lines.Add({Shown(type), written ? Shown(Text(alias)) : "-", ResultCode(result), source});
  }
  if (request.Json) {
    PrintJson(out, answers);
  } else {
    lines.Print(out);
  }
  return status;
}

}  // namespace plmusertype
