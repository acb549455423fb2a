// Resource catalogues across the folders of a path list, on real files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#if defined(_WIN32)
#  ifndef WIN32_LEAN_AND_MEAN
#    define WIN32_LEAN_AND_MEAN
#  endif
#  include <windows.h>
#else
#  include <sys/stat.h>
#  include <unistd.h>
#endif

#include "ZORRscCatalog.h"
#include "detail/ZORCatalogueFiles.h"
#include "ZORTestTree.h"

namespace {

std::string Text(const ZORRscCatalog& reader, const char* key) {
  ZORString text;
  return reader.GetCatalogRsc(key, text) > 0 ? text.Bytes() : std::string("<none>");
}

std::string Keys(const ZORRscCatalog& reader) {
  ZORListValZORString keys;
  reader.GetCatalogKeys(keys);
  std::string joined;
  for (const ZORString& key : keys) joined += key.Bytes() + ",";
  return joined;
}

// The folder text with every separator replaced by sep.
std::string WithSeparator(std::string path, char sep) {
  std::replace(path.begin(), path.end(), '/', sep);
  std::replace(path.begin(), path.end(), '\\', sep);
  return path;
}

class RscFolders : public ::testing::Test {
 protected:
  std::string Folder(const std::string& name) const { return tree_.Native(name); }
  // Whether the path named by a diagnostic or a file read is inside folder.
  bool InFolder(const ZORString& file, const std::string& name) const {
    return std::filesystem::path(file.Bytes()).parent_path() == tree_.Path(name);
  }

  // A folder text, in one of the forms a root may be written, reads the
  // catalogue X whose entry k is "1", with no finding.
  static void ExpectTheFormReads(const std::string& folder) {
    SCOPED_TRACE(folder);
    ZORRscCatalog reader;
    EXPECT_EQ(reader.LoadRscCatalog("X", ZORString((folder + ";").c_str())), 1);
    EXPECT_EQ(Text(reader, "k"), "1");
    EXPECT_TRUE(reader.GetDiagnostics().empty());
  }

  zortest::TempTree tree_;
};

TEST_F(RscFolders, EarlierFolderWinsAndKeysKeepFirstAppearanceOrder) {
  tree_.Write("A/X.rsc", "a = \"A1\";\nb = \"A2\";\n");
  tree_.Write("B/X.rsc", "b = \"B2\";\nc = \"B3\";\n");
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("A") + ";" + Folder("B") + ";").c_str())), 1);
  EXPECT_EQ(Keys(reader), "a,b,c,");
  EXPECT_EQ(Text(reader, "b"), "A2");
  EXPECT_EQ(Text(reader, "c"), "B3");

  ZORString file;
  int line = 0;
  ASSERT_EQ(reader.GetKeyOrigin("b", file, line), 1);
  EXPECT_TRUE(InFolder(file, "A"));
  EXPECT_EQ(line, 2);
  ASSERT_EQ(reader.GetKeyOrigin("c", file, line), 1);
  EXPECT_TRUE(InFolder(file, "B"));
  EXPECT_EQ(line, 2);

  ASSERT_EQ(reader.GetOverrides().size(), 1u);
  const ZORRscOverride& shadowed = reader.GetOverrides()[0];
  EXPECT_EQ(shadowed.Key, "b");
  EXPECT_TRUE(InFolder(shadowed.LosingFile, "B"));
  EXPECT_EQ(shadowed.LosingLine, 1);
  EXPECT_TRUE(InFolder(shadowed.WinningFile, "A"));
  EXPECT_EQ(shadowed.WinningLine, 2);

  ASSERT_EQ(reader.GetFilesRead().Size(), 2);
  EXPECT_TRUE(InFolder(reader.GetFilesRead()[1], "A"));
  EXPECT_TRUE(InFolder(reader.GetFilesRead()[2], "B"));
  EXPECT_TRUE(reader.GetDiagnostics().empty());
}

TEST_F(RscFolders, ThreeFoldersEachKeyFromTheEarliestThatDefinesIt) {
  tree_.Write("A/X.rsc", "k1 = \"A\";");
  tree_.Write("B/X.rsc", "k2 = \"B\"; k1 = \"B\";");
  tree_.Write("C/X.rsc", "k3 = \"C\"; k2 = \"C\"; k1 = \"C\";");
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("A") + ";" + Folder("B") + ";" + Folder("C")).c_str())), 1);
  EXPECT_EQ(Keys(reader), "k1,k2,k3,");
  EXPECT_EQ(Text(reader, "k1"), "A");
  EXPECT_EQ(Text(reader, "k2"), "B");
  EXPECT_EQ(Text(reader, "k3"), "C");
  ASSERT_EQ(reader.GetOverrides().size(), 3u);
  // k1 in C loses to A, not to B: the winner is the definition that is used.
  const ZORRscOverride& last = reader.GetOverrides()[2];
  EXPECT_EQ(last.Key, "k1");
  EXPECT_TRUE(InFolder(last.LosingFile, "C"));
  EXPECT_TRUE(InFolder(last.WinningFile, "A"));
}

TEST_F(RscFolders, DuplicateInALaterFileIsReportedOnceAsDuplicate) {
  tree_.Write("A/X.rsc", "k = \"A\";");
  tree_.Write("B/X.rsc", "k = \"B1\";\nk = \"B2\";");
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("A") + ";" + Folder("B")).c_str())), 1);
  EXPECT_EQ(Text(reader, "k"), "A");
  EXPECT_EQ(reader.GetOverrides().size(), 1u);
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_TRUE(InFolder(reader.GetDiagnostics()[0].File, "B"));
  EXPECT_EQ(reader.GetDiagnostics()[0].Line, 2);
}

TEST_F(RscFolders, MissingFoldersAndEmptyItemsAreSkippedSilently) {
  tree_.Write("A/X.rsc", "k = \"A\";");
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((";" + Folder("missing") + ";;" + Folder("A") + ";").c_str())), 1);
  EXPECT_EQ(Text(reader, "k"), "A");
  EXPECT_TRUE(reader.GetDiagnostics().empty());
  EXPECT_EQ(reader.GetFilesRead().Size(), 1);
}

TEST_F(RscFolders, NoFileAnywhereGivesZero) {
  tree_.MakeFolder("A");
  for (const std::string& pathList : {std::string(), std::string(";;"), Folder("A") + ";" + Folder("missing")}) {
    SCOPED_TRACE(pathList);
    ZORRscCatalog reader;
    EXPECT_EQ(reader.LoadRscCatalog("X", ZORString(pathList.c_str())), 0);
    EXPECT_EQ(Keys(reader), "");
    EXPECT_TRUE(reader.GetDiagnostics().empty());
    EXPECT_TRUE(reader.GetFilesRead().IsEmpty());
  }
}

TEST_F(RscFolders, EmptyFileStillCountsAsLoaded) {
  tree_.Write("A/X.rsc", "");
  ZORRscCatalog reader;
  EXPECT_EQ(reader.LoadRscCatalog("X", ZORString(Folder("A").c_str())), 1);
  EXPECT_EQ(Keys(reader), "");
}

TEST_F(RscFolders, BackslashAndSlashSeparatorsBothWork) {
  tree_.Write("A/B/X.rsc", "k = \"1\";");
  for (char sep : {'\\', '/'}) {
    for (const char* trailing : {"", "\\", "/"}) {
      const std::string folder = WithSeparator(Folder("A/B"), sep) + trailing;
      SCOPED_TRACE(folder);
      ZORRscCatalog reader;
      EXPECT_EQ(reader.LoadRscCatalog("X", ZORString((folder + ";").c_str())), 1);
      EXPECT_EQ(Text(reader, "k"), "1");
    }
  }
}

TEST_F(RscFolders, FolderNamedLikeTheFileCountsAsNotFoundWithDiagnostic) {
  tree_.MakeFolder("A/X.rsc");
  tree_.Write("B/X.rsc", "k = \"B\";");
  ZORRscCatalog reader;
  EXPECT_EQ(reader.LoadRscCatalog("X", ZORString(Folder("A").c_str())), 0);
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_EQ(reader.GetDiagnostics()[0].Line, 0);
  EXPECT_EQ(reader.GetDiagnostics()[0].Severity, ZORRscSeverity::Error);
  EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("folder"), std::string::npos);

  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("A") + ";" + Folder("B")).c_str())), 1);
  EXPECT_EQ(Text(reader, "k"), "B");
  EXPECT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_EQ(reader.GetFilesRead().Size(), 1);
}

TEST_F(RscFolders, FileWithoutReadPermissionCountsAsNotFoundWithDiagnostic) {
#if defined(_WIN32)
  GTEST_SKIP() << "permissions do not stop reading here";
#else
  if (geteuid() == 0) GTEST_SKIP() << "root reads the file anyway";
  tree_.Write("A/X.rsc", "k = \"A\";");
  tree_.Write("B/X.rsc", "k = \"B\";");
  std::filesystem::permissions(tree_.Path("A/X.rsc"), std::filesystem::perms::none);
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("A") + ";" + Folder("B")).c_str())), 1);
  EXPECT_EQ(Text(reader, "k"), "B");
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("permission denied"), std::string::npos);
#endif
}

// Whatever stands in a catalogue's place and is not a regular file counts as
// not found, with a diagnostic, and never blocks the load; the files of the
// other folders stand.
TEST_F(RscFolders, SpecialFilesCountAsNotFoundWithDiagnosticAndNeverBlock) {
#if defined(_WIN32)
  GTEST_SKIP() << "no FIFOs or symbolic links without privileges here";
#else
  tree_.Write("B/X.rsc", "k = \"B\";");
  tree_.MakeFolder("fifo");
  ASSERT_EQ(mkfifo(tree_.Native("fifo/X.rsc").c_str(), 0600), 0);  // no writer: a blocking open would wait forever
  tree_.MakeFolder("dangling");
  std::filesystem::create_symlink(tree_.Path("nowhere/X.rsc"), tree_.Path("dangling/X.rsc"));
  tree_.MakeFolder("device");
  std::filesystem::create_symlink("/dev/zero", tree_.Path("device/X.rsc"));

  const struct {
    const char* folder;
    const char* reason;
  } cases[] = {{"fifo", "not a regular file"}, {"dangling", "symbolic link to nothing"}, {"device", "not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    ZORRscCatalog reader;
    ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder(c.folder) + ";" + Folder("B")).c_str())), 1);
    EXPECT_EQ(Text(reader, "k"), "B");
    EXPECT_EQ(reader.GetFilesRead().Size(), 1);
    ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
    EXPECT_TRUE(InFolder(reader.GetDiagnostics()[0].File, c.folder));
    EXPECT_EQ(reader.GetDiagnostics()[0].Line, 0);
    EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find(c.reason), std::string::npos)
        << reader.GetDiagnostics()[0].Message.Bytes();
    EXPECT_EQ(reader.LoadRscCatalog("X", ZORString(Folder(c.folder).c_str())), 0);
  }
#endif
}

// A file larger than the largest catalogue file read is left out with a
// diagnostic; the other folders' files stand. A sparse file of a terabyte
// meets the real limit (the lowered one is tested in reader_tests, whose
// build holds the seam).
TEST_F(RscFolders, FileLargerThanTheLimitIsLeftOutWithDiagnostic) {
  tree_.Write("B/X.rsc", "k = \"B\";\nother = \"B\";");
  tree_.Write("huge/X.rsc", "k = \"huge\";");
  std::error_code error;
  std::filesystem::resize_file(tree_.Path("huge/X.rsc"), std::uintmax_t{1} << 40, error);
  if (error) GTEST_SKIP() << "no sparse file of a terabyte here: " << error.message();
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("huge") + ";" + Folder("B")).c_str())), 1);
  EXPECT_EQ(Text(reader, "k"), "B");
  EXPECT_FALSE(reader.LoadRanOutOfMemory());
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("the largest catalogue file read"), std::string::npos);
}

TEST_F(RscFolders, PathTooLongIsReportedAsSuch) {
#if defined(_WIN32)
  GTEST_SKIP() << "the system's own limit differs";
#else
  tree_.Write("B/X.rsc", "k = \"B\";");
  const std::string longFolder = Folder("") + "/" + std::string(5000, 'a');
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((longFolder + ";" + Folder("B")).c_str())), 1);
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("path too long"), std::string::npos);
#endif
}

// The forms a root takes on Windows, each naming the folder A\B: trailing,
// doubled and mixed separators, with and without the extended-length prefix
// \\?\ (which the system takes literally, so the reader normalises it).
TEST_F(RscFolders, EveryWindowsFormOfAFolderReadsIt) {
#if !defined(_WIN32)
  GTEST_SKIP() << "Windows path forms";
#else
  tree_.Write("A/B/X.rsc", "k = \"1\";");
  const std::string plain = WithSeparator(Folder("A/B"), '\\');
  std::string doubled = plain;
  doubled.insert(doubled.rfind('\\'), "\\");
  std::string mixed = plain;
  mixed[mixed.rfind('\\')] = '/';
  const std::string forms[] = {plain, plain + "\\", plain + "/", WithSeparator(plain, '/'), doubled, mixed,
                               mixed + "/\\"};
  for (const std::string& form : forms) {
    for (const char* prefix : {"", "\\\\?\\"}) ExpectTheFormReads(prefix + form);
  }
#endif
}

#if defined(_WIN32)
// The current folder made another for the life of the object.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;
  ~CurrentFolderScope() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};
#endif

// Forms that depend on the current folder: relative to the current folder of
// a drive ("C:A\B"), to the root of the current drive ("\...\A\B") and to
// the current folder, each with trailing, doubled and mixed separators.
TEST_F(RscFolders, RelativeWindowsFormsReadTheirFolders) {
#if !defined(_WIN32)
  GTEST_SKIP() << "Windows path forms";
#else
  tree_.Write("A/B/X.rsc", "k = \"1\";");
  const CurrentFolderScope current(tree_.Path());
  const std::string full = WithSeparator(Folder(""), '\\');
  ASSERT_EQ(full.substr(1, 2), ":\\");
  const std::string drive = full.substr(0, 2);
  const std::string fromDriveRoot = full.substr(2);
  const std::string forms[] = {drive + "A\\B",   drive + "A/B/",           drive + "A\\\\B\\",
                               drive + ".\\A/B", fromDriveRoot + "\\A\\B", fromDriveRoot + "/A//B/",
                               "A\\B",            "A/B//",                  ".\\A\\..\\A\\B"};
  for (const std::string& folder : forms) ExpectTheFormReads(folder);
#endif
}

// UNC forms of one folder on a share, with and without \\?\UNC\, with
// trailing, doubled and mixed separators. Under Wine a share \\HOST\SHARE is
// the folder dosdevices/unc/HOST/SHARE of the prefix, which the test makes;
// elsewhere the drive's administrative share is used when there is one.
TEST_F(RscFolders, UncWindowsFormsReadTheirShare) {
#if !defined(_WIN32)
  GTEST_SKIP() << "Windows path forms";
#else
  const char* prefix = std::getenv("WINEPREFIX");
  std::string server;
  std::string share;
  std::filesystem::path made;  // removed at the end
  std::string inShare;         // the tree's folder A\B as a path inside the share
  if (prefix != nullptr && *prefix == '/') {
    server = "zor-test-host-" + std::to_string(GetCurrentProcessId());
    share = "share";
    made = std::filesystem::path("Z:" + WithSeparator(prefix, '\\')) / "dosdevices" / "unc" / server;
    tree_.Write("A/B/X.rsc", "k = \"1\";");
    std::filesystem::create_directories(made / share);
    std::filesystem::copy(tree_.Path("A"), made / share / "A", std::filesystem::copy_options::recursive);
    inShare = "A\\B";
  } else {
    tree_.Write("A/B/X.rsc", "k = \"1\";");
    const std::string full = WithSeparator(Folder("A/B"), '\\');
    server = "localhost";
    share = full.substr(0, 1) + "$";
    inShare = full.substr(3);
    std::error_code error;
    if (!std::filesystem::is_regular_file("\\\\" + server + "\\" + share + "\\" + inShare + "\\X.rsc", error)) {
      GTEST_SKIP() << "no administrative share here";
    }
  }
  struct Remove {
    std::filesystem::path folder;
    ~Remove() {
      std::error_code ignored;
      if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
  } remove{made};
  const std::string unc = "\\\\" + server + "\\" + share + "\\" + inShare;
  const std::string forms[] = {unc,
                               unc + "\\",
                               WithSeparator(unc, '/') + "/",
                               "\\\\" + server + "/" + share + "//" + WithSeparator(inShare, '/'),
                               "\\\\?\\UNC\\" + server + "\\" + share + "\\" + inShare,
                               "\\\\?\\UNC\\" + server + "\\" + share + "\\" + inShare + "\\",
                               "\\\\?\\UNC/" + server + "//" + share + "/" + WithSeparator(inShare, '/') + "/\\"};
  for (const std::string& folder : forms) ExpectTheFormReads(folder);
#endif
}

// A path past the system's ordinary limit (MAX_PATH) is read through its
// extended-length form; one past what even that form allows is reported as too
// long, never taken silently for missing.
TEST_F(RscFolders, LongWindowsPathsAreReadOrReportedAsTooLong) {
#if !defined(_WIN32)
  GTEST_SKIP() << "Windows path limits";
#else
  std::string relative;
  for (int i = 0; i < 4; ++i) relative += (i == 0 ? "" : "/") + std::string(90, static_cast<char>('a' + i));
  tree_.Write(relative + "/X.rsc", "k = \"long\";");
  const std::string longFolder = WithSeparator(Folder(relative), '\\');
  ASSERT_GT(longFolder.size(), 260u);
  for (const std::string& folder : {longFolder, longFolder + "\\", WithSeparator(longFolder, '/'),
                                    "\\\\?\\" + longFolder + "/"}) {
    SCOPED_TRACE(folder);
    ZORRscCatalog reader;
    EXPECT_EQ(reader.LoadRscCatalog("X", ZORString(folder.c_str())), 1);
    EXPECT_EQ(Text(reader, "k"), "long");
  }

  tree_.Write("B/X.rsc", "k = \"B\";");
  std::string tooLong = WithSeparator(Folder(""), '\\');
  while (tooLong.size() < 33000) tooLong += "\\" + std::string(200, 'z');
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((tooLong + ";" + Folder("B")).c_str())), 1);
  EXPECT_EQ(Text(reader, "k"), "B");
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  EXPECT_NE(reader.GetDiagnostics()[0].Message.Bytes().find("path too long"), std::string::npos)
      << reader.GetDiagnostics()[0].Message.Bytes();
#endif
}

// Many folders, some listed again or reached through a link: each file is read
// once, whatever text reaches it.
TEST_F(RscFolders, EveryFileIsReadOnceAmongManyFolders) {
  std::string pathList;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "r" + std::to_string(i);
    if (i % 3 == 0) tree_.Write(name + "/X.rsc", "k" + std::to_string(i) + " = \"" + name + "\";");
    pathList += Folder(name) + ";" + Folder(name) + ";";
  }
#if !defined(_WIN32)
  std::filesystem::create_directory_symlink(tree_.Path("r0"), tree_.Path("link"));
  pathList += Folder("link") + ";";
#endif
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString(pathList.c_str())), 1);
  EXPECT_EQ(reader.GetFilesRead().Size(), 100);
  // Each file reached again is named, once per time.
#if defined(_WIN32)
  EXPECT_EQ(reader.GetDiagnostics().size(), 100u);
#else
  EXPECT_EQ(reader.GetDiagnostics().size(), 101u);
#endif
  for (const ZORRscDiagnostic& d : reader.GetDiagnostics()) {
    EXPECT_EQ(d.Code, "same-file");
    EXPECT_EQ(d.Severity, ZORRscSeverity::Warning);
  }
  EXPECT_TRUE(reader.GetOverrides().empty());
  EXPECT_EQ(Text(reader, "k297"), "r297");
}

// Taking the entries hands on what visiting them does, in the same order, also
// over files large enough that their memory goes back on the way; the reader
// then holds no entry but still its files, overrides and diagnostics.
TEST_F(RscFolders, TakingTheEntriesHandsOnWhatVisitingThemDoes) {
  std::string first = "dup = \"A\";\ndup = \"again\";\n";
  for (int i = 0; i < 60000; ++i) {
    first += "key" + std::to_string(i) + " = \"text \\\"" + std::to_string(i) + "\";\n";
    // Keys with escapes live apart from the file's bytes: they say nothing of
    // how far the file is done with.
    if (i % 1000 == 0) first += "\"esc\\\"" + std::to_string(i) + "\" = \"e\";\n";
  }
  tree_.Write("A/X.rsc", first);
  tree_.Write("B/X.rsc", "key7 = \"B\";\nlast = \"B\";\n");
  struct Collect final : ZORRscEntryVisitor {
    std::vector<std::pair<std::string, std::string>> entries;
    void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
      entries.emplace_back(std::string(key, keySize), std::string(text, textSize));
    }
  };
  const ZORString pathList((Folder("A") + ";" + Folder("B")).c_str());
  ZORRscCatalog visited, taken;
  ASSERT_EQ(visited.LoadRscCatalog("X", pathList), 1);
  ASSERT_EQ(taken.LoadRscCatalog("X", pathList), 1);
  Collect byVisit, byTake;
  EXPECT_EQ(visited.VisitEntries(byVisit), 60062);
  EXPECT_EQ(taken.TakeEntries(byTake), 60062);
  EXPECT_EQ(byTake.entries, byVisit.entries);
  EXPECT_EQ(byTake.entries.back(), (std::pair<std::string, std::string>{"last", "B"}));
  EXPECT_EQ(byTake.entries[9], (std::pair<std::string, std::string>{"key7", "text \"7"}));
  EXPECT_EQ(byTake.entries[2], (std::pair<std::string, std::string>{"esc\"0", "e"}));

  EXPECT_EQ(Keys(taken), "");
  EXPECT_EQ(Text(taken, "key7"), "<none>");
  EXPECT_EQ(taken.GetFilesRead().Size(), 2);
  EXPECT_EQ(taken.GetOverrides().size(), 1u);
  EXPECT_EQ(taken.GetDiagnostics().size(), visited.GetDiagnostics().size());
  Collect again;
  EXPECT_EQ(taken.TakeEntries(again), 0);
}

TEST_F(RscFolders, SameFolderTwiceIsReadOnce) {
  tree_.Write("A/X.rsc", "k = \"A\";");
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("A") + ";" + WithSeparator(Folder("A"), '\\') + "\\;").c_str())), 1);
  EXPECT_EQ(reader.GetFilesRead().Size(), 1);
  EXPECT_TRUE(reader.GetOverrides().empty());
  ASSERT_EQ(reader.GetDiagnostics().size(), 1u);
  const ZORRscDiagnostic& again = reader.GetDiagnostics()[0];
  EXPECT_EQ(again.Severity, ZORRscSeverity::Warning);
  EXPECT_EQ(again.Code, "same-file");
  EXPECT_EQ(again.Line, 0);
  EXPECT_NE(again.Message.Bytes().find("is the same file as " + reader.GetFilesRead()[1].Bytes() +
                                       ", already read: it is read once"),
            std::string::npos)
      << again.Message.Bytes();
}

// A hard link and a symbolic link reach the file of A again: skipped, each with
// a diagnostic that names A's file.
TEST_F(RscFolders, LinksToAFileReadAlreadyAreSkippedAndNamed) {
#if defined(_WIN32)
  GTEST_SKIP() << "no links without privileges here";
#else
  tree_.Write("A/X.rsc", "k = \"A\";");
  tree_.MakeFolder("B");
  tree_.MakeFolder("C");
  std::filesystem::create_hard_link(tree_.Path("A/X.rsc"), tree_.Path("B/X.rsc"));
  std::filesystem::create_symlink(tree_.Path("A/X.rsc"), tree_.Path("C/X.rsc"));
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString((Folder("A") + ";" + Folder("B") + ";" + Folder("C")).c_str())), 1);
  ASSERT_EQ(reader.GetFilesRead().Size(), 1);
  ASSERT_EQ(reader.GetDiagnostics().size(), 2u);
  EXPECT_TRUE(InFolder(reader.GetDiagnostics()[0].File, "B"));
  EXPECT_TRUE(InFolder(reader.GetDiagnostics()[1].File, "C"));
  for (const ZORRscDiagnostic& d : reader.GetDiagnostics()) {
    EXPECT_EQ(d.Code, "same-file");
    EXPECT_NE(d.Message.Bytes().find(reader.GetFilesRead()[1].Bytes()), std::string::npos) << d.Message.Bytes();
  }
#endif
}

// Two different files may share an identity (volumes that repeat a serial
// number): only one whose size and last write time also match is skipped.
TEST(RscFileIdentity, AFileIsSkippedOnlyWhenItsClaimsMatchToo) {
  zor::SeenFiles seen;
  const zor::FileIdentity id{0, 0, 42};
  seen.emplace(id, zor::SeenFile{zor::FileClaims{100, 7}, "first"});
  const zor::SeenFile* earlier = nullptr;
  EXPECT_TRUE(zor::AlreadySeen(seen, id, zor::FileClaims{100, 7}, &earlier));
  ASSERT_NE(earlier, nullptr);
  EXPECT_EQ(earlier->path, "first");
  EXPECT_FALSE(zor::AlreadySeen(seen, id, zor::FileClaims{101, 7}, nullptr));
  EXPECT_FALSE(zor::AlreadySeen(seen, id, zor::FileClaims{100, 8}, nullptr));
  EXPECT_FALSE(zor::AlreadySeen(seen, zor::FileIdentity{0, 1, 42}, zor::FileClaims{100, 7}, nullptr));
  EXPECT_FALSE(zor::AlreadySeen(seen, zor::FileIdentity{1, 0, 42}, zor::FileClaims{100, 7}, nullptr));
  // A second file under the same identity is kept beside the first.
  seen.emplace(id, zor::SeenFile{zor::FileClaims{5, 1}, "second"});
  EXPECT_TRUE(zor::AlreadySeen(seen, id, zor::FileClaims{5, 1}, &earlier));
  EXPECT_EQ(earlier->path, "second");
}

TEST_F(RscFolders, NameThatIsNotAPlainFileNameIsRefused) {
  tree_.Write("A/X.rsc", "k = \"A\";");
  tree_.Write("X.rsc", "k = \"outside\";");
  for (const char* name : {"../X", "..\\X", "", "A/X"}) {
    SCOPED_TRACE(name);
    ZORRscCatalog reader;
    EXPECT_EQ(reader.LoadRscCatalog(name, ZORString(Folder("A").c_str())), 0);
    EXPECT_EQ(Keys(reader), "");
    EXPECT_EQ(reader.GetDiagnostics().size(), 1u);
  }
}

TEST_F(RscFolders, LoadReplacesWhatTheReaderHeld) {
  tree_.Write("A/X.rsc", "x = \"1\";\nbad\n");
  tree_.Write("A/Y.rsc", "y = \"2\";");
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString(Folder("A").c_str())), 1);
  EXPECT_FALSE(reader.GetDiagnostics().empty());
  ASSERT_EQ(reader.LoadRscCatalog("Y", ZORString(Folder("A").c_str())), 1);
  EXPECT_EQ(Keys(reader), "y,");
  EXPECT_TRUE(reader.GetDiagnostics().empty());
  EXPECT_EQ(reader.GetFilesRead().Size(), 1);
  EXPECT_EQ(reader.LoadRscCatalog("Z", ZORString(Folder("A").c_str())), 0);
  EXPECT_EQ(Keys(reader), "");
}

// Readers own what they loaded: releasing a name drops nothing that a reader
// still answers from, and a name never loaded is harmless.
TEST_F(RscFolders, UnloadByNameLeavesReadersIntact) {
  tree_.Write("A/X.rsc", "k = \"A\";");
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadRscCatalog("X", ZORString(Folder("A").c_str())), 1);
  ZORRscCatalog::UnloadRscCatalog("X");
  ZORRscCatalog::UnloadRscCatalog("NeverLoaded");
  EXPECT_EQ(Text(reader, "k"), "A");
}

TEST_F(RscFolders, LoadFromFoldersTakesTheFileNameAsGiven) {
  tree_.Write("A/M.msg", "k = \"msg\";");
  tree_.Write("B/M.msg", "k = \"B\"; j = \"B\";");
  ZORListValZORString folders;
  folders.Append(ZORString(Folder("A").c_str()));
  folders.Append(ZORString(""));
  folders.Append(ZORString(Folder("B").c_str()));
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadFromFolders("M.msg", folders), 1);
  EXPECT_EQ(Text(reader, "k"), "msg");
  EXPECT_EQ(Text(reader, "j"), "B");
  EXPECT_EQ(reader.LoadFromFolders("../M.msg", folders), 0);
}

}  // namespace
