// Where ReadEntries says each entry stands (WantsPlaces, Place): the file and
// line that the whole-file load gives for the same definition, through
// windows of any size, whatever the line ends, and for every definition when
// the visitor keeps first definitions itself.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ZORRscCatalog.h"
#include "ZORTestTree.h"
#include "detail/ZORCatalogueFiles.h"

namespace {

struct Placed {
  std::string key;
  std::string file;
  int line = 0;
  bool operator==(const Placed& other) const {
    return std::tie(key, file, line) == std::tie(other.key, other.file, other.line);
  }
  bool operator<(const Placed& other) const {
    return std::tie(key, file, line) < std::tie(other.key, other.file, other.line);
  }
};

std::ostream& operator<<(std::ostream& out, const Placed& placed) {
  return out << placed.key << " @ " << placed.file << ":" << placed.line;
}

// Keeps every entry with the place it was told of just before, and checks
// that the file positions come in order, one position per label.
class Places final : public ZORRscEntryVisitor {
 public:
  explicit Places(bool every) : every_(every) {}
  std::vector<Placed> entries;
  std::vector<std::string> labels;  // by file position
  bool placeMissing = false;

  void Place(std::size_t file, const char* label, std::size_t labelSize, int line) override {
    const std::string text(label, labelSize);
    if (file == labels.size()) labels.push_back(text);
    EXPECT_LT(file, labels.size());
    if (file < labels.size()) {
      EXPECT_EQ(labels[file], text) << "file " << file;
    }
    EXPECT_EQ(file + 1, labels.size()) << "files come one after the other";
    pending_ = Placed{std::string(), text, line};
    placed_ = true;
  }
  void Entry(const char* key, std::size_t keySize, const char*, std::size_t) override {
    if (!placed_) placeMissing = true;
    pending_.key.assign(key, keySize);
    entries.push_back(pending_);
    placed_ = false;
  }
  bool WantsPlaces() const noexcept override { return true; }
  bool KeepsFirstDefinitions() const noexcept override { return every_; }

 private:
  bool every_;
  Placed pending_;
  bool placed_ = false;
};

struct Seams {
  ~Seams() { zor::SetCatalogueWindowBytes(0); }
};

class RscPlaces : public ::testing::Test {
 protected:
  ZORString PathList(std::initializer_list<const char*> folders) const {
    std::string list;
    for (const char* folder : folders) list += tree_.Native(folder) + ";";
    return ZORString(list.c_str());
  }
  // Three folders that hold the file (the second one in CR LF, the third in
  // CR alone), one that does not and one that holds a folder in its place;
  // keys defined in several files and twice in one, comments and blank lines
  // that move lines, an entry longer than small windows and one whose text
  // runs over lines.
  ZORString Installation() const {
    std::string first = "// first\n\nshared = \"A\";\nonlyA = \"A\";\n/* two\nlines */ dupA = \"1\";\ndupA = \"2\";\n";
    for (int i = 0; i < 400; ++i) first += "k" + std::to_string(i) + " = \"text " + std::to_string(i) + "\";\n";
    first += std::string(3000, 'L') + " = \"long\";\n\"esc\\\"aped\" = \"over\nlines\";\nk5 = \"again\";\n";
    std::string second = "\r\n\r\nshared = \"B\";\r\nonlyB = \"B\";\r\nk7 = \"B\";\r\nonlyB = \"B2\";\r\n";
    for (int i = 390; i < 420; ++i) second += "k" + std::to_string(i) + " = \"B\";\r\n";
    tree_.Write("A/X.rsc", first);
    tree_.Write("B/X.rsc", second);
    tree_.MakeFolder("C/X.rsc");
    tree_.Write("D/X.rsc", "\rshared = \"D\";\ronlyD = \"D\";\r\r  onlyD2 = \"D\";\rk1 = \"D\";");
    return PathList({"A", "B", "Missing", "C", "D"});
  }

  zortest::TempTree tree_;
  Seams seams_;
};

// The origins of the whole-file load: every key's winning definition.
std::vector<Placed> Origins(const ZORRscCatalog& whole) {
  std::vector<Placed> origins;
  ZORListValZORString keys;
  whole.GetCatalogKeys(keys);
  for (const ZORString& key : keys) {
    ZORString file;
    int line = 0;
    EXPECT_EQ(whole.GetKeyOrigin(key, file, line), 1) << key.Bytes();
    origins.push_back(Placed{key.Bytes(), file.Bytes(), line});
  }
  return origins;
}

std::vector<std::string> Files(const ZORRscCatalog& reader) {
  std::vector<std::string> all;
  for (const ZORString& file : reader.GetFilesRead()) all.push_back(file.Bytes());
  return all;
}

const std::size_t kWindows[] = {1, 2, 7, 100, 4096, 0};

TEST_F(RscPlaces, EachFirstDefinitionStandsWhereTheWholeLoadSaysItsOriginIs) {
  const ZORString pathList = Installation();
  ZORRscCatalog whole;
  ASSERT_EQ(whole.LoadRscCatalog("X", pathList), 1);
  const std::vector<Placed> origins = Origins(whole);
  ASSERT_GT(origins.size(), 420u);

  for (const std::size_t window : kWindows) {
    zor::SetCatalogueWindowBytes(window);
    ZORRscCatalog reader;
    Places places(false);
    ASSERT_EQ(reader.ReadEntries("X", pathList, places), 1) << "window " << window;
    EXPECT_FALSE(places.placeMissing);
    EXPECT_EQ(places.entries, origins) << "window " << window;
    EXPECT_EQ(places.labels, Files(whole)) << "window " << window;
    EXPECT_EQ(places.labels, Files(reader));
  }
}

TEST_F(RscPlaces, EveryDefinitionStandsWhereTheWholeLoadSaysItIsShadowedOrDuplicated) {
  const ZORString pathList = Installation();
  ZORRscCatalog whole;
  ASSERT_EQ(whole.LoadRscCatalog("X", pathList), 1);
  const std::vector<Placed> origins = Origins(whole);
  // Where the whole load saw a definition that does not count: an override
  // (a later file) or a duplicate in the same file.
  std::multiset<Placed> losing;
  for (const ZORRscOverride& shadowed : whole.GetOverrides()) {
    losing.insert(Placed{shadowed.Key.Bytes(), shadowed.LosingFile.Bytes(), shadowed.LosingLine});
  }
  std::multiset<std::pair<std::string, int>> duplicates;
  for (const ZORRscDiagnostic& d : whole.GetDiagnostics()) {
    if (d.Code.Bytes() == "duplicate-key") duplicates.emplace(d.File.Bytes(), d.Line);
  }
  ASSERT_FALSE(losing.empty());
  ASSERT_EQ(duplicates.size(), 3u);

  for (const std::size_t window : kWindows) {
    zor::SetCatalogueWindowBytes(window);
    ZORRscCatalog reader;
    Places places(true);
    ASSERT_EQ(reader.ReadEntries("X", pathList, places), 1) << "window " << window;
    EXPECT_FALSE(places.placeMissing);
    std::map<std::string, Placed> first;
    std::multiset<Placed> others;
    std::multiset<std::pair<std::string, int>> again;
    for (const Placed& placed : places.entries) {
      if (!first.emplace(placed.key, placed).second) {
        if (first.at(placed.key).file == placed.file) {
          again.emplace(placed.file, placed.line);
        } else {
          others.insert(placed);
        }
      }
    }
    std::vector<Placed> firstInOrder;
    for (const Placed& origin : origins) firstInOrder.push_back(first.at(origin.key));
    EXPECT_EQ(firstInOrder, origins) << "window " << window;
    EXPECT_EQ(first.size(), origins.size());
    EXPECT_EQ(others, losing) << "window " << window;
    EXPECT_EQ(again, duplicates) << "window " << window;
    EXPECT_EQ(places.labels, Files(whole));
  }
}

TEST_F(RscPlaces, AVisitorThatWantsNoPlacesIsToldNone) {
  struct NoPlaces final : ZORRscEntryVisitor {
    int entries = 0;
    void Entry(const char*, std::size_t, const char*, std::size_t) override { ++entries; }
    void Place(std::size_t, const char*, std::size_t, int) override { ADD_FAILURE() << "a place was told"; }
  } visitor;
  ZORRscCatalog reader;
  ASSERT_EQ(reader.ReadEntries("X", Installation(), visitor), 1);
  EXPECT_GT(visitor.entries, 420);
}

TEST_F(RscPlaces, AnExceptionFromPlaceGoesThroughAndLeavesTheReaderEmpty) {
  struct Refuse final : ZORRscEntryVisitor {
    int entries = 0;
    void Entry(const char*, std::size_t, const char*, std::size_t) override { ++entries; }
    bool WantsPlaces() const noexcept override { return true; }
    void Place(std::size_t, const char*, std::size_t, int line) override {
      if (line > 20) throw std::runtime_error("full");
    }
  } refuse;
  ZORRscCatalog reader;
  EXPECT_THROW(reader.ReadEntries("X", Installation(), refuse), std::runtime_error);
  EXPECT_GT(refuse.entries, 0);
  EXPECT_EQ(reader.LoadOutcome(), ZORRscLoadOutcome::NothingFound);
  EXPECT_TRUE(reader.GetFilesRead().IsEmpty());
}

}  // namespace
