// list: every user type entry in index order, as the library files it.
#include "Commands.h"
#include "ToolText.h"
#include "UserTypeCatalogue.h"
#include "ZORListValZORString.h"

namespace plmusertype {

int RunList(const Request& request, std::ostream& out, std::ostream& err) {
  if (request.Roots.empty()) return NoRoots(err);
  UserTypeCatalogue catalogue;
  if (catalogue.Load(request.Roots) != 1) {
    err << "plmusertype: no PLMUserType.rsc in any catalogue folder (see plmusertype paths)\n";
    return kExitNotFound;
  }

  Json entries = Json::array();
  Columns lines;
  lines.Add({"INDEX KEY", "USER TYPE", "QUALIFIER", "NAME", "SUFFIX", "KEY", "ATTRIBUTES"});
  for (const UserTypeRecord& record : catalogue.Records()) {
    Json attributes = Json::array();
    std::vector<std::string> row = {Shown(record.IndexKey),
                                    Shown(record.UserType),
                                    Shown(record.Entry->QualifierText().Bytes()),
                                    Shown(record.Entry->GetName().Bytes()),
                                    Shown(record.Entry->GetSuffix().Bytes()),
                                    Shown(record.Key)};
    std::string items;
    for (const ZORString& item : record.Entry->AttributeItems()) {
      attributes.push_back(item.Bytes());
      items += (items.empty() ? "" : " ") + Shown(item.Bytes());
    }
    row.push_back(items);
    lines.Add(std::move(row));
    entries.push_back({{"key", record.Key},
                       {"userType", record.UserType},
                       {"qualifier", record.Entry->QualifierText().Bytes()},
                       {"name", record.Entry->GetName().Bytes()},
                       {"suffix", record.Entry->GetSuffix().Bytes()},
                       {"indexKey", record.IndexKey},
                       {"attributes", attributes},
                       {"file", record.File},
                       {"line", record.Line}});
  }
  if (request.Json) {
    PrintJson(out, entries);
  } else {
    lines.Print(out);
  }
  return kExitOk;
}

}  // namespace plmusertype
