// attrs and late: the library's own answers, through its exported services.
#include <memory>

#include "CatalogueSources.h"
#include "Commands.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

Answer GatherAttrs(const Request& request) {
  RequireRoots(request);
  Answer answer;
  answer.Document = NewDocument("attrs");
  Json& answers = answer.Document["answers"] = Json::array();
  for (const std::string& userType : request.Arguments) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    const HRESULT result = ZORPLMOldNewServices::getUserTypeKbeInstance(ZORString(userType), names, values);
    // The caller owns both lists.
    const std::unique_ptr<ZORListValZORString> ownedNames(names);
    const std::unique_ptr<ZORListValZORString> ownedValues(values);
    ThrowIfOutOfMemory(result);
    const bool found = names != nullptr && values != nullptr;
    if (!found) answer.Status = kExitNotFound;
    Json attributes = found ? Json::array() : Json(nullptr);
    for (int i = 1; found && i <= names->Size() && i <= values->Size(); ++i) {
      attributes.push_back(AttributeJson(Text((*names)[i]), Text((*values)[i])));
    }
    answers.push_back(
        {{"userType", userType}, {"found", found}, {"result", ResultJson(result)}, {"attributes", attributes}});
  }
  return answer;
}

void WriteAttrs(const Json& document, std::ostream& out) {
  for (const Json& item : document["answers"]) {
    const std::string name = Cell(item["userType"]);
    if (!item["found"].get<bool>()) {
      out << name << ": not found\n";
      continue;
    }
    if (item["attributes"].empty()) {
      out << name << ": no attributes\n";
      continue;
    }
    out << name << "\n";
    Columns lines;
    for (const Json& attribute : item["attributes"])
      lines.Add({Cell(attribute["name"]), "=", Cell(attribute["value"])});
    lines.Print(out, "  ");
  }
}

Answer GatherLate(const Request& request) {
  RequireRoots(request);
  // The tool's own reading of the same files, for the place of each answer.
  ZORRscCatalog reader;
  const int loaded = reader.LoadRscCatalog(ZORString(LateTypeCatalogueName()), CataloguePathList(request.Roots));
  ThrowIfOutOfMemory(reader);
  Answer answer;
  answer.Document = NewDocument("late");
  answer.Document["all"] = request.All;
  Json& answers = answer.Document["answers"] = Json::array();
  std::vector<std::string> lateTypes = request.Arguments;
  if (request.All && loaded != 1) {
    // As list does without its catalogue: nothing to list is not a clean answer.
    answer.Notes.push_back("no " + LateTypeFile() + " in any catalogue folder (see plmusertype paths)");
    answer.Status = kExitNotFound;
    return answer;
  }
  if (request.All) {
    ZORListValZORString keys;
    reader.GetCatalogKeys(keys);
    for (const ZORString& key : keys) lateTypes.push_back(key.Bytes());
  }
  for (const std::string& lateType : lateTypes) {
    ZORString userType;
    const HRESULT result = ZORPLMOldNewServices::getUserType(ZORString(lateType), userType);
    ThrowIfOutOfMemory(result);
    const bool found = SUCCEEDED(result);
    if (!found) answer.Status = kExitNotFound;
    ZORString file;
    int line = 0;
    const bool placed = found && reader.GetKeyOrigin(ZORString(lateType), file, line) == 1;
    answers.push_back({{"lateType", lateType},
                       {"found", found},
                       {"result", ResultJson(result)},
                       {"userType", found ? Json(Text(userType)) : Json(nullptr)},
                       {"file", placed ? Json(Text(file)) : Json(nullptr)},
                       {"line", placed ? Json(line) : Json(nullptr)}});
  }
  return answer;
}

void WriteLate(const Json& document, std::ostream& out) {
  const bool all = document["all"].get<bool>();
  Columns lines;
  for (const Json& item : document["answers"]) {
    const std::string name = Cell(item["lateType"]);
    if (!item["found"].get<bool>()) {
      out << name << ": not found\n";
      continue;
    }
    if (!all) {
      out << name << " -> " << Cell(item["userType"]) << "\n";
      continue;
    }
    const std::string place = item["file"].is_null() ? "-"
                                                     : Escaped(item["file"].get<std::string>()) + ":" +
                                                           std::to_string(item["line"].get<int>());
    lines.Add({name, "->", Cell(item["userType"]), place});
  }
  lines.Print(out);
}

}  // namespace plmusertype
