// list: every user type entry in index order, as the library files it, with
// the one in force for each user type marked.
#include "CatalogueSources.h"
#include "Commands.h"
#include "UserTypeCatalogue.h"
#include "ZORListValZORString.h"

namespace plmusertype {

Answer GatherList(const Request& request) {
  RequireRoots(request);
  UserTypeCatalogue catalogue;
  Answer answer;
  answer.Document = NewDocument("list");
  answer.Document["inForceOnly"] = request.InForce;
  Json& entries = answer.Document["entries"] = Json::array();
  if (catalogue.Load(request.Roots) != 1) {
    answer.Notes.push_back("no " + UserTypeFile() + " in any catalogue folder (see plmusertype paths)");
    answer.Status = kExitNotFound;
    return answer;
  }
  for (const UserTypeRecord& record : catalogue.Records()) {
    // In force: the record that the lookup of its user type finds.
    const bool inForce = catalogue.Lookup(record.UserType) == &record;
    if (request.InForce && !inForce) continue;
    entries.push_back({{"key", record.Key},
                       {"userType", record.UserType},
                       {"inForce", inForce},
                       {"qualifier", record.Entry->QualifierText().Bytes()},
                       {"name", record.Entry->GetName().Bytes()},
                       {"suffix", record.Entry->GetSuffix().Bytes()},
                       {"indexKey", record.IndexKey},
                       {"attributes", AttributeItemsJson(record.Entry->AttributeItems())},
                       {"file", record.File},
                       {"line", record.Line}});
  }
  return answer;
}

void WriteList(const Json& document, std::ostream& out) {
  const Json& entries = document["entries"];
  if (entries.empty()) return;
  Columns lines;
  lines.Add({"INDEX KEY", "USER TYPE", "IN FORCE", "QUALIFIER", "NAME", "SUFFIX", "KEY", "ATTRIBUTES", "FILE"});
  for (const Json& entry : entries) {
    std::string items;
    for (const Json& attribute : entry["attributes"]) items += (items.empty() ? "" : " ") + AttributeText(attribute);
    lines.Add({Cell(entry["indexKey"]), Cell(entry["userType"]), Cell(entry["inForce"]), Cell(entry["qualifier"]),
               Cell(entry["name"]), Cell(entry["suffix"]), Cell(entry["key"]), items,
               Escaped(entry["file"].get<std::string>()) + ":" + std::to_string(entry["line"].get<int>())});
  }
  lines.Print(out, std::string(), TerminalWidth());
}

}  // namespace plmusertype
