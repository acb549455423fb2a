// A whole installation per input: the bytes are split into catalogue files
// (user types, late types, messages untranslated and in several languages)
// under three temporary roots, plus the environment values that choose the
// roots ("ZORInstallPath", "ADL_ODT_IN") and the languages ("LANGUAGE",
// "LC_ALL", "LANG"). Decoy message files lie where no language value may
// lead: in folders named like unusable language items ("fr.UTF-8", "fr@euro",
// "fr-FR", "C", "POSIX") and above the message folder; decoy catalogues lie
// in the bare roots and in a folder whose name holds ";", which only a root
// split at a ";" or an override root taken with its ";" would reach. Every catalogue service
// is asked for every key of every file, decoys included, on a fresh module
// dictionary with the search path cache emptied:
//   - the late type catalogue (LookupLateType) and the message catalogue
//     (the foundation's search and load, as ZORMsgCatalog does) answer exactly
//     as a plain model of the documented rules: each file parsed alone, files
//     merged in folder order with the earlier folder winning, folders and
//     languages chosen from the environment as gettext does;
//   - the user type catalogue (LookupKbeInstance) answers, for every text, as
//     a plain model of the merge, key and registration rules: the winning
//     entries in order of first appearance, each key read step by step as the
//     rules are written, filed under its index key, and the first record of
//     the text in index order split into names and values; never a user type
//     that only a shadowed definition or a decoy names.
// Memory stays bounded: the tree, the environment and the cache are reset at
// every input, and the dictionary is made anew.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../tests/catalogue/ZORInstallationModel.h"
#include "ZORFuzzCheck.h"
#include "ZORMsgSearch.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORRscCatalog.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRoots = 3;

// One catalogue file, parsed alone: its keys in order with their texts (the
// first definition of a key in a file stands).
struct ParsedFile {
  std::vector<std::pair<std::string, std::string>> entries;
};

ParsedFile Parse(const std::string& bytes) {
  ParsedFile parsed;
  ZORRscCatalog reader;
  ZOR_FUZZ_CHECK(reader.LoadFromBuffer(bytes.data(), bytes.size(), "file") == 1);
  ZORListValZORString keys;
  reader.GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    ZORString text;
    ZOR_FUZZ_CHECK(reader.GetCatalogRsc(key, text) > 0);
    parsed.entries.emplace_back(key.Bytes(), text.Bytes());
  }
  return parsed;
}

// Files merged in folder order: the earlier file of a key wins.
using Merged = std::map<std::string, std::string>;
void MergeInto(Merged& merged, const ParsedFile& file) {
  for (const auto& [key, text] : file.entries) merged.emplace(key, text);
}

using zormodel::ModelKbeAnswers;
using zormodel::OrderedMerge;

std::vector<std::string> Texts(const ZORListValZORString& list) {
  std::vector<std::string> texts;
  for (int i = 1; i <= list.Size(); ++i) texts.push_back(list[i].Bytes());
  return texts;
}

std::string Token(FuzzedDataProvider& in, const std::vector<std::string>& tokens) {
  return tokens[in.ConsumeIntegralInRange<std::size_t>(0, tokens.size() - 1)];
}

std::string Tokens(FuzzedDataProvider& in, const std::vector<std::string>& tokens, std::size_t most) {
  std::string text;
  const std::size_t count = in.ConsumeIntegralInRange<std::size_t>(0, most);
  for (std::size_t i = 0; i < count; ++i) text += Token(in, tokens);
  return text;
}

void SetVariable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// The roots as documented: "ADL_ODT_IN" when set and free of ";", then the
// items of "ZORInstallPath" unless it begins or ends with ";".
std::vector<std::string> ModelRoots(const std::optional<std::string>& odtIn,
                                    const std::optional<std::string>& installPath) {
  std::vector<std::string> roots;
  if (odtIn && odtIn->find(';') == std::string::npos) roots.push_back(*odtIn);
  if (installPath && !installPath->empty() && installPath->front() != ';' && installPath->back() != ';') {
    std::size_t start = 0;
    for (;;) {
      const std::size_t end = installPath->find(';', start);
      roots.push_back(installPath->substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return roots;
}

// The candidate languages as gettext picks them (no display language here).
std::vector<std::string> ModelLanguages(const std::optional<std::string>& language,
                                        const std::optional<std::string>& lcAll,
                                        const std::optional<std::string>& lang) {
  std::vector<std::string> languages;
  const std::optional<std::string>* locale = nullptr;
  for (const auto* value : {&lcAll, &lang}) {
    if (locale == nullptr && value->has_value() && !(*value)->empty()) locale = value;
  }
  if (locale == nullptr || **locale == "C" || **locale == "POSIX") return languages;
  const std::string items = language && !language->empty() ? *language : **locale;
  const auto add = [&](const std::string& name) {
    for (const std::string& known : languages) {
      if (known == name) return;
    }
    languages.push_back(name);
  };
  std::size_t start = 0;
  while (start <= items.size()) {
    std::size_t end = items.find(':', start);
    if (end == std::string::npos) end = items.size();
    const std::string item = items.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    const std::string base = item.substr(0, item.find_first_of(".@"));
    if (base == "C" || base == "POSIX") break;
    const std::size_t at = item.find('@');
    const std::string modifier = at == std::string::npos ? std::string() : item.substr(at + 1);
    bool usable = !base.empty() && item.find_first_of("/\\") == std::string::npos &&
                  item.find("..") == std::string::npos;
    for (const char c : base + modifier) {
      usable = usable && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
    }
    if (!usable) continue;
    // gettext's order: the modifier weighs more than the territory.
    const std::size_t underscore = base.find('_');
    const bool territory = underscore != std::string::npos && underscore > 0;
    if (!modifier.empty()) {
      add(base + "@" + modifier);
      if (territory) add(base.substr(0, underscore) + "@" + modifier);
    }
    add(base);
    if (territory) add(base.substr(0, underscore));
  }
  return languages;
}

class Installation {
 public:
  Installation() {
    char pattern[] = "/tmp/zor-fuzz-installation-XXXXXX";
    ZOR_FUZZ_CHECK(mkdtemp(pattern) != nullptr);
    base_ = pattern;
  }
  ~Installation() {
    std::error_code ignored;
    fs::remove_all(base_, ignored);
  }

  std::string Root(int i) const { return base_ + "/t" + std::to_string(i); }
  // A folder whose name holds ";", as an override root would name it: never a
  // root, and never to be split into two.
  std::string SeparatorRoot() const { return base_ + "/t0;t1"; }

  void Clear() const {
    std::error_code ignored;
    for (int i = 0; i < kRoots; ++i) fs::remove_all(Root(i), ignored);
    fs::remove_all(SeparatorRoot(), ignored);
  }

  // Writes bytes at root i's relative path and remembers the file as parsed.
  void Write(int i, const std::string& relative, const std::string& bytes) { Write(Root(i), relative, bytes); }
  void Write(const std::string& root, const std::string& relative, const std::string& bytes) {
    const fs::path path = fs::path(root) / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    files_[root + "/" + relative] = Parse(bytes);
  }

  // The file at root/relative as the model knows it; null when none was written.
  const ParsedFile* File(const std::string& root, const std::string& relative) const {
    const auto found = files_.find(root + "/" + relative);
    return found != files_.end() ? &found->second : nullptr;
  }

  void Forget() { files_.clear(); }

  const std::map<std::string, ParsedFile>& Files() const { return files_; }

 private:
  std::string base_;
  std::map<std::string, ParsedFile> files_;
};

const std::vector<std::string> kLanguageTokens = {"fr", "FR", "de", "_", "-", ".", "@", "UTF-8", "euro",
                                                  "C",  "POSIX", "..", "/", "\\", ":", "fr_FR", "de_AT"};
const std::vector<std::string> kLocaleTokens = {"", "C", "POSIX", "C.UTF-8", "fr_FR.UTF-8", "de", "en_US"};

// Message folders a language value must never reach.
const std::vector<std::string> kDecoyFolders = {
    "resources/msgcatalog/fr.UTF-8", "resources/msgcatalog/fr-FR", "resources/msgcatalog/C",
    "resources/msgcatalog/POSIX",    "resources",                  "",
};
// Language folders; fr@euro is read only for a language item or locale with
// that modifier (fr_FR.UTF-8@euro reads fr_FR@euro, fr@euro, fr_FR, fr).
const std::vector<std::string> kLanguageFolders = {"fr", "fr_FR", "de", "de_AT", "FR", "fr@euro"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Installation installation;
  FuzzedDataProvider in(data, size);
  installation.Clear();
  installation.Forget();

  // The environment.
  std::optional<std::string> installPath;
  if (in.ConsumeBool()) {
    std::string text;
    const int items = in.ConsumeIntegralInRange<int>(0, 5);
    for (int i = 0; i < items; ++i) {
      if (i > 0 || in.ConsumeBool()) text += ";";
      const int pick = in.ConsumeIntegralInRange<int>(0, kRoots);  // kRoots: an empty item
      if (pick < kRoots) text += installation.Root(pick);
    }
    if (in.ConsumeBool()) text += ";";
    installPath = text;
  }
  std::optional<std::string> odtIn;
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      break;
    case 1:
      odtIn = installation.Root(in.ConsumeIntegralInRange<int>(0, kRoots - 1));
      break;
    case 2:
      odtIn = installation.SeparatorRoot();  // to be left out
      break;
    default:
      odtIn = installation.Root(2) + ";";
      break;
  }
  std::optional<std::string> language;
  if (in.ConsumeBool()) language = Tokens(in, kLanguageTokens, 8);
  std::optional<std::string> lcAll;
  if (in.ConsumeBool()) lcAll = Token(in, kLocaleTokens) + (in.ConsumeBool() ? Tokens(in, kLanguageTokens, 3) : "");
  std::optional<std::string> lang;
  if (in.ConsumeBool()) lang = Token(in, kLocaleTokens);
  SetVariable("ZORInstallPath", installPath);
  SetVariable("ADL_ODT_IN", odtIn);
  SetVariable("LANGUAGE", language);
  SetVariable("LC_ALL", lcAll);
  unsetenv("LC_MESSAGES");
  SetVariable("LANG", lang);

  // Decoys that are always there: catalogues in the bare roots (only a root
  // split at a ";" would reach them) and under the folder whose name holds ";".
  for (int r = 0; r < kRoots; ++r) {
    installation.Write(r, "PLMLateTypeToUserType.rsc", "decoy_late = \"DECOY\";\n");
    installation.Write(r, "PLMUserType.rsc", "Decoy__Part.T.X = \"DECOY\";\n");
  }
  for (const char* relative : {"resources/msgcatalog/PLMUserType.msg", "resources/plmusertype/PLMUserType.rsc",
                               "resources/plmusertype/PLMLateTypeToUserType.rsc"}) {
    installation.Write(installation.SeparatorRoot(), relative,
                       "decoy_separator = \"DECOY\";\nDecoy__Sep.T.X = \"DECOY\";\n");
  }

  // The files: each root may get every kind, the rest of the input feeding
  // their bytes in turn.
  for (int r = 0; r < kRoots; ++r) {
    if (in.ConsumeBool()) {
      installation.Write(r, "resources/plmusertype/PLMUserType.rsc", in.ConsumeRandomLengthString(300));
    }
    if (in.ConsumeBool()) {
      installation.Write(r, "resources/plmusertype/PLMLateTypeToUserType.rsc", in.ConsumeRandomLengthString(200));
    }
    if (in.ConsumeBool()) installation.Write(r, "resources/msgcatalog/PLMUserType.msg", in.ConsumeRandomLengthString(200));
    for (const std::string& folder : kLanguageFolders) {
      if (in.ConsumeBool()) {
        installation.Write(r, "resources/msgcatalog/" + folder + "/PLMUserType.msg", in.ConsumeRandomLengthString(100));
      }
    }
    for (const std::string& folder : kDecoyFolders) {
      if (in.ConsumeBool()) {
        installation.Write(r, (folder.empty() ? "" : folder + "/") + "PLMUserType.msg",
                           "decoy_" + std::to_string(r) + " = \"DECOY\";\n" + in.ConsumeRandomLengthString(60));
      }
    }
  }

  // The model.
  const std::vector<std::string> roots = ModelRoots(odtIn, installPath);
  Merged lateTypes;
  OrderedMerge userTypes;
  for (const std::string& root : roots) {
    if (const ParsedFile* file = installation.File(root, "resources/plmusertype/PLMLateTypeToUserType.rsc")) {
      MergeInto(lateTypes, *file);
    }
    if (const ParsedFile* file = installation.File(root, "resources/plmusertype/PLMUserType.rsc")) {
      userTypes.Add(file->entries);
    }
  }
  const auto kbeAnswers = ModelKbeAnswers(userTypes);
  std::vector<std::string> messageRoots;
  for (const std::string& root : roots) {
    bool seen = false;
    for (const std::string& earlier : messageRoots) seen = seen || earlier == root;
    if (!seen) messageRoots.push_back(root);
  }
  Merged messages;
  for (const std::string& name : ModelLanguages(language, lcAll, lang)) {
    for (const std::string& root : messageRoots) {
      if (const ParsedFile* file = installation.File(root, "resources/msgcatalog/" + name + "/PLMUserType.msg")) {
        MergeInto(messages, *file);
      }
    }
  }
  for (const std::string& root : messageRoots) {
    if (const ParsedFile* file = installation.File(root, "resources/msgcatalog/PLMUserType.msg")) {
      MergeInto(messages, *file);
    }
  }

  // Every key and text of every file, decoys included.
  std::set<std::string> keys, texts;
  for (const auto& [path, file] : installation.Files()) {
    (void)path;
    for (const auto& [key, text] : file.entries) {
      keys.insert(key);
      texts.insert(text);
    }
  }

  // The library.
  ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString();
  {
    ZORPLMUserTypeDictionary dictionary;
    for (const std::string& key : keys) {
      ZORString answer("untouched");
      const HRESULT result = dictionary.LookupLateType(ZORString(key), answer);
      const auto expected = lateTypes.find(key);
      if (expected != lateTypes.end()) {
        ZOR_FUZZ_CHECK(result == S_OK);
        ZOR_FUZZ_CHECK(answer.Bytes() == expected->second);
      } else {
        ZOR_FUZZ_CHECK(result == E_FAIL);
        ZOR_FUZZ_CHECK(answer.Bytes() == "untouched");
      }
    }
    for (const std::string& text : texts) {
      ZORListValZORString* names = nullptr;
      ZORListValZORString* values = nullptr;
      // The lists are handed out when a record was found (the result is 0
      // either way).
      ZOR_FUZZ_CHECK(dictionary.LookupKbeInstance(ZORString(text), names, values) == S_OK);
      const auto expected = kbeAnswers.find(text);
      if (expected == kbeAnswers.end()) {
        ZOR_FUZZ_CHECK(names == nullptr && values == nullptr);
      } else {
        ZOR_FUZZ_CHECK(names != nullptr && values != nullptr);
        ZOR_FUZZ_CHECK(Texts(*names) == expected->second.first);
        ZOR_FUZZ_CHECK(Texts(*values) == expected->second.second);
      }
      delete names;
      delete values;
    }
  }
  ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString();

  ZORMsgEnvironment env;
  ZOR_FUZZ_CHECK(ZORReadMsgEnvironment(env) == 1);
  ZORMsgSearchPlan plan;
  ZOR_FUZZ_CHECK(ZORPlanMsgSearch(env, plan, false) == 1);
  ZORRscCatalog reader;
  const int loaded = ZORLoadMsgCatalog("PLMUserType", plan, reader);
  ZOR_FUZZ_CHECK(loaded >= 0);
  for (const std::string& key : keys) {
    ZORString text("untouched");
    const int found = reader.GetCatalogRsc(ZORString(key), text);
    const auto expected = messages.find(key);
    if (expected != messages.end()) {
      ZOR_FUZZ_CHECK(found > 0);
      ZOR_FUZZ_CHECK(text.Bytes() == expected->second);
    } else {
      ZOR_FUZZ_CHECK(found == 0);
    }
  }
  return 0;
}
