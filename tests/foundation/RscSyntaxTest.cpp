// The catalogue syntax, one file in memory at a time: every valid form, and
// every malformed form with its diagnostic and the good entries around it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ZORRscCatalog.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

struct ExpectedDiagnostic {
  int line;
  int column;
  ZORRscSeverity severity;
  std::string fragment;  // part of the message
};

struct SyntaxCase {
  const char* name;
  std::string input;
  Entries entries;  // in key order
  std::vector<ExpectedDiagnostic> diagnostics;
};

constexpr auto E = ZORRscSeverity::Error;
constexpr auto W = ZORRscSeverity::Warning;

// A literal with NUL bytes inside, whole.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

const SyntaxCase kCases[] = {
    // Valid forms.
    {"BareKey", "Vehicle__Car.Color.Red.Type.X = \"MyCar\";\n", {{"Vehicle__Car.Color.Red.Type.X", "MyCar"}}, {}},
    {"NoBlanksSeveralPerLine", "a=\"1\";b=\"2\"; c = \"3\";", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, {}},
    {"QuotedKeyWithBlanks", "\"Key with blanks\" = \"Text\";", {{"Key with blanks", "Text"}}, {}},
    {"QuotedKeyWithEscapes", R"("a\"b\\c" = "1";)", {{"a\"b\\c", "1"}}, {}},
    {"Escapes", R"(k = "q\"b\\s\nt\tr\r";)", {{"k", "q\"b\\s\nt\tr\r"}}, {}},
    {"UnknownEscapeKeepsBoth", R"(k = "a\qb";)", {{"k", "a\\qb"}}, {{1, 7, W, "unknown escape \"\\q\""}}},
    {"EmptyText", "k = \"\";", {{"k", ""}}, {}},
    {"EntryOverSeveralLines", "k\n=\n\"v\"\n;\nnext = \"n\";", {{"k", "v"}, {"next", "n"}}, {}},
    {"TabsAndBlankLines", "\t a\t=\t\"1\"\t;\t\n\n\n b = \"2\";", {{"a", "1"}, {"b", "2"}}, {}},
    {"Comments",
     "// head\n/* block\n comment */ a /* x */ = /* y */ \"1\" // tail\n;\nb = \"2\"; // after\n/**/c=\"3\";",
     {{"a", "1"}, {"b", "2"}, {"c", "3"}},
     {}},
    {"ByteOrderMarkSkipped", "\xEF\xBB\xBF= \"1\";\nb = \"2\";", {{"b", "2"}}, {{1, 1, E, "expected a key"}}},
    {"CrLfLineEnds", "a = \"1\";\r\nb = \"2\";\r\n", {{"a", "1"}, {"b", "2"}}, {}},
    {"KeysKeptExactly", "Abc = \"1\";\nabc = \"2\";\n\"abc \" = \"3\";", {{"Abc", "1"}, {"abc", "2"}, {"abc ", "3"}}, {}},
    {"SlashesInsideBareKey", "a/b//c = \"1\";\n/x = \"2\";\na/*b = \"3\";", {{"a/b//c", "1"}, {"/x", "2"}, {"a/*b", "3"}}, {}},
    {"SeparatorsInsideText", "a = \"x;y=z//w/*v\";", {{"a", "x;y=z//w/*v"}}, {}},
    {"Utf8Kept", "Gr\xC3\xB6\xC3\x9F" "e = \"\xE2\x82\xAC\";", {{"Gr\xC3\xB6\xC3\x9F" "e", "\xE2\x82\xAC"}}, {}},
    {"OnlyComments", "// nothing\n/* at\nall */\n", {}, {}},
    {"EmptyFile", "", {}, {}},
    {"OnlyBom", "\xEF\xBB\xBF", {}, {}},

    // Malformed forms: the entry is skipped, the others stay.
    {"MissingEquals", "a = \"1\";\nb \"2\";\nc = \"3\";\n", {{"a", "1"}, {"c", "3"}},
     {{2, 3, E, "expected \"=\" after the key, found a double quote"}}},
    {"MissingText", "a = \"1\";\nb = ;\nc = \"3\";\n", {{"a", "1"}, {"c", "3"}},
     {{2, 5, E, "expected a text in double quotes after \"=\", found \";\""}}},
    {"UnquotedText", "a = 1;\nc = \"3\";\n", {{"c", "3"}}, {{1, 5, E, "expected a text in double quotes"}}},
    {"UnclosedText", "a = \"1\";\nb = \"2;\nc = \"3\";\n", {{"a", "1"}, {"c", "3"}},
     {{2, 8, E, "expected a closing double quote, found end of line"}}},
    {"UnclosedTextCrLf", "b = \"2;\r\nc = \"3\";\r\n", {{"c", "3"}},
     {{1, 8, E, "expected a closing double quote, found end of line"}}},
    {"UnclosedTextAtEndOfFile", "a = \"1\";\nb = \"2", {{"a", "1"}},
     {{2, 7, E, "expected a closing double quote, found end of file"}}},
    {"BackslashAtLineEnd", "a = \"x\\\nb = \"2\";\n", {{"b", "2"}},
     {{1, 8, E, "expected a closing double quote, found end of line"}}},
    {"MissingSemicolonAtLineEnd", "a = \"1\"\nb = \"2\";\n", {{"b", "2"}},
     {{1, 8, E, "expected \";\" after the text, found end of line"}}},
    {"MissingSemicolonAtEndOfFile", "a = \"1\";\nb = \"2\"", {{"a", "1"}},
     {{2, 8, E, "expected \";\" after the text, found end of file"}}},
    {"MissingSemicolonOnSameLine", "a = \"1\" b = \"2\";\nc = \"3\";\n", {{"c", "3"}},
     {{1, 9, E, "expected \";\" after the text, found \"b\""}}},
    {"KeyMissing", "= \"1\";\nb = \"2\";", {{"b", "2"}}, {{1, 1, E, "expected a key, found \"=\""}}},
    {"StraySemicolon", "a = \"1\";;\nb = \"2\";", {{"a", "1"}, {"b", "2"}}, {{1, 9, E, "expected a key, found \";\""}}},
    {"KeyAtEndOfFile", "a = \"1\";\nb", {{"a", "1"}}, {{2, 2, E, "expected \"=\" after the key, found end of file"}}},
    {"BrokenEntryOverLines", "a\n=\n5;\nb = \"2\";\n", {{"b", "2"}},
     {{2, 2, E, "expected a text in double quotes after \"=\", found end of line"},
      {3, 2, E, "expected \"=\" after the key, found \";\""}}},
    {"NulInText", Bytes("a = \"1\";\nb = \"x\0y\";\nc = \"3\";\n"), {{"a", "1"}, {"c", "3"}},
     {{2, 7, E, "expected a closing double quote, found a NUL byte"}}},
    {"NulInKey", Bytes("a\0b = \"1\";\nc = \"3\";"), {{"c", "3"}},
     {{1, 2, E, "expected \"=\" after the key, found a NUL byte"}}},
    {"NulBetweenElements", Bytes("a =\0 \"1\";\nc = \"3\";"), {{"c", "3"}},
     {{1, 4, E, "found a NUL byte"}}},
    {"NulInComment", Bytes("// a\0b\na = \"1\";\n"), {{"a", "1"}}, {{1, 1, W, "NUL byte in a comment"}}},
    {"DuplicateKeyFirstStands", "a = \"1\";\nb = \"2\";\na = \"3\";\n", {{"a", "1"}, {"b", "2"}},
     {{3, 1, E, "duplicate key \"a\": the first definition, at line 1, stands"}}},
    {"UnclosedBlockComment", "a = \"1\";\n/* open\nb = \"2\";\n", {{"a", "1"}},
     {{2, 1, E, "unclosed block comment: expected \"*/\", found end of file"}}},
    {"UnclosedBlockCommentInsideEntry", "a = \"1\";\nb = /* open\n\"2\";", {{"a", "1"}},
     {{2, 5, E, "unclosed block comment"}}},
    {"InvalidUtf8KeptWithWarning", "a = \"x\xFFy\";\nb = \"ok\";\nc = \"\xC3\";\n\xE2\x82 = \"t\";",
     {{"a", "x\xFFy"}, {"b", "ok"}, {"c", "\xC3"}, {"\xE2\x82", "t"}},
     {{1, 7, W, "not valid UTF-8"}, {3, 6, W, "not valid UTF-8"}, {4, 1, W, "not valid UTF-8"}}},
    // Each ill-formed sequence is reported, with what the host receives.
    {"EveryInvalidUtf8SequenceOfALine", "a = \"x\xFF\xC3(y\xE2\x82\";\n", {{"a", "x\xFF\xC3(y\xE2\x82"}},
     {{1, 7, W, "(0xFF): the 8-bit text keeps them as they are; converted to Unicode text, they become one U+FFFD"},
      {1, 8, W, "(0xC3)"}, {1, 11, W, "(0xE2 0x82)"}}},
    // Columns count characters, with tab stops every 8 columns.
    {"ColumnsCountCharacters", "\xC3\xA9\xE2\x82\xAC = 1;\n", {}, {{1, 6, E, "expected a text in double quotes"}}},
    {"ColumnsExpandTabs", "\tk = 1;\nab\t= 2;\n", {}, {{1, 13, E, "expected a text"}, {2, 11, E, "expected a text"}}},
    {"ColumnOfAnEntryCutAtTheLineEndCountsCharacters", "\xC3\xA9 = \"1\"\nb = \"2\";\n", {{"b", "2"}},
     {{1, 8, E, "expected \";\" after the text, found end of line"}}},
    // Two files joined, each with its byte-order mark: the second one's key is
    // read as written, and the mark is reported.
    {"ByteOrderMarkBeginningALaterLine", "\xEF\xBB\xBF" "a = \"1\";\n\xEF\xBB\xBF" "b = \"2\";\n",
     {{"a", "1"}, {"b", "2"}},
     {{2, 1, W, "byte-order mark (U+FEFF) begins this line"}}},
    // Two files joined byte for byte under DOS keep the first one's Ctrl-Z
    // (0x1A) before the second one's first key, or at the very end.
    {"CtrlZBeginningALaterLine", "a = \"1\";\r\n\x1A" "b = \"2\";\r\n", {{"a", "1"}, {"b", "2"}},
     {{2, 1, W, "Ctrl-Z (0x1A), an old end-of-file mark, begins this line"}}},
    {"CtrlZThenByteOrderMark", "a = \"1\";\n\x1A\xEF\xBB\xBF" "b = \"2\";\n", {{"a", "1"}, {"b", "2"}},
     {{2, 1, W, "Ctrl-Z"}, {2, 2, W, "byte-order mark"}}},
    {"CtrlZEndingTheFileOnItsOwnLine", "a = \"1\";\n\x1A", {{"a", "1"}}, {{2, 1, W, "Ctrl-Z (0x1A), an old end-of-file mark, ends the file"}}},
    {"CtrlZEndingTheFileAfterAnEntry", "a = \"1\";\x1A", {{"a", "1"}}, {{1, 9, W, "ends the file"}}},
    {"CtrlZInsideAKeyStaysInIt", "a\x1A = \"1\";\n", {{"a\x1A", "1"}}, {}},
    {"CtrlZAfterAnEntryMidFileIsAKeyByte", "a = \"1\";\x1A = \"2\";\n", {{"a", "1"}, {"\x1A", "2"}}, {}},
    // CR line ends alone: a malformed entry costs only its own line.
    {"CrOnlyLineEndsRecoverAtTheNextCr", "a = \"1\";\rb \"2\";\rc = \"3\";\r", {{"a", "1"}, {"c", "3"}},
     {{2, 3, E, "expected \"=\" after the key, found a double quote"}}},
    {"CrOnlyLineCommentEndsAtTheCr", "// c\ra = \"1\";\r/* x\r */ b = \"2\";\rc", {{"a", "1"}, {"b", "2"}},
     {{5, 2, E, "expected \"=\" after the key, found end of file"}}},
    {"CrOnlyUnclosedText", "b = \"2;\rc = \"3\";\r", {{"c", "3"}},
     {{1, 8, E, "expected a closing double quote, found end of line"}}},
    {"ByteOrderMarkInsideALineStaysInTheKey", "a\xEF\xBB\xBF = \"1\";", {{"a\xEF\xBB\xBF", "1"}}, {}},
    // UTF-16 text: one error that says so, instead of a NUL byte on every line.
    {"Utf16LittleEndianWithByteOrderMark", Bytes("\xFF\xFE" "a\0 \0=\0 \0\"\0" "1\0\"\0;\0"), {},
     {{1, 1, E, "UTF-16 text (little-endian)"}}},
    {"Utf16BigEndianWithByteOrderMark", Bytes("\xFE\xFF\0a\0=\0\"\0" "1\0\"\0;"), {},
     {{1, 1, E, "UTF-16 text (big-endian)"}}},
    {"Utf16WithoutByteOrderMark", Bytes("a\0b\0 \0=\0 \0\"\0" "1\0\"\0;\0\n\0"), {},
     {{1, 1, E, "UTF-16 text (little-endian)"}}},
    {"Utf16BigEndianWithoutByteOrderMark", Bytes("\0a\0b\0 \0=\0 \0\"\0" "1\0\"\0;\0\n"), {},
     {{1, 1, E, "UTF-16 text (big-endian)"}}},
    {"Utf16WithNonAsciiCharacters", Bytes("\xFF\xFE" "G\0r\0\xF6\0\xDF\0" "e\0 \0=\0 \0\"\0\xAC\x20\"\0;\0\r\0\n\0"), {},
     {{1, 1, E, "UTF-16 text (little-endian)"}}},
    {"Utf16EmptyFileWithByteOrderMark", "\xFF\xFE", {}, {{1, 1, E, "UTF-16 text (little-endian)"}}},
    // UTF-8 files that merely begin like UTF-16: read as UTF-8, their good
    // entries kept.
    {"Utf8BeginningWithFfFe", "\xFF\xFE = \"x\";\nMECH_BOLT = \"HexBolt\";\n",
     {{"\xFF\xFE", "x"}, {"MECH_BOLT", "HexBolt"}}, {{1, 1, W, "not valid UTF-8 (0xFF)"}, {1, 2, W, "(0xFE)"}}},
    {"Utf8BeginningWithFeFf", "\xFE\xFF" "a = \"1\";\nb = \"2\";\n", {{"\xFE\xFF" "a", "1"}, {"b", "2"}},
     {{1, 1, W, "not valid UTF-8"}, {1, 2, W, "not valid UTF-8"}}},
    {"Utf8BeginningWithAsciiNulPairs", Bytes("a\0b\0c\0\nMECH_BOLT = \"HexBolt\";\n"), {{"MECH_BOLT", "HexBolt"}},
     {{1, 2, E, "expected \"=\" after the key, found a NUL byte"}}},
    {"Utf8BeginningWithManyAsciiNulPairs",
     Bytes("k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0k\0\n"
           "MECH_BOLT = \"HexBolt\";\n"),
     {{"MECH_BOLT", "HexBolt"}},
     {{1, 2, E, "expected \"=\" after the key, found a NUL byte"}}},
    {"DiagnosticsInPositionOrder", "a = \"\\q\" x\nb = \"\\w\";\nb = \"3\";",
     {{"b", "\\w"}},
     {{1, 6, W, "unknown escape"}, {1, 10, E, "expected \";\""}, {2, 6, W, "unknown escape"},
      {3, 1, E, "duplicate key"}}},
};

class RscSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(RscSyntax, EntriesAndDiagnostics) {
  const SyntaxCase& c = GetParam();
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadFromBuffer(c.input.data(), c.input.size(), "mem.rsc"), 1);

  ZORListValZORString keys;
  ASSERT_EQ(reader.GetCatalogKeys(keys), static_cast<int>(c.entries.size()));
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    EXPECT_EQ(keys[static_cast<int>(i) + 1].Bytes(), c.entries[i].first) << "key " << i + 1;
    ZORString text("untouched");
    EXPECT_GT(reader.GetCatalogRsc(ZORString(c.entries[i].first), text), 0) << c.entries[i].first;
    EXPECT_EQ(text.Bytes(), c.entries[i].second) << c.entries[i].first;
  }

  const auto& found = reader.GetDiagnostics();
  std::string all;
  for (const ZORRscDiagnostic& d : found) {
    all += std::to_string(d.Line) + ":" + std::to_string(d.Column) + ": [" + d.Code.Bytes() + "] " + d.Message.Bytes() + "\n";
  }
  ASSERT_EQ(found.size(), c.diagnostics.size()) << all;
  for (std::size_t i = 0; i < found.size(); ++i) {
    const ExpectedDiagnostic& want = c.diagnostics[i];
    SCOPED_TRACE(found[i].Message.Bytes());
    EXPECT_EQ(found[i].File, "mem.rsc");
    EXPECT_EQ(found[i].Line, want.line);
    EXPECT_EQ(found[i].Column, want.column);
    EXPECT_EQ(found[i].Severity, want.severity);
    EXPECT_NE(found[i].Message.Bytes().find(want.fragment), std::string::npos) << "wanted: " << want.fragment;
    EXPECT_FALSE(found[i].Code.IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(Table, RscSyntax, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SyntaxCase>& item) { return std::string(item.param.name); });

// Each kind of finding has its own stable code, for scripts.
TEST(RscBuffer, DiagnosticsCarryTheirCode) {
  const struct {
    std::string input;
    const char* code;
  } cases[] = {
      {"= \"1\";", "expected-key"},
      {"a \"1\";", "expected-equals"},
      {"a = 1;", "expected-text"},
      {"a = \"1", "unclosed-text"},
      {"a = \"1\"", "expected-semicolon"},
      {"/* x", "unclosed-comment"},
      {"a = \"\\q\";", "unknown-escape"},
      {Bytes("// \0\n"), "nul-in-comment"},
      {"a = \"\xFF\";", "utf8-invalid"},
      {"a = \"1\";\n\xEF\xBB\xBF", "joined-bom"},
      {"a = \"1\";\n\x1A", "ctrl-z"},
      {"\xFF\xFE" "a\0=\0", "utf16-file"},
      {"a = \"1\";\na = \"2\";", "duplicate-key"},
  };
  for (const auto& c : cases) {
    ZORRscCatalog reader;
    ASSERT_EQ(reader.LoadFromBuffer(c.input.data(), c.input.size(), "m.rsc"), 1);
    ASSERT_FALSE(reader.GetDiagnostics().empty()) << c.code;
    EXPECT_EQ(reader.GetDiagnostics()[0].Code.Bytes(), c.code);
  }
  std::string flood;
  for (int i = 0; i < 1100; ++i) flood += "bad\n";
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadFromBuffer(flood.data(), flood.size(), "m.rsc"), 1);
  EXPECT_EQ(reader.GetDiagnostics().back().Code.Bytes(), "diagnostics-left-out");
}

TEST(RscBuffer, KeyOriginNamesTheLineOfTheKey) {
  const std::string input = "// x\na = \"1\";\n\n  \"b\"\n = \"2\";";
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadFromBuffer(input.data(), input.size(), "label.rsc"), 1);
  ZORString file;
  int line = 0;
  ASSERT_EQ(reader.GetKeyOrigin("b", file, line), 1);
  EXPECT_EQ(file, "label.rsc");
  EXPECT_EQ(line, 4);
  ZORString untouched("u");
  int same = 7;
  EXPECT_EQ(reader.GetKeyOrigin("zz", untouched, same), 0);
  EXPECT_EQ(untouched, "u");
  EXPECT_EQ(same, 7);
  ASSERT_EQ(reader.GetFilesRead().Size(), 1);
  EXPECT_EQ(reader.GetFilesRead()[1], "label.rsc");
}

TEST(RscBuffer, MissingKeyLeavesTextUntouched) {
  const std::string input = "a = \"1\";";
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadFromBuffer(input.data(), input.size(), "m.rsc"), 1);
  ZORString text("before");
  EXPECT_EQ(reader.GetCatalogRsc("A", text, nullptr, 0), 0);
  EXPECT_EQ(reader.GetCatalogRsc("a ", text, nullptr, 0), 0);
  EXPECT_EQ(text, "before");
}

TEST(RscBuffer, NullBufferIsRefusedAndEmptyOneIsRead) {
  ZORRscCatalog reader;
  EXPECT_EQ(reader.LoadFromBuffer(nullptr, 4, "m.rsc"), 0);
  EXPECT_EQ(reader.LoadFromBuffer(nullptr, 0, "m.rsc"), 1);
  ZORListValZORString keys;
  EXPECT_EQ(reader.GetCatalogKeys(keys), 0);
}

// Many keys sharing long prefixes: every one is found with its own text, in
// first-appearance order, through the index's growth.
TEST(RscBuffer, ManyKeysAreAllIndexed) {
  std::string input;
  const int count = 20000;
  for (int i = 0; i < count; ++i) {
    input += "Vehicle__Car.Color.Red.Type.X" + std::to_string(i) + " = \"T" + std::to_string(i) + "\";\n";
  }
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadFromBuffer(input.data(), input.size(), "big.rsc"), 1);
  ZORListValZORString keys;
  ASSERT_EQ(reader.GetCatalogKeys(keys), count);
  for (int i = 0; i < count; i += 997) {
    const std::string key = "Vehicle__Car.Color.Red.Type.X" + std::to_string(i);
    EXPECT_EQ(keys[i + 1].Bytes(), key);
    ZORString text;
    ASSERT_GT(reader.GetCatalogRsc(ZORString(key), text), 0);
    EXPECT_EQ(text.Bytes(), "T" + std::to_string(i));
  }
  EXPECT_TRUE(reader.GetDiagnostics().empty());
}

// A flood of malformed lines keeps a bounded list of diagnostics, and says so.
TEST(RscBuffer, DiagnosticsOfOneFileAreCapped) {
  std::string input;
  for (int i = 0; i < 3000; ++i) input += "bad\n";
  input += "good = \"1\";\n";
  ZORRscCatalog reader;
  ASSERT_EQ(reader.LoadFromBuffer(input.data(), input.size(), "flood.rsc"), 1);
  ZORString text;
  EXPECT_GT(reader.GetCatalogRsc("good", text), 0);
  const auto& found = reader.GetDiagnostics();
  ASSERT_EQ(found.size(), 1001u);
  EXPECT_NE(found.back().Message.Bytes().find("2000 more diagnostics"), std::string::npos);
}

}  // namespace
