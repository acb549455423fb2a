// attrs and late: the library's own answers, through its exported services.
#include <memory>

#include "Commands.h"
#include "ToolText.h"
#include "ZORPLMUserTypeServices.h"

namespace plmusertype {

int RunAttrs(const Request& request, std::ostream& out, std::ostream& err) {
  if (request.Roots.empty()) return NoRoots(err);
  int status = kExitOk;
  Json answers = Json::array();
  for (const std::string& userType : request.Arguments) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    ZORPLMOldNewServices::getUserTypeKbeInstance(ZORString(userType), names, values);
    // The caller owns both lists.
    const std::unique_ptr<ZORListValZORString> ownedNames(names);
    const std::unique_ptr<ZORListValZORString> ownedValues(values);
    const bool found = names != nullptr && values != nullptr;
    if (!found) status = kExitNotFound;

    Json attributes = Json::array();
    Columns lines;
    if (found) {
      for (int i = 1; i <= names->Size() && i <= values->Size(); ++i) {
        attributes.push_back({{"name", Text((*names)[i])}, {"value", Text((*values)[i])}});
        lines.Add({Shown(Text((*names)[i])), "=", Shown(Text((*values)[i]))});
      }
    }
    answers.push_back({{"userType", userType}, {"found", found}, {"attributes", attributes}});
    if (request.Json) continue;
    if (!found) {
      out << Shown(userType) << ": not found\n";
    } else if (lines.IsEmpty()) {
      out << Shown(userType) << ": no attributes\n";
    } else {
      out << Shown(userType) << "\n";
      lines.Print(out, "  ");
    }
  }
  if (request.Json) PrintJson(out, answers);
  return status;
}

int RunLate(const Request& request, std::ostream& out, std::ostream& err) {
  if (request.Roots.empty()) return NoRoots(err);
  int status = kExitOk;
  Json answers = Json::array();
  for (const std::string& lateType : request.Arguments) {
    ZORString userType;
    const bool found = SUCCEEDED(ZORPLMOldNewServices::getUserType(ZORString(lateType), userType));
    if (!found) status = kExitNotFound;
    answers.push_back(
        {{"lateType", lateType}, {"found", found}, {"userType", found ? Json(Text(userType)) : Json(nullptr)}});
    if (request.Json) continue;
    if (found) {
      out << Shown(lateType) << " -> " << Shown(Text(userType)) << "\n";
    } else {
      out << Shown(lateType) << ": not found\n";
    }
  }
  if (request.Json) PrintJson(out, answers);
  return status;
}

}  // namespace plmusertype
