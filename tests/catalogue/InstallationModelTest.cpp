// Generated installations against a plain model of the merge and key rules
// (ZORInstallationModel.h): an override root and three listed roots (one of
// them sometimes listed twice), each maybe holding a user type, a late type
// and a message catalogue (untranslated and in "fr"), with keys drawn from
// small pools so that keys repeat within a file and across roots, several
// keys share an index key, and some carry the propagation marker, "Type" or
// many dots. Every key and text of every file is asked of the user type
// catalogue (LookupKbeInstance), the late type catalogue (LookupLateType) and
// the message catalogue (ZORMsgCatalog::BuildMessage, as the alias service
// asks it); each answer must be the model's. Deterministic: the case number
// seeds the generator, and a failure names it.
#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZORInstallationModel.h"
#include "ZORMsgCatalog.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

using zormodel::Entries;
using zormodel::OrderedMerge;
using zortest::ScopedEnv;

constexpr int kCases = 250;

const std::vector<std::string> kHeads = {"Part__Mech", "Part__Elec", "Q__Part__Mech", "Doc__Std", "A___B",
                                         "NoSep",      "AdditionnalPropagationPart__Mech", ""};
const std::vector<std::string> kSegments = {"Material", "Steel", "Titanium", "Kind", "Type", "TypeX",
                                            "Drawing",  "T",     "X",        "",     "AdditionnalPropagation"};
const std::vector<std::string> kTexts = {"SteelPart", "TitaniumPart", "DrawingDoc", "Shared", ""};

class Generator {
 public:
  explicit Generator(unsigned seed) : random_(seed) {}

  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < static_cast<std::size_t>(percent); }
  const std::string& Pick(const std::vector<std::string>& pool) { return pool[Below(pool.size())]; }

  std::string UserTypeKey() {
    std::string key = Pick(kHeads);
    if (Chance(90)) key += ".";
    const std::size_t segments = Chance(10) ? 34 + Below(4) : Below(8);  // now and then more than 32 dots
    for (std::size_t i = 0; i < segments; ++i) key += (i == 0 ? "" : ".") + Pick(kSegments);
    return key.empty() ? "Bare" : key;  // a bare key has at least one byte
  }

 private:
  std::mt19937 random_;
};

// One file as written and as the model reads it: keys in order, the first
// definition of a key in the file standing.
struct File {
  std::string bytes;
  Entries entries;
  void Add(const std::string& key, const std::string& text) {
    bytes += key + " = \"" + text + "\";\n";
    for (const auto& entry : entries) {
      if (entry.first == key) return;
    }
    entries.emplace_back(key, text);
  }
};

std::vector<std::string> Texts(const ZORListValZORString& list) {
  std::vector<std::string> texts;
  for (int i = 1; i <= list.Size(); ++i) texts.push_back(list[i].Bytes());
  return texts;
}

void MergeInto(std::map<std::string, std::string>& merged, const File& file) {
  for (const auto& [key, text] : file.entries) merged.emplace(key, text);
}

class InstallationModel : public ::testing::TestWithParam<int> {
 protected:
  InstallationModel() { ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString(); }
  ~InstallationModel() override { ZORPLMModuleState::SearchPathCache() = ZORListValZORUnicodeString(); }
};

TEST_P(InstallationModel, EveryAnswerIsTheModels) {
  Generator gen(static_cast<unsigned>(GetParam()));
  zortest::TempTree tree;
  const std::vector<std::string> rootNames = {"E", "A", "B", "C"};

  // A pool of user type keys per installation, so that keys repeat.
  std::vector<std::string> keyPool;
  for (int i = 0; i < 8; ++i) keyPool.push_back(gen.UserTypeKey());

  std::map<std::string, File> userTypes, lateTypes, messages, frMessages;
  std::set<std::string> keys, texts;
  for (const std::string& root : rootNames) {
    if (gen.Chance(85)) {
      File& file = userTypes[root];
      const std::size_t n = gen.Below(12);
      for (std::size_t i = 0; i < n; ++i) {
        const std::string key = gen.Chance(60) ? gen.Pick(keyPool) : gen.UserTypeKey();
        const std::string text = gen.Chance(60) ? gen.Pick(kTexts) : root + std::to_string(i);
        file.Add(key, text);
      }
      tree.Write(root + "/resources/plmusertype/PLMUserType.rsc", file.bytes);
    }
    if (gen.Chance(80)) {
      File& file = lateTypes[root];
      const std::size_t n = gen.Below(8);
      for (std::size_t i = 0; i < n; ++i) file.Add("L" + std::to_string(gen.Below(10)), "V" + root + std::to_string(i));
      tree.Write(root + "/resources/plmusertype/PLMLateTypeToUserType.rsc", file.bytes);
    }
    for (auto* kind : {&messages, &frMessages}) {
      if (!gen.Chance(70)) continue;
      File& file = (*kind)[root];
      const std::size_t n = gen.Below(8);
      const std::string lang = kind == &messages ? "" : "fr";
      for (std::size_t i = 0; i < n; ++i) file.Add("M" + std::to_string(gen.Below(10)), root + lang + std::to_string(i));
      tree.Write(root + "/resources/msgcatalog/" + (lang.empty() ? "" : lang + "/") + "Model" +
                     std::to_string(GetParam()) + ".msg",
                 file.bytes);
    }
  }
  for (const auto* kind : {&userTypes, &lateTypes, &messages, &frMessages}) {
    for (const auto& [root, file] : *kind) {
      (void)root;
      for (const auto& [key, text] : file.entries) {
        keys.insert(key);
        texts.insert(text);
      }
    }
  }
  keys.insert("absent");
  texts.insert("absent");

  // The roots: the override first, then the listed ones, one of them maybe twice.
  std::vector<std::string> roots = {"E", "A", "B", "C"};
  std::string listed = tree.Native("A") + ";" + tree.Native("B") + ";" + tree.Native("C");
  if (gen.Chance(40)) {
    listed += ";" + tree.Native("A");
    roots.push_back("A");
  }
  ScopedEnv install("ZORInstallPath", listed);
  ScopedEnv overrideRoot("ADL_ODT_IN", tree.Native("E"));
  ScopedEnv language("LANGUAGE", std::nullopt);
  ScopedEnv lcAll("LC_ALL", std::string("fr_FR.UTF-8"));
  ScopedEnv lcMessages("LC_MESSAGES", std::nullopt);
  ScopedEnv lang("LANG", std::nullopt);

  // The model.
  OrderedMerge userTypeMerge;
  std::map<std::string, std::string> lateTypeMerge, messageMerge;
  for (const std::string& root : roots) {
    if (userTypes.count(root) != 0) userTypeMerge.Add(userTypes[root].entries);
    if (lateTypes.count(root) != 0) MergeInto(lateTypeMerge, lateTypes[root]);
  }
  const std::vector<std::string> messageRoots = {"E", "A", "B", "C"};  // each root once
  for (const auto* kind : {&frMessages, &messages}) {
    for (const std::string& root : messageRoots) {
      if (kind->count(root) != 0) MergeInto(messageMerge, kind->at(root));
    }
  }
  const auto kbeAnswers = zormodel::ModelKbeAnswers(userTypeMerge);

  // The library.
  ZORPLMUserTypeDictionary dictionary;
  for (const std::string& text : texts) {
    ZORListValZORString* names = nullptr;
    ZORListValZORString* values = nullptr;
    ASSERT_EQ(dictionary.LookupKbeInstance(ZORString(text), names, values), S_OK);
    const auto expected = kbeAnswers.find(text);
    if (expected == kbeAnswers.end()) {
      EXPECT_TRUE(names == nullptr && values == nullptr) << "user type \"" << text << "\"";
    } else if (names == nullptr || values == nullptr) {
      ADD_FAILURE() << "no answer for user type \"" << text << "\"";
    } else {
      EXPECT_EQ(Texts(*names), expected->second.first) << "user type \"" << text << "\"";
      EXPECT_EQ(Texts(*values), expected->second.second) << "user type \"" << text << "\"";
    }
    delete names;
    delete values;
  }
  for (const std::string& key : keys) {
    ZORString answer("untouched");
    const HRESULT result = dictionary.LookupLateType(ZORString(key), answer);
    const auto expected = lateTypeMerge.find(key);
    if (expected != lateTypeMerge.end()) {
      EXPECT_EQ(result, S_OK) << "late type " << key;
      EXPECT_EQ(answer.Bytes(), expected->second) << "late type " << key;
    } else {
      EXPECT_EQ(result, E_FAIL) << "late type " << key;
      EXPECT_EQ(answer.Bytes(), "untouched") << "late type " << key;
    }
  }
  const ZORString catalogue(("Model" + std::to_string(GetParam())).c_str());
  for (const std::string& key : keys) {
    const auto expected = messageMerge.find(key);
    const std::string answer =
        ZORMsgCatalog::BuildMessage(catalogue, ZORString(key), nullptr, 0, ZORUnicodeString("default"))
            .ConvertToChar()
            .c_str();
    EXPECT_EQ(answer, expected != messageMerge.end() ? expected->second : "default") << "message " << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Generated, InstallationModel, ::testing::Range(0, kCases));

}  // namespace
