// The manual page and the bash completion against the tool itself: every
// command and every option that a command's help lists stands in both, and
// the completion offers each command's options after that command.
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>

#include "ToolTest.h"

namespace zortest {
namespace {

std::string ReadSource(const std::string& name) {
  std::ifstream in(BuildPath(ZOR_TOOL_SOURCE_DIR) / name, std::ios::binary);
  std::string text;
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
  return text;
}

// The page's text without troff's font changes and with "\-" read as "-".
std::string ManualText() {
  std::string text = std::regex_replace(ReadSource("plmusertype.1"), std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

class ToolDocumentationTest : public ToolTest {
 protected:
  // The options that "COMMAND --help" lists.
  std::vector<std::string> OptionsOf(const std::string& command) const {
    const std::string help = Run({command, "--help"}).Out;
    std::vector<std::string> options;
    const std::regex option(R"(\n  (?:-h, )?(--[a-z]+(?:-[a-z]+)*))");
    for (std::sregex_iterator it(help.begin(), help.end(), option), end; it != end; ++it) {
      options.push_back((*it)[1]);
    }
    return options;
  }
};

TEST_F(ToolDocumentationTest, TheManualPageNamesEveryCommandAndOption) {
  const std::string manual = ManualText();
  ASSERT_FALSE(manual.empty());
  const std::vector<std::string> commands = Commands();
  ASSERT_GT(commands.size(), 10u);
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    EXPECT_TRUE(std::regex_search(manual, std::regex("\\n\\.(BI?|BR) " + command + "( |\\n)"))) << "no entry for it";
    for (const std::string& option : OptionsOf(command)) {
      EXPECT_TRUE(std::regex_search(manual, std::regex("\\n\\.(BI?|BR) " + option + "( |\\n|,)"))) << option;
    }
  }
  EXPECT_NE(manual.find("--version"), std::string::npos);
}

TEST_F(ToolDocumentationTest, TheManualPagesHaveTheirSectionsAndShareEveryCode) {
  const std::string tool = ManualText();
  const std::string catalogues =
      std::regex_replace(std::regex_replace(ReadSource("plmusertype-catalogues.5"), std::regex(R"(\\f[BIRP])"), ""),
                         std::regex(R"(\\-)"), "-");
  ASSERT_FALSE(catalogues.empty());
  // The date and the version come from the build.
  for (const std::string* page : {&tool, &catalogues}) {
    EXPECT_NE(page->find("\"@ZOR_TOOL_MANUAL_DATE@\" \"ZORPLMUserTypeServices @PROJECT_VERSION@\""), std::string::npos);
  }
  for (const char* section : {".SH FILES", ".SH EXIT STATUS", ".SH ENVIRONMENT", ".SH DIAGNOSTICS", "plmusertype-catalogues (5)"})
    EXPECT_NE(tool.find(section), std::string::npos) << section;
  for (const char* section : {".SH FORMAT", ".SH KEY RULES", ".SH DIAGNOSTICS", "GNU convention"})
    EXPECT_NE(catalogues.find(section), std::string::npos) << section;
  // Every code of the tool's own findings stands in the catalogue page too.
  const std::string codes = tool.substr(tool.find("Codes of the tool's own findings:"));
  const std::regex code(R"(\n\.B ([a-z0-9]+(?:-[a-z0-9]+)+)\n)");
  std::size_t seen = 0;
  for (std::sregex_iterator it(codes.begin(), codes.end(), code), end; it != end; ++it, ++seen) {
    EXPECT_NE(catalogues.find("\n.B " + (*it)[1].str() + "\n"), std::string::npos) << (*it)[1];
  }
  EXPECT_GT(seen, 10u);
  for (const char* readerCode : {"expected-key", "utf8-invalid", "not-regular-file", "too-large", "same-file"})
    EXPECT_NE(catalogues.find(std::string("\n.B ") + readerCode + "\n"), std::string::npos) << readerCode;
}

#if !defined(_WIN32)
// What the completion offers after "plmusertype WORDS... CURRENT".
// With setup, a shell command run first (to put the tool on PATH and go to
// the installation).
std::set<std::string> Completions(const std::vector<std::string>& words, const std::string& current,
                                  const std::string& setup = std::string()) {
  std::string line = "plmusertype";
  for (const std::string& word : words) line += " " + word;
  const std::string script = setup + "source '" + BuildPath(ZOR_TOOL_SOURCE_DIR).string() +
                             "/plmusertype.bash-completion'; COMP_WORDS=(" + line + " '" + current +
                             "'); COMP_CWORD=" + std::to_string(words.size() + 1) +
                             "; _plmusertype; printf '%s\\n' \"${COMPREPLY[@]}\"";
  std::string command = "bash --norc -c \"";
  for (char c : script) {
    if (c == '"' || c == '\\' || c == '$' || c == '`') command += '\\';
    command += c;
  }
  command += "\"";
  std::set<std::string> offered;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return offered;
  char buffer[256];
  std::string word;
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    word = buffer;
    while (!word.empty() && (word.back() == '\n' || word.back() == '\r')) word.pop_back();
    if (!word.empty()) offered.insert(word);
  }
  pclose(pipe);
  return offered;
}

TEST_F(ToolDocumentationTest, TheCompletionOffersEveryCommandAndEachCommandsOptions) {
  const std::set<std::string> commands = Completions({}, "");
  for (const std::string& command : Commands()) {
    SCOPED_TRACE(command);
    EXPECT_EQ(commands.count(command), 1u);
    const std::set<std::string> options = Completions({command}, "--");
    for (const std::string& option : OptionsOf(command)) EXPECT_EQ(options.count(option), 1u) << option;
  }
  const std::set<std::string> global = Completions({}, "--");
  for (const char* option : {"--help", "--version", "--root", "--override", "--json", "--model"}) {
    EXPECT_EQ(global.count(option), 1u) << option;
  }
  EXPECT_EQ(Completions({"help"}, "mo").count("model"), 1u);
}

TEST_F(ToolDocumentationTest, TheCompletionOffersTheInstallationsNames) {
  CopySample();
  const std::string setup = "cd '" + tree_.Path().string() + "' && PATH='" +
                            BuildPath(ZOR_TOOL_FILE).parent_path().string() + "':\"$PATH\"; ";
  const std::set<std::string> userTypes = Completions({"attrs", "--root", "base"}, "Ste", setup);
  EXPECT_EQ(userTypes, std::set<std::string>({"SteelPart"}));
  // The override root's user types too, when the line names it.
  EXPECT_EQ(Completions({"alias", "--override", "customer", "--root", "base"}, "AcmeT", setup).count("AcmeTitaniumPart"),
            1u);
  EXPECT_TRUE(Completions({"attrs", "--root", "base"}, "AcmeT", setup).empty());
  EXPECT_EQ(Completions({"late", "--root", "base"}, "MECH_B", setup).count("MECH_BOLT"), 1u);
  const std::set<std::string> why = Completions({"why", "--root", "base"}, "", setup);
  EXPECT_EQ(why.count("SteelPart"), 1u);
  EXPECT_EQ(why.count("MECH_BOLT"), 1u);
  EXPECT_EQ(Completions({"messages", "--root", "base", "--language"}, "", setup), std::set<std::string>({"de", "fr"}));
}
#endif

}  // namespace
}  // namespace zortest
