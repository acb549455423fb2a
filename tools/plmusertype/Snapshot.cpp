#include "Snapshot.h"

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
std::string Compact(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

void PlaceJson(const Snapshot& snapshot, const SnapshotPlace& place, Json& item) {
  const bool placed = place.File != 0;
  const SnapshotFile& file = snapshot.Files()[place.File];
  item["root"] = placed && !file.Root.empty() ? Json(file.Root) : Json(nullptr);
  item["file"] = placed ? Json(file.Path) : Json(nullptr);
  item["line"] = placed ? Json(place.Line) : Json(nullptr);
}

template <typename Items, typename ToJson>
void WriteArray(const char* name, const Items& items, const std::string& indent, bool last, ToJson toJson,
                std::ostream& out) {
  out << indent << "\"" << name << "\": [";
  bool first = true;
  for (const auto& item : items) {
    out << (first ? "\n" : ",\n") << indent << "  " << Compact(toJson(item));
    first = false;
  }
  out << (first ? "" : "\n" + indent) << "]" << (last ? "\n" : ",\n");
}

// Reading.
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

std::uint32_t Snapshot::FileIndex(const std::string& path, const std::string& root) {
  const auto found = byPath_.find(path);
  if (found != byPath_.end()) return found->second;
  const auto index = static_cast<std::uint32_t>(files_.size());
  files_.push_back(SnapshotFile{path, root});
  byPath_.emplace(path, index);
  return index;
}

void GatherUserTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot) {
  UserTypeCatalogue catalogue;
  catalogue.Load(roots);
  const RootOfFile rootOf = CatalogueRoots(roots, UserTypeFile());
  for (const UserTypeRecord& record : catalogue.Records()) {
    // The entry that the lookup reaches first is the user type's.
    if (catalogue.Lookup(record.UserType) != &record) continue;
    SnapshotUserType userType;
    userType.UserType = record.UserType;
    userType.Key = record.Key;
    userType.IndexKey = record.IndexKey;
    for (const ZORString& item : record.Entry->AttributeItems()) {
      ZORString name;
      ZORString value;
      if (ZORPLMToolSupport::SplitAttributeItem(item, name, value))
        userType.Attributes.emplace_back(name.Bytes(), value.Bytes());
    }
    userType.Place = SnapshotPlace{snapshot.FileIndex(record.File, Lookup(rootOf, record.File)), record.Line};
    snapshot.UserTypes.push_back(std::move(userType));
  }
}

void GatherLateTypes(const std::vector<SearchRoot>& roots, Snapshot& snapshot) {
  ZORRscCatalog reader;
  reader.LoadRscCatalog(ZORString(LateTypeCatalogueName()), CataloguePathList(roots));
  const RootOfFile rootOf = CatalogueRoots(roots, LateTypeFile());
  ZORListValZORString keys;
  reader.GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    ZORString text;
    if (reader.GetCatalogRsc(key, text, nullptr, 0) == 0) continue;
    snapshot.LateTypes.push_back(SnapshotLateType{key.Bytes(), text.Bytes(), PlaceOf(snapshot, rootOf, reader, key)});
  }
}

std::vector<std::string> SnapshotLanguages(const std::vector<SearchRoot>& roots) {
  std::vector<std::string> names;
  for (const MessageLanguage& language : MessageLanguages(RootsEnvironment(roots))) names.push_back(language.Name);
  return names;
}

void GatherLanguage(const std::vector<SearchRoot>& roots, const std::string& name, Snapshot& snapshot) {
  const ZORMsgEnvironment env = RootsEnvironment(roots);
  // The language's own folder under every root of the message search, in
  // root order (the untranslated folders for the untranslated messages).
  const ZORMsgSearchPlan plan = PlanFor(env, name.empty() ? std::string("C") : name);
  SnapshotLanguage language;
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
  ZORListValZORString keys;
  reader.GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    ZORString text;
    if (reader.GetCatalogRsc(key, text, nullptr, 0) == 0) continue;
    language.Messages.push_back(SnapshotMessage{key.Bytes(), text.Bytes(), PlaceOf(snapshot, rootOf, reader, key)});
  }
  snapshot.Languages.push_back(std::move(language));
}

void GatherSnapshot(const std::vector<SearchRoot>& roots, Snapshot& snapshot) {
  snapshot.Roots = roots;
  GatherUserTypes(roots, snapshot);
  GatherLateTypes(roots, snapshot);
  for (const std::string& language : SnapshotLanguages(roots)) GatherLanguage(roots, language, snapshot);
}

void WriteSnapshotHead(const Snapshot& snapshot, std::ostream& out) {
  out << "{\n  \"format\": " << kJsonFormat << ",\n  \"command\": \"snapshot\",\n";
  int position = 0;
  WriteArray(
      "roots", snapshot.Roots, "  ", false,
      [&position](const SearchRoot& root) {
        return Json{{"position", ++position}, {"root", root.Text}, {"origin", root.Origin}, {"override", root.IsOverride}};
      },
      out);
}

void WriteUserTypes(const Snapshot& snapshot, std::ostream& out) {
  WriteArray(
      "userTypes", snapshot.UserTypes, "  ", false,
      [&snapshot](const SnapshotUserType& userType) {
        Json attributes = Json::array();
        for (const auto& attribute : userType.Attributes)
          attributes.push_back(AttributeJson(attribute.first, attribute.second));
        Json item = {{"userType", userType.UserType},
                     {"key", userType.Key},
                     {"indexKey", userType.IndexKey},
                     {"attributes", std::move(attributes)}};
        PlaceJson(snapshot, userType.Place, item);
        return item;
      },
      out);
}

void WriteLateTypes(const Snapshot& snapshot, std::ostream& out) {
  WriteArray(
      "lateTypes", snapshot.LateTypes, "  ", false,
      [&snapshot](const SnapshotLateType& lateType) {
        Json item = {{"lateType", lateType.LateType}, {"userType", lateType.UserType}};
        PlaceJson(snapshot, lateType.Place, item);
        return item;
      },
      out);
  out << "  \"languages\": [";
}

void WriteLanguage(const Snapshot& snapshot, const SnapshotLanguage& language, bool first, std::ostream& out) {
  Json searched = Json::array();
  for (const std::string& name : language.Searched) searched.push_back(name);
  out << (first ? "\n" : ",\n") << "    {\n      \"language\": " << Compact(Json(language.Language))
      << ",\n      \"searched\": " << Compact(searched) << ",\n";
  WriteArray(
      "messages", language.Messages, "      ", true,
      [&snapshot](const SnapshotMessage& message) {
        Json item = {{"key", message.Key}, {"text", message.Text}};
        PlaceJson(snapshot, message.Place, item);
        return item;
      },
      out);
  out << "    }";
}

void WriteSnapshotEnd(bool anyLanguage, std::ostream& out) { out << (anyLanguage ? "\n  ]\n}\n" : "]\n}\n"); }

bool ReadSnapshot(std::istream& in, Snapshot& snapshot, std::string& error) {
  // The entries are taken over as the parser completes them and dropped from
  // the document, which keeps only its head.
  std::string section;        // the member of the document being read
  std::string languageMember;  // the member of the language object being read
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
      userType.UserType = TextOf(parsed, "userType");
      userType.Key = TextOf(parsed, "key");
      userType.IndexKey = TextOf(parsed, "indexKey");
      for (const Json& attribute : parsed.at("attributes"))
        userType.Attributes.emplace_back(TextOf(attribute, "name"), TextOf(attribute, "value"));
      userType.Place = PlaceFrom(snapshot, parsed);
      snapshot.UserTypes.push_back(std::move(userType));
      return false;
    }
    if (depth == 2 && section == "lateTypes") {
      snapshot.LateTypes.push_back(
          SnapshotLateType{TextOf(parsed, "lateType"), TextOf(parsed, "userType"), PlaceFrom(snapshot, parsed)});
      return false;
    }
    if (depth == 4 && section == "languages" && languageMember == "messages" && !snapshot.Languages.empty()) {
      snapshot.Languages.back().Messages.push_back(
          SnapshotMessage{TextOf(parsed, "key"), TextOf(parsed, "text"), PlaceFrom(snapshot, parsed)});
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
    return true;
  } catch (const Json::exception& failure) {
    error = std::string("not a snapshot: ") + failure.what();
    return false;
  }
}

MessageIndex::MessageIndex(const Snapshot& snapshot) {
  for (const SnapshotLanguage& language : snapshot.Languages) {
    languages_.emplace(language.Language, &language);
    auto& byKey = messages_[language.Language];
    byKey.reserve(language.Messages.size());
    for (const SnapshotMessage& message : language.Messages) byKey.emplace(message.Key, &message);
  }
}

const SnapshotLanguage* MessageIndex::Language(const std::string& name) const {
  const auto found = languages_.find(name);
  return found != languages_.end() ? found->second : nullptr;
}

const SnapshotMessage* MessageIndex::Find(const std::string& language, const std::string& key) const {
  const auto messages = messages_.find(language);
  if (messages == messages_.end()) return nullptr;
  const auto found = messages->second.find(std::string_view(key));
  return found != messages->second.end() ? found->second : nullptr;
}

AliasAnswer MessageIndex::ResolveAlias(const SnapshotLanguage& language, const std::string& userType) const {
  AliasAnswer answer;
  int rank = 0;
  for (const std::string& name : language.Searched) {
    if (const SnapshotMessage* message = Find(name, userType)) {
      answer.Source = AliasAnswer::From::Language;
      answer.Language = name;
      answer.Text = message->Text;
      answer.Place = message->Place;
      answer.Rank = rank;
      return answer;
    }
    ++rank;
  }
  answer.Rank = rank;
  if (const SnapshotMessage* message = Find(std::string(), userType)) {
    answer.Source = AliasAnswer::From::Untranslated;
    answer.Text = message->Text;
    answer.Place = message->Place;
    return answer;
  }
  answer.Rank = rank + 1;
  answer.Text = userType;
  return answer;
}

}  // namespace plmusertype
