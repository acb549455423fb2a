// Reading a catalogue as its files are read (ReadEntries): the same entries
// and findings as loading it whole, through windows of any size; and what a
// file that cannot be read for now, or changes while read, makes of a load.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#endif

#include "ZORRscCatalog.h"
#include "ZORTestTree.h"
#include "ZORTextMap.h"
#include "detail/ZORCatalogueFiles.h"

namespace {

struct Collect final : ZORRscEntryVisitor {
  std::vector<std::pair<std::string, std::string>> entries;
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    entries.emplace_back(std::string(key, keySize), std::string(text, textSize));
  }
};

// A visitor that says it keeps first definitions itself, and keeps them all.
struct CollectEvery final : ZORRscEntryVisitor {
  std::vector<std::pair<std::string, std::string>> entries;
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    entries.emplace_back(std::string(key, keySize), std::string(text, textSize));
  }
  bool KeepsFirstDefinitions() const noexcept override { return true; }
  void ExpectEntries(std::size_t more) noexcept override {
    expected.push_back(more);
    handedWhenExpected.push_back(entries.size());
  }
  std::vector<std::size_t> expected;
  std::vector<std::size_t> handedWhenExpected;  // entries handed on when told
};

std::vector<std::string> Findings(const ZORRscCatalog& reader) {
  std::vector<std::string> all;
  for (const ZORRscDiagnostic& d : reader.GetDiagnostics()) {
    all.push_back(d.File.Bytes() + ":" + std::to_string(d.Line) + ":" + std::to_string(d.Column) + ": " +
                  d.Code.Bytes() + ": " + d.Message.Bytes());
  }
  return all;
}

std::vector<std::string> Files(const ZORRscCatalog& reader) {
  std::vector<std::string> all;
  for (const ZORString& file : reader.GetFilesRead()) all.push_back(file.Bytes());
  return all;
}

// Restores the reader's seams at the end of a test.
struct Seams {
  ~Seams() {
    zor::SetReaderFault(nullptr);
    zor::SetCatalogueWindowBytes(0);
  }
};

class RscReadAsRead : public ::testing::Test {
 protected:
  ZORString PathList(std::initializer_list<const char*> folders) const {
    std::string list;
    for (const char* folder : folders) list += tree_.Native(folder) + ";";
    return ZORString(list.c_str());
  }
  zortest::TempTree tree_;
  Seams seams_;
};

TEST_F(RscReadAsRead, EveryWindowSizeGivesWhatTheWholeLoadGives) {
  std::string big = "\xEF\xBB\xBF// the installation\n";
  for (int i = 0; i < 3000; ++i) {
    big += "k" + std::to_string(i) + " = \"text " + std::to_string(i) + " caf\xC3\xA9\";\n";
    if (i % 700 == 0) big += "\"esc\\\"" + std::to_string(i) + "\" = \"e\\n\";\nbroken = ;\r\nk1 = \"dup\";\n";
    if (i % 900 == 0) big += "/* a comment\n over lines \xFF */ bad\xC3 = \"x\";\n";
    // A duplicate key whose first byte is not UTF-8: two findings at one place.
    if (i % 800 == 1) big += "\xFF" "dup = \"1\";\n";
    // Entries too long to wait with the others, each followed by a duplicate
    // of a key that came just before it, and defined twice.
    if (i % 1000 == 5) {
      const std::string longKey = std::string(1500, 'L') + std::to_string(i);
      big += longKey + " = \"long\";\nk" + std::to_string(i - 1) + " = \"dup after long\";\n" + longKey + " = \"again\";\n";
    }
  }
  big += "last = \"no line end\";\x1A";
  tree_.Write("A/X.rsc", "k7 = \"override\";\nonly = \"A\";\nonly = \"again\";\n");
  tree_.Write("B/X.rsc", big);
  tree_.MakeFolder("C/X.rsc");
  tree_.Write("D/X.rsc", "k8 = \"D\";\r\nlate = \"D\";\r");
  const ZORString pathList = PathList({"A", "B", "C", "Missing", "D"});

  ZORRscCatalog whole;
  ASSERT_EQ(whole.LoadRscCatalog("X", pathList), 1);
  Collect expected;
  whole.TakeEntries(expected);
  ASSERT_GT(expected.entries.size(), 3000u);

  for (const std::size_t window : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{100},
                                   std::size_t{4096}, std::size_t{0}}) {
    zor::SetCatalogueWindowBytes(window);
    ZORRscCatalog reader;
    Collect got;
    EXPECT_EQ(reader.ReadEntries("X", pathList, got), 1) << "window " << window;
    EXPECT_EQ(reader.LoadOutcome(), ZORRscLoadOutcome::Read);
    EXPECT_EQ(got.entries, expected.entries) << "window " << window;
    EXPECT_EQ(Findings(reader), Findings(whole)) << "window " << window;
    EXPECT_EQ(Files(reader), Files(whole));
    EXPECT_TRUE(reader.GetOverrides().empty());  // only the whole load keeps them
    ZORString text;
    EXPECT_EQ(reader.GetCatalogRsc("k7", text), 0);  // no entry is kept
  }
}

TEST_F(RscReadAsRead, AVisitorThatKeepsFirstDefinitionsIsHandedEveryDefinitionInOrder) {
  tree_.Write("A/X.rsc", "dup = \"A1\";\ncross = \"A\";\ndup = \"A2\";\nbad = ;\n");
  tree_.Write("B/X.rsc", "cross = \"B\";\nonlyB = \"B\";\nonlyB = \"B2\";\ndup = \"B\";\n");
  const ZORString pathList = PathList({"A", "B"});
  ZORRscCatalog firstOnly;
  Collect first;
  ASSERT_EQ(firstOnly.ReadEntries("X", pathList, first), 1);

  const std::vector<std::pair<std::string, std::string>> every = {
      {"dup", "A1"}, {"cross", "A"}, {"dup", "A2"}, {"cross", "B"}, {"onlyB", "B"}, {"onlyB", "B2"}, {"dup", "B"}};
  // The findings but for the duplicates, whatever the window.
  std::vector<std::string> withoutDuplicates;
  for (const std::string& finding : Findings(firstOnly)) {
    if (finding.find(": duplicate-key: ") == std::string::npos) withoutDuplicates.push_back(finding);
  }
  ASSERT_EQ(withoutDuplicates.size() + 2, Findings(firstOnly).size());
  ASSERT_FALSE(withoutDuplicates.empty());  // the malformed entry
  for (const std::size_t window : {std::size_t{1}, std::size_t{5}, std::size_t{0}}) {
    zor::SetCatalogueWindowBytes(window);
    ZORRscCatalog reader;
    CollectEvery got;
    EXPECT_EQ(reader.ReadEntries("X", pathList, got), 1);
    EXPECT_EQ(reader.LoadOutcome(), ZORRscLoadOutcome::Read);
    EXPECT_EQ(got.entries, every) << "window " << window;
    EXPECT_EQ(Findings(reader), withoutDuplicates) << "window " << window;
    EXPECT_EQ(Files(reader), Files(firstOnly));
  }

  // A text map keeps the first definition of each key: what a visitor that
  // is handed first definitions only sees.
  ZORTextMap map;
  ZORRscCatalog reader;
  ASSERT_EQ(reader.ReadEntries("X", pathList, map), 1);
  map.Finish();
  EXPECT_EQ(map.Size(), first.entries.size());
  for (const auto& [key, text] : first.entries) {
    std::string_view found;
    ASSERT_TRUE(map.Find(key, found)) << key;
    EXPECT_EQ(found, text) << key;
  }
  EXPECT_EQ(first.entries, (std::vector<std::pair<std::string, std::string>>{
                               {"dup", "A1"}, {"cross", "A"}, {"onlyB", "B"}}));
}

TEST_F(RscReadAsRead, AVisitorThatKeepsFirstDefinitionsHearsHowManyMoreALargeFileHolds) {
  // A file of about 2 MB: the guess comes once its first 16 windows are read.
  constexpr std::size_t kEntries = 100000;
  std::string big;
  for (std::size_t i = 0; i < kEntries; ++i) big += "key" + std::to_string(i) + " = \"text\";\n";
  tree_.Write("A/X.rsc", "small = \"A\";\n");
  tree_.Write("B/X.rsc", big);
  CollectEvery got;
  ZORRscCatalog reader;
  ASSERT_EQ(reader.ReadEntries("X", PathList({"A", "B"}), got), 1);
  ASSERT_EQ(got.entries.size(), kEntries + 1);
  // Once, for the large file: at least its entries not yet handed on, so
  // that a table made for them need not grow, and less than an eighth
  // more, so that it does not hold so much more room than entries that it
  // is built again at the end.
  ASSERT_EQ(got.expected.size(), 1u);
  const std::size_t rest = kEntries + 1 - got.handedWhenExpected[0];
  EXPECT_GE(got.expected[0], rest);
  EXPECT_LT(got.expected[0], rest + rest / 8);
}

TEST_F(RscReadAsRead, FromFoldersReadsTheFileNameAsGiven) {
  tree_.Write("A/M.msg", "a = \"1\";\n");
  tree_.Write("B/M.msg", "a = \"2\";\nb = \"2\";\n");
  ZORListValZORString folders;
  folders.Append(ZORString(tree_.Native("A").c_str()));
  folders.Append(ZORString(""));
  folders.Append(ZORString(tree_.Native("B").c_str()));
  ZORRscCatalog reader;
  Collect got;
  EXPECT_EQ(reader.ReadEntriesFromFolders("M.msg", folders, got), 1);
  EXPECT_EQ(got.entries, (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"b", "2"}}));
  EXPECT_EQ(reader.ReadEntriesFromFolders("../M.msg", folders, got), 0);
  EXPECT_EQ(reader.LoadOutcome(), ZORRscLoadOutcome::NothingFound);
}

TEST_F(RscReadAsRead, NothingThereIsNothingFound) {
  tree_.MakeFolder("A/X.rsc");
  ZORRscCatalog reader;
  Collect got;
  EXPECT_EQ(reader.ReadEntries("X", PathList({"A", "Missing"}), got), 0);
  EXPECT_EQ(reader.LoadOutcome(), ZORRscLoadOutcome::NothingFound);
  EXPECT_TRUE(got.entries.empty());
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_EQ(reader.GetDiagnostics()[0].Code.Bytes(), "is-folder");
}

#if defined(_WIN32)
constexpr int kLocked = ERROR_SHARING_VIOLATION;
constexpr int kIoError = ERROR_READ_FAULT;
constexpr int kBusy = ERROR_NOT_READY;
constexpr int kDenied = ERROR_ACCESS_DENIED;
#else
constexpr int kLocked = ENOLCK;
constexpr int kIoError = EIO;
constexpr int kBusy = EAGAIN;
constexpr int kDenied = EACCES;
#endif

int gError = 0;
zor::FaultPoint gPoint = zor::FaultPoint::Open;
std::string gPath;  // the file the fault strikes, by the end of its path

int Strike(zor::FaultPoint point, const std::string& path) {
  if (point != gPoint || path.size() < gPath.size() || path.compare(path.size() - gPath.size(), gPath.size(), gPath) != 0) {
    return 0;
  }
  return gError;
}

struct FaultCase {
  const char* name;
  zor::FaultPoint point;
  int error;
  ZORRscLoadOutcome outcome;
  const char* code;
  const char* words;  // what the message says
};

// A file of the second root fails; the first root's file is fine. A failure
// that may pass makes the whole load one to try again (nothing of it is kept
// but the reason); one that will not pass leaves that file out, and the load
// stands.
TEST_F(RscReadAsRead, AFileThatCannotBeReadForNowMakesTheLoadOneToTryAgain) {
  tree_.Write("A/X.rsc", "a = \"A\";\n");
  tree_.Write("B/X.rsc", "a = \"B\";\nb = \"B\";\n");
  const ZORString pathList = PathList({"A", "B"});
  const FaultCase cases[] = {
#if defined(_WIN32)
      {"locked at open", zor::FaultPoint::Open, kLocked, ZORRscLoadOutcome::TryLater, "file-locked",
       "is locked by another process"},
#else
      {"no lock at open", zor::FaultPoint::Open, kLocked, ZORRscLoadOutcome::TryLater, "file-locked",
       "no lock available"},
#endif
      {"I/O error at read", zor::FaultPoint::Read, kIoError, ZORRscLoadOutcome::TryLater, "io-error",
       "could not be read (input/output error)"},
      {"I/O error at open", zor::FaultPoint::Open, kIoError, ZORRscLoadOutcome::TryLater, "io-error",
       "could not be opened (input/output error)"},
      {"busy at read", zor::FaultPoint::Read, kBusy, ZORRscLoadOutcome::TryLater, "file-busy", "for now"},
      {"denied at open", zor::FaultPoint::Open, kDenied, ZORRscLoadOutcome::Read, "permission-denied",
       "permission denied"},
  };
  gPath = std::string("B") + (tree_.Native("B").find('\\') != std::string::npos ? "\\" : "/") + "X.rsc";
  for (const FaultCase& c : cases) {
    gPoint = c.point;
    gError = c.error;
    zor::SetReaderFault(Strike);
    for (const bool asRead : {true, false}) {
      ZORRscCatalog reader;
      Collect got;
      const int loaded = asRead ? reader.ReadEntries("X", pathList, got) : reader.LoadRscCatalog("X", pathList);
      EXPECT_EQ(reader.LoadOutcome(), c.outcome) << c.name;
      EXPECT_EQ(loaded, c.outcome == ZORRscLoadOutcome::Read ? 1 : 0) << c.name;
      const auto& findings = reader.GetDiagnostics();
      ASSERT_EQ(findings.size(), 1u) << c.name;
      EXPECT_EQ(findings[0].Code.Bytes(), c.code) << c.name;
      EXPECT_NE(findings[0].Message.Bytes().find(c.words), std::string::npos) << c.name << ": "
                                                                               << findings[0].Message.Bytes();
      for (const char digit : std::string("0123456789")) {
        EXPECT_EQ(findings[0].Message.Bytes().find(digit), std::string::npos) << "a bare number: " << c.name;
      }
      if (c.outcome == ZORRscLoadOutcome::TryLater) {
        ZORListValZORString keys;
        EXPECT_EQ(reader.GetCatalogKeys(keys), 0) << c.name;
        EXPECT_EQ(reader.GetFilesRead().Size(), 0) << c.name;
      }
    }
  }
  zor::SetReaderFault(nullptr);
  ZORRscCatalog reader;
  Collect got;
  EXPECT_EQ(reader.ReadEntries("X", pathList, got), 1);
  EXPECT_EQ(got.entries, (std::vector<std::pair<std::string, std::string>>{{"a", "A"}, {"b", "B"}}));
}

// The file grows, shrinks or is rewritten while it is read: the entries
// handed on so far cannot be taken back, so the load is one to try again,
// never a mix of two files.
enum class Change { Grow, Shrink, Rewrite };
std::string gChanging;
Change gChange = Change::Grow;
int gReads = 0;
int ChangeIt(zor::FaultPoint point, const std::string& path) {
  // The path as the reader formed it: its separators may differ from the test's.
  const bool ours = path.size() >= 5 && path.compare(path.size() - 5, 5, "X.rsc") == 0;
  if (point != zor::FaultPoint::Read || !ours || ++gReads != 3) return 0;
  std::error_code ignored;
  switch (gChange) {
    case Change::Grow:
      std::ofstream(gChanging, std::ios::binary | std::ios::app) << "more = \"m\";\n";
      break;
    case Change::Shrink:
      std::filesystem::resize_file(gChanging, 100, ignored);
      break;
    case Change::Rewrite: {
      // The same size, other bytes, a later write time.
      const auto size = std::filesystem::file_size(gChanging, ignored);
      std::ofstream out(gChanging, std::ios::binary | std::ios::in | std::ios::out);
      out.seekp(static_cast<std::streamoff>(size / 2));
      out << "z";
      out.close();
      std::filesystem::last_write_time(gChanging, std::filesystem::last_write_time(gChanging, ignored) +
                                                      std::chrono::seconds(5), ignored);
      break;
    }
  }
  return 0;
}

TEST_F(RscReadAsRead, AFileThatChangesWhileReadMakesTheLoadOneToTryAgain) {
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "k" + std::to_string(i) + " = \"v\";\n";
  for (const Change change : {Change::Grow, Change::Shrink, Change::Rewrite}) {
    tree_.Write("A/X.rsc", bytes);
    gChanging = tree_.Native("A/X.rsc");
    gChange = change;
    gReads = 0;
    zor::SetCatalogueWindowBytes(64);
    zor::SetReaderFault(ChangeIt);
    ZORRscCatalog reader;
    Collect got;
    EXPECT_EQ(reader.ReadEntries("X", PathList({"A"}), got), 0) << static_cast<int>(change);
    EXPECT_EQ(reader.LoadOutcome(), ZORRscLoadOutcome::TryLater) << static_cast<int>(change);
    ASSERT_EQ(reader.GetDiagnostics().size(), 1u) << static_cast<int>(change);
    EXPECT_EQ(reader.GetDiagnostics()[0].Code.Bytes(), "changed-while-read");
    EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("changed while it was read"), std::string::npos);
  }
}

TEST_F(RscReadAsRead, TheVisitorsOwnExceptionGoesThroughAndLeavesTheReaderEmpty) {
  tree_.Write("A/X.rsc", "a = \"1\";\nb = \"2\";\n");
  struct Refuse final : ZORRscEntryVisitor {
    void Entry(const char*, std::size_t, const char*, std::size_t) override { throw std::runtime_error("full"); }
  } refuse;
  ZORRscCatalog reader;
  EXPECT_THROW(reader.ReadEntries("X", PathList({"A"}), refuse), std::runtime_error);
  EXPECT_NE(reader.LoadOutcome(), ZORRscLoadOutcome::Read);
  EXPECT_EQ(reader.GetFilesRead().Size(), 0);
}

}  // namespace

#if defined(_WIN32)
namespace {

// Another process holds the file open without letting others read it: the
// load is one to try again, and says so in words; once the file is let go,
// it reads.
TEST_F(RscReadAsRead, AFileLockedByAnotherProcessIsReadOnceItIsLetGo) {
  tree_.Write("A/X.rsc", "a = \"A\";\n");
  tree_.Write("B/X.rsc", "a = \"B\";\nb = \"B\";\n");
  const std::wstring locked = tree_.Path("B/X.rsc").wstring();
  HANDLE holder = CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  for (const bool asRead : {true, false}) {
    ZORRscCatalog reader;
    Collect got;
    const ZORString pathList = PathList({"A", "B"});
    EXPECT_EQ(asRead ? reader.ReadEntries("X", pathList, got) : reader.LoadRscCatalog("X", pathList), 0);
    EXPECT_EQ(reader.LoadOutcome(), ZORRscLoadOutcome::TryLater);
    ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
    EXPECT_EQ(reader.GetDiagnostics()[0].Code.Bytes(), "file-locked");
    EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("is locked by another process"), std::string::npos);
  }
  CloseHandle(holder);
  ZORRscCatalog reader;
  Collect got;
  EXPECT_EQ(reader.ReadEntries("X", PathList({"A", "B"}), got), 1);
  EXPECT_EQ(got.entries, (std::vector<std::pair<std::string, std::string>>{{"a", "A"}, {"b", "B"}}));
}

}  // namespace
#endif
