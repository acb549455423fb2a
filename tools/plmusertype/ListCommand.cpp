// list: every user type entry in index order, as the library files it.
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
  Json& entries = answer.Document["entries"] = Json::array();
  if (catalogue.Load(request.Roots) != 1) {
    answer.Notes.push_back("no " + UserTypeFile() + " in any catalogue folder (see plmusertype paths)");
    answer.Status = kExitNotFound;
    return answer;
  }
  for (const UserTypeRecord& record : catalogue.Records()) {
    entries.push_back({{"key", record.Key},
                       {"userType", record.UserType},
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
  lines.Add({"INDEX KEY", "USER TYPE", "QUALIFIER", "NAME", "SUFFIX", "KEY", "ATTRIBUTES"});
  for (const Json& entry : entries) {
    std::string items;
    for (const Json& attribute : entry["attributes"]) items += (items.empty() ? "" : " ") + AttributeText(attribute);
    lines.Add({Cell(entry["indexKey"]), Cell(entry["userType"]), Cell(entry["qualifier"]), Cell(entry["name"]),
               Cell(entry["suffix"]), Cell(entry["key"]), items});
  }
  lines.Print(out);
}

}  // namespace plmusertype
