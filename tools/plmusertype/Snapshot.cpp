#include "Snapshot.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string_view>

#include "CatalogueSources.h"
#include "MessageCatalogues.h"
#include "ToolText.h"
#include "UserTypeCatalogue.h"
#include "ZORPLMToolSupport.h"
#include "ZORRscCatalog.h"

namespace plmusertype {

namespace {

// The root of every file that a root's folder can give: the path the reader
// opens (folder, the system's separator, the file's name) to the root's text.
using RootOfFile = std::unordered_map<std::string, std::string>;

RootOfFile CatalogueRoots(const std::vector<SearchRoot>& roots, const std::string& fileName) {
  RootOfFile rootOf;
  for (const SearchRoot& root : roots) rootOf.emplace(InFolder(CatalogueFolder(root.Text), fileName), root.Text);
  return rootOf;
}

std::string Lookup(const RootOfFile& rootOf, const std::string& path) {
  const auto found = rootOf.find(path);
  return found != rootOf.end() ? found->second : std::string();
}

SnapshotPlace PlaceOf(Snapshot& snapshot, const RootOfFile& rootOf, const ZORRscCatalog& reader, const ZORString& key) {
  ZORString file;
  int line = 0;
  if (reader.GetKeyOrigin(key, file, line) != 1) return SnapshotPlace{};
  return SnapshotPlace{snapshot.FileIndex(file.Bytes(), Lookup(rootOf, file.Bytes())), line};
}

// Writing: every entry on one line, so that a large snapshot stays readable
// with line tools and its size stays close to the catalogues'.
std::string Compact(const Json& value) { return DumpJson(value, -1); }

void PlaceJson(const Snapshot& snapshot, const SnapshotPlace& place, Json& item) {
  const bool placed = place.File != 0;
  const SnapshotFile& file = snapshot.Files()[place.File];
  item["root"] = placed && !file.Root.empty() ? Json(file.Root) : Json(nullptr);
  item["file"] = placed ? Json(file.Path) : Json(nullptr);
  item["line"] = placed ? Json(place.Line) : Json(nullptr);
}

// Reading.
// A member's text, kept in the snapshot's arena.
SnapshotText TextOf(TextArena& texts, const Json& item, const char* name) {
  return texts.Keep(item.at(name).get_ref<const std::string&>());
}
std::string TextOf(const Json& item, const char* name) { return item.at(name).get<std::string>(); }

SnapshotPlace PlaceFrom(Snapshot& snapshot, const Json& item) {
  const Json& file = item.at("file");
  if (file.is_null()) return SnapshotPlace{};
  const Json& root = item.at("root");
  return SnapshotPlace{snapshot.FileIndex(file.get<std::string>(), root.is_null() ? "" : root.get<std::string>()),
                       item.at("line").get<int>()};
}

}  // namespace

Snapshot::Snapshot() { files_.push_back(SnapshotFile{}); }

SnapshotText TextArena::Keep(std::string_view first, std::string_view second) {
  const std::size_t total = first.size() + second.size();
  if (total == 0) return SnapshotText();
  if (size_ - used_ < total) {
    // Blocks large enough that their headers cost nothing, small enough
    // that the last one's unused tail stays small beside the snapshot.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    const std::size_t size = std::max(kBlock, total);
    blocks_.push_back(std::make_unique<char[]>(size));
    used_ = 0;
    size_ = size;
  }
  char* const start = blocks_.back().get() + used_;
  std::copy(second.begin(), second.end(), std::copy(first.begin(), first.end(), start));
  used_ += total;
  return SnapshotText(start, total);
}

void AppendAttribute(std::string& attributes, std::string_view name, std::string_view value) {
  for (const std::string_view text : {name, value}) {
    const auto size = static_cast<std::uint32_t>(text.size());
    char bytes[sizeof size];
    std::memcpy(bytes, &size, sizeof size);
    attributes.append(bytes, sizeof size).append(text);
  }
}

SnapshotAttributes AttributeList(SnapshotText attributes) {
  SnapshotAttributes list;
  const auto next = [&attributes]() {
    std::uint32_t size = 0;
    std::memcpy(&size, attributes.data(), sizeof size);
    const SnapshotText text = attributes.substr(sizeof size, size);
    attributes.remove_prefix(sizeof size + size);
    return text;
  };
  while (attributes.size() >= 2 * sizeof(std::uint32_t)) {
    const SnapshotText name = next();
    list.emplace_back(name, next());
  }
  return list;
}

void Snapshot::DropUserTypes() {
  UserTypes = {};
  UserTypeTexts = std::make_unique<TextArena>();
}

void Snapshot::DropLateTypes() {
  LateTypes = {};
  LateTypeTexts = std::make_unique<TextArena>();
}

std::uint32_t Snapshot::FileIndex(const std::string& path, const std::string& root) {
  const auto found = byPath_.find(path);
  if (found != byPath_.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(files_.size());
  files_.push_back(SnapshotFile{path, root});
  byPath_.emplace(path, index);
  return index;
}

void VisitUserTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot,
                    const std::function<void(SnapshotUserType&)>& each) {
  UserTypeCatalogue catalogue;
  catalogue.Load(roots);
  const RootOfFile rootOf = CatalogueRoots(roots, UserTypeFile());
  for (const UserTypeRecord& record : catalogue.Records()) {
    // The entry that the lookup reaches first is the user type's.
    if (catalogue.Lookup(record.UserType) != &record) continue;
    SnapshotUserType userType;
    userType.UserType = record.UserType;
    userType.Key = record.Key;
    userType.IndexKey = record.IndexKey();
    std::string attributes;  // for the view of the call
    for (const ZORString& item : record.Entry->GetAttributes()) {
      ZORString name;
      ZORString value;
      if (ZORPLMToolSupport::SplitAttributeItem(item, name, value)) AppendAttribute(attributes, name.Bytes(), value.Bytes());
    }
    userType.Attributes = attributes;
    userType.Place = SnapshotPlace{snapshot.FileIndex(record.File(), Lookup(rootOf, record.File())), record.Line};
    each(userType);
  }
}

void GatherUserTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot) {
  VisitUserTypes(roots, snapshot, [&snapshot](SnapshotUserType& userType) {
    TextArena& texts = *snapshot.UserTypeTexts;
    userType.UserType = texts.Keep(userType.UserType);
    userType.Key = texts.Keep(userType.Key);
    userType.IndexKey = texts.Keep(userType.IndexKey);
    userType.Attributes = texts.Keep(userType.Attributes);
    snapshot.UserTypes.push_back(std::move(userType));
  });
  snapshot.UserTypes.shrink_to_fit();
}

namespace {

// Every entry of a loaded reader with its place, in catalogue order, without
// a list of its keys beside it.
class PlacedVisitor : public ZORRscEntryVisitor {
 public:
  using Each = std::function<void(std::string_view, std::string_view, const SnapshotPlace&)>;
  PlacedVisitor(Snapshot& snapshot, const RootOfFile& rootOf, const ZORRscCatalog& reader, const Each& each)
      : snapshot_(snapshot), rootOf_(rootOf), reader_(reader), each_(each) {}
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    const std::string name(key, keySize);
    const SnapshotPlace place = PlaceOf(snapshot_, rootOf_, reader_, ZORString(name));
    each_(name, std::string_view(text, textSize), place);
  }

 private:
  Snapshot& snapshot_;
  const RootOfFile& rootOf_;
  const ZORRscCatalog& reader_;
  const Each& each_;
};

}  // namespace

void VisitLateTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot,
                    const std::function<void(SnapshotLateType&)>& each) {
  ZORRscCatalog reader;
  reader.LoadRscCatalog(ZORString(LateTypeCatalogueName()), CataloguePathList(roots));
  const RootOfFile rootOf = CatalogueRoots(roots, LateTypeFile());
  const PlacedVisitor::Each take = [&each](std::string_view key, std::string_view text, const SnapshotPlace& place) {
    SnapshotLateType lateType{key, text, place};
    each(lateType);
  };
  PlacedVisitor visitor(snapshot, rootOf, reader, take);
  reader.VisitEntries(visitor);
}

void GatherLateTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot) {
  VisitLateTypes(roots, snapshot, [&snapshot](SnapshotLateType& lateType) {
    lateType.LateType = snapshot.LateTypeTexts->Keep(lateType.LateType);
    lateType.UserType = snapshot.LateTypeTexts->Keep(lateType.UserType);
    snapshot.LateTypes.push_back(lateType);
  });
  snapshot.LateTypes.shrink_to_fit();
}

std::vector<std::string> SnapshotLanguages(const std::vector<SearchRoot>& roots) {
  std::vector<std::string> names;
  for (const MessageLanguage& language : MessageLanguages(RootsEnvironment(roots))) names.push_back(language.Name);
  return names;
}

void VisitLanguage(const std::vector<SearchRoot>& roots, const std::string& name, Snapshot& snapshot,
                   SnapshotLanguage& language, const std::function<void(SnapshotMessage&)>& each) {
  const ZORMsgEnvironment env = RootsEnvironment(roots);
  // The language's own folder under every root of the message search, in
  // root order (the untranslated folders for the untranslated messages).
  const ZORMsgSearchPlan plan = PlanFor(env, name.empty() ? std::string("C") : name);
  language.Language = name;
  if (!name.empty()) language.Searched = LanguageChain(name);
  const int rootCount = plan.Roots.Size();
  const int first = name.empty() ? plan.Folders.Size() - rootCount : 0;
  ZORListValZORString folders;
  RootOfFile rootOf;
  for (int i = 1; i <= rootCount && first + i <= plan.Folders.Size(); ++i) {
    const std::string folder = plan.Folders[first + i].Bytes();
    folders.Append(ZORString(folder));
    rootOf.emplace(InFolder(folder, MessageFile()), plan.Roots[i].Bytes());
  }
  ZORRscCatalog reader;
  reader.LoadFromFolders(ZORString(MessageFile()), folders);
  std::string keyAndText;  // for the view of the call
  const PlacedVisitor::Each take = [&](std::string_view key, std::string_view text, const SnapshotPlace& place) {
    keyAndText.assign(key).append(text);
    SnapshotMessage message(keyAndText.data(), key.size(), text.size(), place);
    each(message);
  };
  PlacedVisitor visitor(snapshot, rootOf, reader, take);
  reader.VisitEntries(visitor);
}

void GatherLanguage(const std::vector<SearchRoot>& roots, const std::string& name, Snapshot& snapshot) {
  SnapshotLanguage language;
  VisitLanguage(roots, name, snapshot, language,
                [&](SnapshotMessage& message) {
                  language.Messages.push_back(language.Texts->KeepMessage(message.Key(), message.Text(), message.Place));
                });
  language.Messages.shrink_to_fit();
  snapshot.Languages.push_back(std::move(language));
}

void GatherSnapshot(const std::vector<SearchRoot>& roots, Snapshot& snapshot) {
  snapshot.Roots = roots;
  GatherUserTypes(roots, snapshot);
  GatherLateTypes(roots, snapshot);
  for (const std::string& language : SnapshotLanguages(roots)) GatherLanguage(roots, language, snapshot);
}

namespace {

// One array member, each item on its own line, written as the items come.
class ArrayWriter {
 public:
  ArrayWriter(const char* name, std::string indent, std::ostream& out) : indent_(std::move(indent)), out_(out) {
    out_ << indent_ << "\"" << name << "\": [";
  }
  void Item(const Json& item) {
    out_ << (first_ ? "\n" : ",\n") << indent_ << "  " << Compact(item);
    first_ = false;
  }
  void End(bool last) { out_ << (first_ ? "" : "\n" + indent_) << "]" << (last ? "\n" : ",\n"); }

 private:
  std::string indent_;
  std::ostream& out_;
  bool first_ = true;
};

Json UserTypeJson(const Snapshot& snapshot, const SnapshotUserType& userType) {
  Json attributes = Json::array();
  for (const auto& attribute : AttributeList(userType.Attributes))
    attributes.push_back(AttributeJson(std::string(attribute.first), std::string(attribute.second)));
  Json item = {{"userType", userType.UserType},
               {"key", userType.Key},
               {"indexKey", userType.IndexKey},
               {"attributes", std::move(attributes)}};
  PlaceJson(snapshot, userType.Place, item);
  return item;
}

Json LateTypeJson(const Snapshot& snapshot, const SnapshotLateType& lateType) {
  Json item = {{"lateType", lateType.LateType}, {"userType", lateType.UserType}};
  PlaceJson(snapshot, lateType.Place, item);
  return item;
}

Json MessageJson(const Snapshot& snapshot, const SnapshotMessage& message) {
  Json item = {{"key", message.Key()}, {"text", message.Text()}};
  PlaceJson(snapshot, message.Place, item);
  return item;
}

void WriteLanguageHead(const SnapshotLanguage& language, bool first, std::ostream& out) {
  Json searched = Json::array();
  for (const std::string& name : language.Searched) searched.push_back(name);
  out << (first ? "\n" : ",\n") << "    {\n      \"language\": " << Compact(Json(language.Language))
      << ",\n      \"searched\": " << Compact(searched) << ",\n";
}

}  // namespace

void WriteSnapshotHead(const Snapshot& snapshot, std::ostream& out) {
  out << "{\n  \"format\": " << kJsonFormat << ",\n  \"command\": \"snapshot\",\n";
  int position = 0;
  ArrayWriter array("roots", "  ", out);
  for (const SearchRoot& root : snapshot.Roots) {
    array.Item(Json{{"position", ++position}, {"root", root.Text}, {"origin", root.Origin}, {"override", root.IsOverride}});
  }
  array.End(false);
}

void WriteUserTypes(const Snapshot& snapshot, std::ostream& out) {
  ArrayWriter array("userTypes", "  ", out);
  for (const SnapshotUserType& userType : snapshot.UserTypes) array.Item(UserTypeJson(snapshot, userType));
  array.End(false);
}

void WriteLateTypes(const Snapshot& snapshot, std::ostream& out) {
  ArrayWriter array("lateTypes", "  ", out);
  for (const SnapshotLateType& lateType : snapshot.LateTypes) array.Item(LateTypeJson(snapshot, lateType));
  array.End(false);
  out << "  \"languages\": [";
}

void WriteLanguage(const Snapshot& snapshot, const SnapshotLanguage& language, bool first, std::ostream& out) {
  WriteLanguageHead(language, first, out);
  ArrayWriter array("messages", "      ", out);
  for (const SnapshotMessage& message : language.Messages) array.Item(MessageJson(snapshot, message));
  array.End(true);
  out << "    }";
}

void WriteSnapshotEnd(bool anyLanguage, std::ostream& out) { out << (anyLanguage ? "\n  ]\n}\n" : "]\n}\n"); }

void StreamSnapshot(const std::vector<SearchRoot>& roots, std::ostream& out) {
  Snapshot snapshot;
  snapshot.Roots = roots;
  WriteSnapshotHead(snapshot, out);
  {
    ArrayWriter array("userTypes", "  ", out);
    VisitUserTypes(roots, snapshot,
                   [&](SnapshotUserType& userType) { array.Item(UserTypeJson(snapshot, userType)); });
    array.End(false);
  }
  {
    ArrayWriter array("lateTypes", "  ", out);
    VisitLateTypes(roots, snapshot,
                   [&](SnapshotLateType& lateType) { array.Item(LateTypeJson(snapshot, lateType)); });
    array.End(false);
    out << "  \"languages\": [";
  }
  bool first = true;
  for (const std::string& name : SnapshotLanguages(roots)) {
    // The language's head stands before its messages: the chain is known
    // before the reading starts.
    SnapshotLanguage language;
    language.Language = name;
    if (!name.empty()) language.Searched = LanguageChain(name);
    WriteLanguageHead(language, first, out);
    ArrayWriter array("messages", "      ", out);
    VisitLanguage(roots, name, snapshot, language,
                  [&](SnapshotMessage& message) { array.Item(MessageJson(snapshot, message)); });
    array.End(true);
    out << "    }";
    first = false;
  }
  WriteSnapshotEnd(!first, out);
}

bool ReadSnapshot(std::istream& in, Snapshot& snapshot, std::string& error) {
  // The entries are taken over as the parser completes them and dropped from
  // the document, which keeps only its head.
  std::string section;        // the member of the document being read
  std::string languageMember;  // the member of the language object being read
  std::string attributes;      // of the user type being read
  const Json::parser_callback_t take = [&](int depth, Json::parse_event_t event, Json& parsed) -> bool {
    if (event == Json::parse_event_t::key) {
      if (depth == 1) section = parsed.get<std::string>();
      if (depth == 3 && section == "languages") languageMember = parsed.get<std::string>();
      return true;
    }
    if (event == Json::parse_event_t::object_start && depth == 2 && section == "languages") {
      snapshot.Languages.emplace_back();
      return true;
    }
    if (event != Json::parse_event_t::object_end) return true;
    if (depth == 2 && section == "userTypes") {
      SnapshotUserType userType;
      userType.UserType = TextOf(*snapshot.UserTypeTexts, parsed, "userType");
      userType.Key = TextOf(*snapshot.UserTypeTexts, parsed, "key");
      userType.IndexKey = TextOf(*snapshot.UserTypeTexts, parsed, "indexKey");
      attributes.clear();
      for (const Json& attribute : parsed.at("attributes")) {
        AppendAttribute(attributes, attribute.at("name").get_ref<const std::string&>(),
                        attribute.at("value").get_ref<const std::string&>());
      }
      userType.Attributes = snapshot.UserTypeTexts->Keep(attributes);
      userType.Place = PlaceFrom(snapshot, parsed);
      snapshot.UserTypes.push_back(std::move(userType));
      return false;
    }
    if (depth == 2 && section == "lateTypes") {
      snapshot.LateTypes.push_back(
          SnapshotLateType{TextOf(*snapshot.LateTypeTexts, parsed, "lateType"),
                           TextOf(*snapshot.LateTypeTexts, parsed, "userType"),
                           PlaceFrom(snapshot, parsed)});
      return false;
    }
    if (depth == 4 && section == "languages" && languageMember == "messages" && !snapshot.Languages.empty()) {
      SnapshotLanguage& language = snapshot.Languages.back();
      language.Messages.push_back(language.Texts->KeepMessage(parsed.at("key").get_ref<const std::string&>(),
                                                              parsed.at("text").get_ref<const std::string&>(),
                                                              PlaceFrom(snapshot, parsed)));
      return false;
    }
    if (depth == 2 && section == "languages" && !snapshot.Languages.empty()) {
      SnapshotLanguage& language = snapshot.Languages.back();
      language.Language = TextOf(parsed, "language");
      for (const Json& name : parsed.at("searched")) language.Searched.push_back(name.get<std::string>());
      return false;
    }
    return true;
  };
  try {
    const Json head = Json::parse(in, take);
    const auto format = head.is_object() ? head.find("format") : head.end();
    const auto command = head.is_object() ? head.find("command") : head.end();
    if (format == head.end() || command == head.end() || *format != Json(kJsonFormat) || *command != Json("snapshot")) {
      error = "not a snapshot of format " + std::to_string(kJsonFormat) + " (see plmusertype snapshot)";
      return false;
    }
    for (const Json& root : head.at("roots")) {
      snapshot.Roots.push_back(SearchRoot{TextOf(root, "root"), TextOf(root, "origin"), root.at("override").get<bool>()});
    }
    // The item lists grew by doubling while they were read.
    snapshot.UserTypes.shrink_to_fit();
    snapshot.LateTypes.shrink_to_fit();
    for (SnapshotLanguage& language : snapshot.Languages) language.Messages.shrink_to_fit();
    return true;
  } catch (const Json::exception& failure) {
    error = std::string("not a snapshot: ") + failure.what();
    return false;
  }
}

MessageIndex::MessageIndex(const Snapshot& snapshot) {
  for (const SnapshotLanguage& language : snapshot.Languages) {
    languages_.emplace(language.Language, &language);
    std::vector<const SnapshotMessage*>& byKey = messages_[language.Language];
    byKey.reserve(language.Messages.size());
    for (const SnapshotMessage& message : language.Messages) byKey.push_back(&message);
    // A key stands once in a language (the reader merged the roots); a
    // stable sort keeps the first should a snapshot file hold one twice.
    std::stable_sort(byKey.begin(), byKey.end(),
                     [](const SnapshotMessage* a, const SnapshotMessage* b) { return a->Key() < b->Key(); });
  }
}

const SnapshotLanguage* MessageIndex::Language(const std::string& name) const {
  const auto found = languages_.find(name);
  return found != languages_.end() ? found->second : nullptr;
}

const SnapshotMessage* MessageIndex::Find(const std::string& language, std::string_view key) const {
  const auto messages = messages_.find(language);
  if (messages == messages_.end()) return nullptr;
  const std::vector<const SnapshotMessage*>& byKey = messages->second;
  const auto found = std::lower_bound(byKey.begin(), byKey.end(), key,
                                      [](const SnapshotMessage* message, std::string_view wanted) {
                                        return message->Key() < wanted;
                                      });
  return found != byKey.end() && (*found)->Key() == key ? *found : nullptr;
}

AliasAnswer MessageIndex::ResolveAlias(const SnapshotLanguage& language, std::string_view userType) const {
  AliasAnswer answer;
  int rank = 0;
  for (const std::string& name : language.Searched) {
    if (const SnapshotMessage* message = Find(name, userType)) {
      answer.Source = AliasAnswer::From::Language;
      answer.Language = name;
      answer.Text = message->Text();
      answer.Place = message->Place;
      answer.Rank = rank;
      return answer;
    }
    ++rank;
  }
  answer.Rank = rank;
  if (const SnapshotMessage* message = Find(std::string(), userType)) {
    answer.Source = AliasAnswer::From::Untranslated;
    answer.Text = message->Text();
    answer.Place = message->Place;
    return answer;
  }
  answer.Rank = rank + 1;
  answer.Text = userType;
  return answer;
}

}  // namespace plmusertype
