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
#include "ListedCatalogue.h"
#include "UserTypeCatalogue.h"
#include "ZORListValZORString.h"

namespace plmusertype {

namespace {

// Member by member, in the order written: a braced list would copy every
// value once more, for each of a large catalogue's entries.
Json EntryJson(const ListedCatalogue& catalogue, std::size_t i) {
  const ZORPLMUserTypeEntry& record = catalogue.Entry(i);
  Json entry = Json::object();
  entry["key"] = catalogue.Key(i);
  entry["userType"] = std::string(catalogue.UserType(i));
  entry["inForce"] = catalogue.InForce(i);
  entry["qualifier"] = std::string(record.QualifierView());
  entry["name"] = std::string(record.NameView());
  entry["suffix"] = std::string(record.SuffixView());
  entry["indexKey"] = std::string(catalogue.IndexKey(i));
  entry["attributes"] = AttributeItemsJson(record.GetAttributes());
  entry["file"] = catalogue.File(i);
  entry["line"] = catalogue.Line(i);
  return entry;
}

// The text row of an entry, each cell as Cell shows the member of EntryJson.
std::vector<std::string> EntryRow(const ListedCatalogue& catalogue, std::size_t i) {
  const ZORPLMUserTypeEntry& record = catalogue.Entry(i);
  std::string items;
  for (const Json& attribute : AttributeItemsJson(record.GetAttributes()))
    items += (items.empty() ? "" : " ") + AttributeText(attribute);
  return {Shown(std::string(catalogue.IndexKey(i))),
          Shown(std::string(catalogue.UserType(i))),
          catalogue.InForce(i) ? "yes" : "no",
          Shown(std::string(record.QualifierView())),
          Shown(std::string(record.NameView())),
          Shown(std::string(record.SuffixView())),
          Shown(catalogue.Key(i)),
          items,
          Escaped(catalogue.File(i)) + ":" + std::to_string(catalogue.Line(i))};
}

const std::vector<std::string> kHeading = {"INDEX KEY", "USER TYPE", "IN FORCE", "QUALIFIER", "NAME",
                                           "SUFFIX",    "KEY",       "ATTRIBUTES", "FILE"};

class ListWriter {
 public:
  ListWriter(std::shared_ptr<const ListedCatalogue> catalogue, bool inForceOnly, bool json)
      : catalogue_(std::move(catalogue)), inForceOnly_(inForceOnly), json_(json) {}

  void operator()(std::ostream& out) const {
    if (json_) {
      WriteJson(out);
    } else {
      WriteText(out);
    }
  }

 private:
  bool Listed(std::size_t i) const { return !inForceOnly_ || catalogue_->InForce(i); }

  void WriteJson(std::ostream& out) const {
    Json head = NewDocument("list");
    head["inForceOnly"] = inForceOnly_;
    JsonArrayStream document(out);
    document.Begin(std::move(head), "entries");
    for (std::size_t i = 0; i < catalogue_->Size(); ++i) {
      if (Listed(i)) document.Item(EntryJson(*catalogue_, i));
    }
    document.End(Json::object());
  }

  void WriteText(std::ostream& out) const {
    ColumnLayout layout;
    layout.Measure(kHeading);
    bool any = false;
    for (std::size_t i = 0; i < catalogue_->Size(); ++i) {
      if (!Listed(i)) continue;
      layout.Measure(EntryRow(*catalogue_, i));
      any = true;
    }
    if (!any) return;
    layout.Fit(std::string(), TerminalWidth());
    layout.PrintRow(out, std::string(), kHeading);
    for (std::size_t i = 0; i < catalogue_->Size(); ++i) {
      if (Listed(i)) layout.PrintRow(out, std::string(), EntryRow(*catalogue_, i));
    }
  }

  std::shared_ptr<const ListedCatalogue> catalogue_;
  bool inForceOnly_;
  bool json_;
};

}  // namespace

Answer GatherList(const Request& request) {
  RequireRoots(request);
  auto catalogue = std::make_shared<ListedCatalogue>();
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
