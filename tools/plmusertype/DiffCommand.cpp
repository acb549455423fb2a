// diff: what changes for users between two resolved views (Snapshot.h), each
// read from a snapshot file or gathered from an installation's roots.
//
// The changes are listed grouped, in a fixed order: user types added, removed
// and changed; late types added, removed and remapped; then for each language
// the messages added, removed and changed, and the user types whose alias
// falls back further than before. Within a group, names follow the new
// side's order (the old side's for what was removed). Exit status as diff(1):
// 0 alike, 1 different, 2 trouble (a side that cannot be read or gathered).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "Commands.h"
#include "FolderIdentity.h"
#include "MessageCatalogues.h"
#include "Snapshot.h"

namespace plmusertype {

namespace {

// A side is a snapshot file, read whole, or an installation, read one
// section at a time as the comparison needs it (and dropped once compared),
// so that two large installations are never held whole at once.
struct Side {
  Json Source;  // {"snapshot": file or null, "roots": [...]}
  Snapshot Data;
  bool Installation = false;  // Data.Roots is an installation to read
  std::vector<std::string> LanguageNames;  // an installation's languages, before they are read
};

std::vector<SearchRoot> RootsOf(const RootOptions& options, const char* overrideOrigin, const char* rootOrigin) {
  std::vector<SearchRoot> roots;
  std::vector<std::pair<std::string, const char*>> given;
  if (options.Override) given.emplace_back(*options.Override, overrideOrigin);
  for (const std::string& root : options.Roots) given.emplace_back(root, rootOrigin);
  for (const auto& root : given) {
    std::error_code error;
    if (root.first.empty() || root.first.find(';') != std::string::npos) {
      throw CommandFailure(std::string(root.second) + " \"" + Escaped(root.first) + "\": not a root", true);
    }
    if (!std::filesystem::is_directory(std::filesystem::u8path(root.first), error)) {
      throw CommandFailure(std::string(root.second) + " \"" + Escaped(root.first) + "\": no such folder", true);
    }
    roots.push_back(SearchRoot{root.first, root.second, root.second == overrideOrigin});
  }
  return roots;
}

Json RootsJson(const std::vector<SearchRoot>& roots) {
  Json list = Json::array();
  for (const SearchRoot& root : roots) {
    list.push_back({{"root", root.Text}, {"origin", root.Origin}, {"override", root.IsOverride}});
  }
  return list;
}

void FromInstallation(const std::vector<SearchRoot>& roots, Side& side) {
  side.Data.Roots = roots;
  side.Installation = true;
  side.LanguageNames = SnapshotLanguages(roots);
  side.Source = {{"snapshot", nullptr}, {"roots", RootsJson(roots)}};
}

void FromFile(const std::string& file, Side& side) {
  std::string error;
  bool read = false;
  if (file == "-") {
    read = ReadSnapshot(std::cin, side.Data, error);
  } else {
    // A snapshot may come through a pipe ("<(ssh host plmusertype snapshot)"),
    // so it is read as a stream, as diff(1) reads its operands.
    std::ifstream in(std::filesystem::u8path(file), std::ios::binary);
    if (!in) throw CommandFailure(Escaped(file) + ": cannot be read", false);
    read = ReadSnapshot(in, side.Data, error);
  }
  if (!read) throw CommandFailure(Escaped(file) + ": " + error, false);
  side.Source = {{"snapshot", file}, {"roots", RootsJson(side.Data.Roots)}};
}

bool SameFolder(const std::string& a, const std::string& b) {
  if (a == b) return true;
  FolderIdentity first;
  FolderIdentity second;
  return IdentifyFolder(a, first) && IdentifyFolder(b, second) && first == second;
}

void LoadSides(const Request& request, Side& older, Side& newer) {
  const bool oldGiven = !request.OldSide.Roots.empty() || request.OldSide.Override;
  const bool newGiven = !request.NewSide.Roots.empty() || request.NewSide.Override;
  std::size_t operand = 0;
  const std::vector<std::string>& operands = request.Arguments;
  if (!request.Without.empty()) {
    if (oldGiven || newGiven || !operands.empty()) {
      throw CommandFailure("--without compares the installation with itself: it takes no OLD, NEW, --old-* or --new-*",
                           true);
    }
    RequireRoots(request);
    std::vector<SearchRoot> less;
    std::set<std::string> matched;
    for (const SearchRoot& root : request.Roots) {
      bool left = false;
      for (const std::string& without : request.Without) {
        if (SameFolder(root.Text, without)) {
          left = true;
          matched.insert(without);
        }
      }
      if (!left) less.push_back(root);
    }
    for (const std::string& without : request.Without) {
      if (matched.count(without) == 0)
        throw CommandFailure("--without \"" + Escaped(without) + "\": not a root of the installation", true);
    }
    FromInstallation(request.Roots, older);
    FromInstallation(less, newer);
    return;
  }
  if (oldGiven) {
    FromInstallation(RootsOf(request.OldSide, "--old-override", "--old-root"), older);
  } else if (operand < operands.size()) {
    FromFile(operands[operand++], older);
  } else {
    throw CommandFailure("diff: OLD is required (a snapshot file, --old-root, --old-override or --without)", true);
  }
  if (newGiven) {
    FromInstallation(RootsOf(request.NewSide, "--new-override", "--new-root"), newer);
  } else if (operand < operands.size()) {
    FromFile(operands[operand++], newer);
  } else {
    RequireRoots(request);
    FromInstallation(request.Roots, newer);
  }
  if (operand < operands.size()) {
    throw CommandFailure("diff: too many operands: \"" + Escaped(operands[operand]) + "\"", true);
  }
}

// One change, as the JSON item and the text line show it.
class Changes {
 public:
  Changes(const Snapshot& older, const Snapshot& newer) : older_(older), newer_(newer) {}

  void Add(const char* group, const char* change, std::string_view name, const Json& language, const Json& detail,
           const Json& oldValue, const Json& newValue, const SnapshotPlace& oldPlace, const SnapshotPlace& newPlace,
           const Json& oldFrom = nullptr, const Json& newFrom = nullptr) {
    list_.push_back({{"group", group},
                     {"change", change},
                     {"name", name},
                     {"language", language},
                     {"detail", detail},
                     {"old", oldValue},
                     {"new", newValue},
                     {"oldFrom", oldFrom},
                     {"newFrom", newFrom},
                     {"oldRoot", Root(older_, oldPlace)},
                     {"oldFile", File(older_, oldPlace)},
                     {"oldLine", Line(oldPlace)},
                     {"newRoot", Root(newer_, newPlace)},
                     {"newFile", File(newer_, newPlace)},
                     {"newLine", Line(newPlace)}});
  }
  Json Take() { return std::move(list_); }

 private:
  static Json Root(const Snapshot& side, const SnapshotPlace& place) {
    const SnapshotFile& file = side.Files()[place.File];
    return place.File != 0 && !file.Root.empty() ? Json(file.Root) : Json(nullptr);
  }
  static Json File(const Snapshot& side, const SnapshotPlace& place) {
    return place.File != 0 ? Json(side.Files()[place.File].Path) : Json(nullptr);
  }
  static Json Line(const SnapshotPlace& place) { return place.File != 0 ? Json(place.Line) : Json(nullptr); }

  const Snapshot& older_;
  const Snapshot& newer_;
  Json list_ = Json::array();
};

template <typename Item>
std::unordered_map<std::string_view, const Item*> ByName(const std::vector<Item>& items,
                                                         std::string_view (*name)(const Item&)) {
  std::unordered_map<std::string_view, const Item*> map;
  map.reserve(items.size());
  for (const Item& item : items) map.emplace(name(item), &item);
  return map;
}

template <typename Map>
auto Find(const Map& map, std::string_view name) -> typename Map::mapped_type {
  const auto found = map.find(name);
  return found != map.end() ? found->second : nullptr;
}

std::string_view UserTypeName(const SnapshotUserType& item) { return item.UserType; }
std::string_view LateTypeName(const SnapshotLateType& item) { return item.LateType; }

// The items of one group that only the newer side has ("added", with
// value(item)) and those only the older side has ("removed").
template <typename Item, typename Map, typename Value>
void AddedAndRemoved(const char* group, const std::vector<Item>& older, const std::vector<Item>& newer,
                     const Map& before, const Map& after, std::string_view (*name)(const Item&), Value value,
                     Changes& changes) {
  for (const Item& is : newer) {
    if (Find(before, name(is)) == nullptr)
      changes.Add(group, "added", name(is), nullptr, nullptr, nullptr, value(is), SnapshotPlace{}, is.Place);
  }
  for (const Item& was : older) {
    if (Find(after, name(was)) == nullptr)
      changes.Add(group, "removed", name(was), nullptr, nullptr, value(was), nullptr, was.Place, SnapshotPlace{});
  }
}

std::string RootOf(const Snapshot& side, const SnapshotPlace& place) { return side.Files()[place.File].Root; }

bool HasRoot(const Snapshot& side, const std::string& root) {
  for (const SearchRoot& candidate : side.Roots) {
    if (candidate.Text == root) return true;
  }
  return false;
}

std::string ItemsText(const SnapshotAttributes& attributes) {
  std::string text;
  for (const auto& attribute : attributes) {
    text += text.empty() ? "" : " ";
    text.append(attribute.first).append(".").append(attribute.second);
  }
  return text;
}

void CompareAttributes(const SnapshotUserType& was, const SnapshotUserType& is, Changes& changes) {
  if (was.Attributes == is.Attributes) return;
  const SnapshotAttributes wasList = AttributeList(was.Attributes);
  const SnapshotAttributes isList = AttributeList(is.Attributes);
  std::unordered_map<SnapshotText, SnapshotText> before;
  std::unordered_map<SnapshotText, SnapshotText> after;
  for (const auto& attribute : wasList) before.emplace(attribute.first, attribute.second);
  for (const auto& attribute : isList) after.emplace(attribute.first, attribute.second);
  bool any = false;
  for (const auto& attribute : wasList) {
    if (after.count(attribute.first) != 0 || before.at(attribute.first) != attribute.second) continue;
    changes.Add("user type", "attribute removed", is.UserType, nullptr, attribute.first, attribute.second, nullptr,
                was.Place, is.Place);
    any = true;
  }
  for (const auto& attribute : isList) {
    const auto old = before.find(attribute.first);
    if (after.at(attribute.first) != attribute.second) continue;  // a repeated name: its first value counts
    if (old == before.end()) {
      changes.Add("user type", "attribute added", is.UserType, nullptr, attribute.first, nullptr, attribute.second,
                  was.Place, is.Place);
      any = true;
    } else if (old->second != attribute.second) {
      changes.Add("user type", "attribute changed", is.UserType, nullptr, attribute.first, old->second,
                  attribute.second, was.Place, is.Place);
      any = true;
    }
  }
  if (!any) {
    changes.Add("user type", "attributes reordered", is.UserType, nullptr, nullptr, ItemsText(wasList),
                ItemsText(isList), was.Place, is.Place);
  }
}

void CompareUserTypes(const Snapshot& older, const Snapshot& newer, Changes& changes) {
  const auto before = ByName(older.UserTypes, UserTypeName);
  const auto after = ByName(newer.UserTypes, UserTypeName);
  AddedAndRemoved("user type", older.UserTypes, newer.UserTypes, before, after, UserTypeName,
                  [](const SnapshotUserType& item) { return item.Key; }, changes);
  for (const SnapshotUserType& is : newer.UserTypes) {
    const SnapshotUserType* was = Find(before, is.UserType);
    if (was == nullptr) continue;
    if (was->Key != is.Key)
      changes.Add("user type", "key changed", is.UserType, nullptr, nullptr, was->Key, is.Key, was->Place, is.Place);
    CompareAttributes(*was, is, changes);
    if (was->IndexKey != is.IndexKey) {
      changes.Add("user type", "index key moved", is.UserType, nullptr, nullptr, was->IndexKey, is.IndexKey,
                  was->Place, is.Place);
    }
    // Between installations in other folders every root differs: a move
    // is told only between roots that one of the sides has both of.
    const std::string rootBefore = RootOf(older, was->Place);
    const std::string rootAfter = RootOf(newer, is.Place);
    if (rootBefore != rootAfter && (HasRoot(older, rootAfter) || HasRoot(newer, rootBefore))) {
      changes.Add("user type", "definition moved", is.UserType, nullptr, nullptr, rootBefore, rootAfter, was->Place,
                  is.Place);
    }
  }
}

void CompareLateTypes(const Snapshot& older, const Snapshot& newer, Changes& changes) {
  const auto before = ByName(older.LateTypes, LateTypeName);
  const auto after = ByName(newer.LateTypes, LateTypeName);
  AddedAndRemoved("late type", older.LateTypes, newer.LateTypes, before, after, LateTypeName,
                  [](const SnapshotLateType& item) { return item.UserType; }, changes);
  for (const SnapshotLateType& is : newer.LateTypes) {
    const SnapshotLateType* was = Find(before, is.LateType);
    if (was != nullptr && was->UserType != is.UserType) {
      changes.Add("late type", "remapped", is.LateType, nullptr, nullptr, was->UserType, is.UserType, was->Place,
                  is.Place);
    }
  }
}

Json FromJson(const AliasAnswer& answer) {
  switch (answer.Source) {
    case AliasAnswer::From::Language:
      return answer.Language;
    case AliasAnswer::From::Untranslated:
      return "";
    case AliasAnswer::From::NameItself:
      break;
  }
  return nullptr;
}

std::string FromText(const AliasAnswer& answer) {
  switch (answer.Source) {
    case AliasAnswer::From::Language:
      return answer.Language;
    case AliasAnswer::From::Untranslated:
      return "untranslated";
    case AliasAnswer::From::NameItself:
      break;
  }
  return "name itself";
}

// The user types of both sides by name, once their own comparison is done:
// what the aliases of each language are resolved for.
struct UserTypeNames {
  std::vector<SnapshotText> Newer;  // the new side's order
  std::vector<SnapshotText> Older;  // sorted
  TextArena Texts;                  // the names' own copies: the user types are dropped
  bool InOlder(SnapshotText name) const { return std::binary_search(Older.begin(), Older.end(), name); }
};

void CompareLanguage(const std::string& name, const UserTypeNames& userTypes, const MessageIndex& oldIndex,
                     const MessageIndex& newIndex, Changes& changes) {
  const SnapshotLanguage* was = oldIndex.Language(name);
  const SnapshotLanguage* is = newIndex.Language(name);
  static const std::vector<SnapshotMessage> kNone;
  const std::vector<SnapshotMessage>& before = was != nullptr ? was->Messages : kNone;
  const std::vector<SnapshotMessage>& after = is != nullptr ? is->Messages : kNone;
  const Json language = name;
  // The message indexes answer by key: no table of a language's messages is
  // built again here.
  for (const SnapshotMessage& message : after) {
    if (oldIndex.Find(name, message.Key()) == nullptr)
      changes.Add("alias", "added", message.Key(), language, nullptr, nullptr, message.Text(), SnapshotPlace{},
                  message.Place);
  }
  for (const SnapshotMessage& message : before) {
    if (newIndex.Find(name, message.Key()) == nullptr)
      changes.Add("alias", "removed", message.Key(), language, nullptr, message.Text(), nullptr, message.Place,
                  SnapshotPlace{});
  }
  for (const SnapshotMessage& message : after) {
    const SnapshotMessage* old = oldIndex.Find(name, message.Key());
    if (old != nullptr && old->Text() != message.Text())
      changes.Add("alias", "changed", message.Key(), language, nullptr, old->Text(), message.Text(), old->Place,
                  message.Place);
  }
  // A user of this language: the chain is the same on both sides (it depends
  // on the language's name alone).
  const SnapshotLanguage& chain = is != nullptr ? *is : *was;
  for (const SnapshotText userType : userTypes.Newer) {
    if (!userTypes.InOlder(userType)) continue;
    const AliasAnswer then = oldIndex.ResolveAlias(chain, userType);
    const AliasAnswer now = newIndex.ResolveAlias(chain, userType);
    if (now.Rank <= then.Rank) continue;
    changes.Add("alias", "falls back", userType, language, FromText(then) + " -> " + FromText(now), then.Text,
                now.Text, then.Place, now.Place, FromJson(then), FromJson(now));
  }
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// An installation's messages for the language name: the untranslated ones
// (read once, kept), name's and those of its chain; what another language
// needed is dropped first.
void ReadLanguage(Side& side, const std::string& name) {
  std::vector<SnapshotLanguage>& languages = side.Data.Languages;
  if (languages.empty() || !languages.front().Language.empty()) {
    languages.clear();
    GatherLanguage(side.Data.Roots, std::string(), side.Data);
  }
  languages.resize(1);
  if (name.empty()) return;
  std::vector<std::string> wanted = LanguageChain(name);
  if (!Holds(wanted, name)) wanted.insert(wanted.begin(), name);
  for (const std::string& language : wanted) {
    if (Holds(side.LanguageNames, language)) GatherLanguage(side.Data.Roots, language, side.Data);
  }
}

void CompareMessages(Side& older, Side& newer, const UserTypeNames& userTypes, Changes& changes) {
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const Side* side : {&older, &newer}) {
    if (side->Installation) {
      for (const std::string& language : side->LanguageNames) {
        if (seen.insert(language).second) names.push_back(language);
      }
      continue;
    }
    for (const SnapshotLanguage& language : side->Data.Languages) {
      if (seen.insert(language.Language).second) names.push_back(language.Language);
    }
  }
  // A snapshot file's messages are indexed once; an installation's are read
  // and indexed for each language in turn.
  std::unique_ptr<MessageIndex> oldIndex;
  std::unique_ptr<MessageIndex> newIndex;
  for (const std::string& name : names) {
    for (const auto& side :
         {std::make_pair(&older, &oldIndex), std::make_pair(&newer, &newIndex)}) {
      if (side.first->Installation) {
        side.second->reset();
        ReadLanguage(*side.first, name);
      }
      if (!*side.second) *side.second = std::make_unique<MessageIndex>(side.first->Data);
    }
    CompareLanguage(name, userTypes, *oldIndex, *newIndex, changes);
  }
}

// The user types of a side, read now when it is an installation.
void ReadUserTypes(Side& side) {
  if (side.Installation) GatherUserTypes(side.Data.Roots, side.Data);
}
void ReadLateTypes(Side& side) {
  if (side.Installation) GatherLateTypes(side.Data.Roots, side.Data);
}

// Takes the user types of both sides down to their names.
UserTypeNames TakeUserTypeNames(Snapshot& older, Snapshot& newer) {
  UserTypeNames names;
  names.Older.reserve(older.UserTypes.size());
  names.Newer.reserve(newer.UserTypes.size());
  for (const SnapshotUserType& userType : older.UserTypes) names.Older.push_back(names.Texts.Keep(userType.UserType));
  for (const SnapshotUserType& userType : newer.UserTypes) names.Newer.push_back(names.Texts.Keep(userType.UserType));
  older.DropUserTypes();
  newer.DropUserTypes();
  std::sort(names.Older.begin(), names.Older.end());
  return names;
}

std::string Shown(const Json& value) { return value.is_null() ? "-" : Cell(value); }

std::string PlaceText(const Json& change, const char* side) {
  const Json& file = change[std::string(side) + "File"];
  if (file.is_null()) return std::string();
  return Escaped(file.get<std::string>()) + ":" + std::to_string(change[std::string(side) + "Line"].get<int>());
}

}  // namespace

Answer GatherDiff(const Request& request) {
  Side older;
  Side newer;
  LoadSides(request, older, newer);
  Changes changes(older.Data, newer.Data);
  ReadUserTypes(older);
  ReadUserTypes(newer);
  CompareUserTypes(older.Data, newer.Data, changes);
  const UserTypeNames userTypes = TakeUserTypeNames(older.Data, newer.Data);
  ReadLateTypes(older);
  ReadLateTypes(newer);
  CompareLateTypes(older.Data, newer.Data, changes);
  older.Data.DropLateTypes();
  newer.Data.DropLateTypes();
  CompareMessages(older, newer, userTypes, changes);
  Answer answer;
  answer.Document = NewDocument("diff");
  answer.Document["old"] = std::move(older.Source);
  answer.Document["new"] = std::move(newer.Source);
  Json& list = answer.Document["changes"] = changes.Take();
  answer.Document["differences"] = list.size();
  answer.Status = list.empty() ? kExitOk : kExitNotFound;
  return answer;
}

void WriteDiff(const Json& document, std::ostream& out) {
  std::string heading;
  for (const Json& change : document["changes"]) {
    const std::string group = change["group"].get<std::string>();
    const std::string kind = change["change"].get<std::string>();
    const std::string language =
        change["language"].is_null() ? "" : " (" + (change["language"].get<std::string>().empty()
                                                        ? std::string("untranslated")
                                                        : change["language"].get<std::string>()) + ")";
    const bool ofItself = kind == "added" || kind == "removed" || kind == "remapped" || kind == "changed";
    const std::string plural = group == "alias" ? "aliases" : group + "s";
    const std::string now =
        plural + language + " " + (ofItself ? kind : group == "alias" ? std::string("falling back") : "changed") + ":";
    if (now != heading) {
      out << now << "\n";
      heading = now;
    }
    out << "  " << Cell(change["name"]);
    if (!ofItself) out << ": " << kind;
    if (!change["detail"].is_null()) {
      // The languages of a fallback read plainly; an attribute's name is a value.
      out << " " << (group == "alias" ? Escaped(change["detail"].get<std::string>()) : Cell(change["detail"]));
    }
    const std::string oldPlace = PlaceText(change, "old");
    const std::string newPlace = PlaceText(change, "new");
    if (kind == "added") {
      out << ": " << Shown(change["new"]) << "  (" << newPlace << ")\n";
    } else if (kind == "removed") {
      out << ": " << Shown(change["old"]) << "  (" << oldPlace << ")\n";
    } else if (kind == "attribute added") {
      out << ": " << Shown(change["new"]) << "  (" << newPlace << ")\n";
    } else if (kind == "attribute removed") {
      out << ": " << Shown(change["old"]) << "  (" << oldPlace << ", now " << newPlace << ")\n";
    } else {
      out << ": " << Shown(change["old"]) << " -> " << Shown(change["new"]) << "  (" << oldPlace << " -> " << newPlace
          << ")\n";
    }
  }
  const std::size_t count = document["differences"].get<std::size_t>();
  out << count << (count == 1 ? " difference" : " differences") << "\n";
}

}  // namespace plmusertype
