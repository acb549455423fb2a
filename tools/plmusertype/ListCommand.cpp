// list: every user type entry in index order, as the library files it, with
// the one in force for each user type marked.
//
// A catalogue may hold hundreds of thousands of entries: the answer is
// written from the records one entry at a time (Answer::Stream), in text or
// JSON, instead of being gathered into a document first; the JSON is the
// document JSON.md describes, written as PrintJson would write it.
#include <memory>

#include "CatalogueSources.h"
#include "Commands.h"
#include "JsonStream.h"
#include "UserTypeCatalogue.h"
#include "ZORListValZORString.h"

namespace plmusertype {

namespace {

// Member by member, in the order written: a braced list would copy every
// value once more, for each of a large catalogue's entries.
Json EntryJson(const UserTypeRecord& record, bool inForce) {
  Json entry = Json::object();
  entry["key"] = record.Key;
  entry["userType"] = record.UserType;
  entry["inForce"] = inForce;
  entry["qualifier"] = std::string(record.Entry->QualifierView());
  entry["name"] = std::string(record.Entry->NameView());
  entry["suffix"] = std::string(record.Entry->SuffixView());
  entry["indexKey"] = record.IndexKey();
  entry["attributes"] = AttributeItemsJson(record.Entry->GetAttributes());
  entry["file"] = record.File();
  entry["line"] = record.Line;
  return entry;
}

// The text row of an entry, each cell as Cell shows the member of EntryJson.
std::vector<std::string> EntryRow(const UserTypeRecord& record, bool inForce) {
  std::string items;
  for (const Json& attribute : AttributeItemsJson(record.Entry->GetAttributes()))
    items += (items.empty() ? "" : " ") + AttributeText(attribute);
  return {Shown(std::string(record.IndexKey())),
          Shown(record.UserType),
          inForce ? "yes" : "no",
          Shown(record.Entry->QualifierText().Bytes()),
          Shown(record.Entry->GetName().Bytes()),
          Shown(record.Entry->GetSuffix().Bytes()),
          Shown(record.Key),
          items,
          Escaped(record.File()) + ":" + std::to_string(record.Line)};
}

const std::vector<std::string> kHeading = {"INDEX KEY", "USER TYPE", "IN FORCE", "QUALIFIER", "NAME",
                                           "SUFFIX",    "KEY",       "ATTRIBUTES", "FILE"};

class ListWriter {
 public:
  ListWriter(std::shared_ptr<const UserTypeCatalogue> catalogue, bool inForceOnly, bool json)
      : catalogue_(std::move(catalogue)), inForceOnly_(inForceOnly), json_(json) {}

  void operator()(std::ostream& out) const {
    // Which records are listed, asked once: the lookup of each user type.
    const std::vector<UserTypeRecord>& records = catalogue_->Records();
    std::vector<bool> inForce(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
      inForce[i] = catalogue_->Lookup(records[i].UserType) == &records[i];
    if (json_) {
      WriteJson(out, records, inForce);
    } else {
      WriteText(out, records, inForce);
    }
  }

 private:
  bool Listed(const std::vector<bool>& inForce, std::size_t i) const { return !inForceOnly_ || inForce[i]; }

  void WriteJson(std::ostream& out, const std::vector<UserTypeRecord>& records,
                 const std::vector<bool>& inForce) const {
    Json head = NewDocument("list");
    head["inForceOnly"] = inForceOnly_;
    JsonArrayStream document(out);
    document.Begin(std::move(head), "entries");
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (Listed(inForce, i)) document.Item(EntryJson(records[i], inForce[i]));
    }
    document.End(Json::object());
  }

  void WriteText(std::ostream& out, const std::vector<UserTypeRecord>& records,
                 const std::vector<bool>& inForce) const {
    ColumnLayout layout;
    layout.Measure(kHeading);
    bool any = false;
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (!Listed(inForce, i)) continue;
      layout.Measure(EntryRow(records[i], inForce[i]));
      any = true;
    }
    if (!any) return;
    layout.Fit(std::string(), TerminalWidth());
    layout.PrintRow(out, std::string(), kHeading);
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (Listed(inForce, i)) layout.PrintRow(out, std::string(), EntryRow(records[i], inForce[i]));
    }
  }

  std::shared_ptr<const UserTypeCatalogue> catalogue_;
  bool inForceOnly_;
  bool json_;
};

}  // namespace

Answer GatherList(const Request& request) {
  RequireRoots(request);
  auto catalogue = std::make_shared<UserTypeCatalogue>();
  Answer answer;
  answer.Document = NewDocument("list");
  answer.Document["inForceOnly"] = request.InForce;
  answer.Document["entries"] = Json::array();
  if (catalogue->Load(request.Roots) != 1) {
    answer.Notes.push_back("no " + UserTypeFile() + " in any catalogue folder (see plmusertype paths)");
    answer.Status = kExitNotFound;
    return answer;
  }
  answer.Stream = ListWriter(std::move(catalogue), request.InForce, request.Json);
  return answer;
}

void WriteList(const Json& document, std::ostream& out) {
  // What is not streamed is a list without entries: no table at all.
  (void)document;
  (void)out;
}

}  // namespace plmusertype
