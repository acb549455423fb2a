// Alias scenarios that need a freshly loaded library: the "PLM_UserTypeDebug"
// flag is read once, at the first encoded alias that reaches its decoration,
// and the message catalogue "PLMUserType" once, at the first ordinary alias;
// both are then kept for the process. Each scenario runs as its own process,
// started by CTest with the scenario's name. The driver links the shared
// library like a host does, installs a simulated host scene and calls only
// exported functions. Exit status 0 when every check held; each failed check
// prints one line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "ZORDriveRoot.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORSimHost.h"
#include "ZORTestEnv.h"
#include "ZORTestScenarios.h"
#include "ZORTestTree.h"

namespace {

using zortest::Check;

constexpr const char* kDebug = "PLM_UserTypeDebug";

struct Alias {
  HRESULT result;
  std::string text;
};

Alias AliasOf(const char* type) {
  ZORUnicodeString alias("before");
  const HRESULT result = ZORPLMOldNewServices::GetAlias(type, alias);
  return Alias{result, alias.ConvertToChar().Bytes()};
}

bool Is(const Alias& alias, HRESULT result, const std::string& text) {
  if (alias.result == result && alias.text == text) return true;
  std::printf("  got result 0x%08lX and \"%s\", expected 0x%08lX and \"%s\"\n",
              static_cast<unsigned long>(static_cast<unsigned int>(alias.result)), alias.text.c_str(),
              static_cast<unsigned long>(static_cast<unsigned int>(result)), text.c_str());
  return false;
}

// A scene with one translated PLM dictionary type (B, A, M) -> "Translated".
// None of the variables that choose the message language is set.
void UnsetLanguageVariables() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) zortest::SetEnv(name, std::nullopt);
}

class Scene {
 public:
  Scene() {
    host_.AddPLMType("B", "A", "M").NLSValue("Translated");
    Check(host_.Install(), "the simulated host installs");
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene() {
    Check(host_.OutstandingReferences().empty(), "every host reference was given back once");
    Check(host_.Errors().empty(), "the host recorded no error");
  }

 private:
  ZORSimHost host_;
};

// Set, even to the empty text, before the first decoration: kept on after the
// variable goes; ordinary names are never decorated.
void DebugSetBeforeFirstDecoration() {
  const Scene scene;
  zortest::SetEnv(kDebug, std::string(""));
  Check(Is(AliasOf("NotDefined_A_B_M"), S_OK, "Translated  < A_B_M >  "), "a translated alias is decorated");
  zortest::SetEnv(kDebug, std::nullopt);
  Check(Is(AliasOf("NotDefined_A_B_M_N"), S_FALSE, "A_B_M_N  < A_B_M_N >  "),
        "the flag stays set after the variable goes");
  Check(Is(AliasOf("NotDefined_A_B"), S_FALSE, "A_B_  < A_B_ >  "), "the decoration shows the empty remainder");
  Check(Is(AliasOf("Unknown"), E_FAIL, "Unknown"), "an ordinary name is not decorated");
}

// Unset at the first decoration: never decorated, whatever comes later.
void DebugUnsetBeforeFirstDecoration() {
  const Scene scene;
  zortest::SetEnv(kDebug, std::nullopt);
  Check(Is(AliasOf("NotDefined_A_B_M"), S_OK, "Translated"), "no decoration without the variable");
  zortest::SetEnv(kDebug, std::string("1"));
  Check(Is(AliasOf("NotDefined_A_B_M"), S_OK, "Translated"), "setting the variable later changes nothing");
  Check(Is(AliasOf("NotDefined_C_D"), S_FALSE, "C_D_"), "nor for fallback aliases");
}

// Ordinary names and encoded names of fewer than three tokens never reach the
// decoration, so they do not fix the flag.
void DebugReadAtFirstDecoration() {
  const Scene scene;
  zortest::SetEnv(kDebug, std::nullopt);
  Check(Is(AliasOf("Unknown"), E_FAIL, "Unknown"), "an ordinary name");
  Check(Is(AliasOf("NotDefined_A"), E_FAIL, "before"), "an encoded name of two tokens");
  zortest::SetEnv(kDebug, std::string("on"));
  Check(Is(AliasOf("NotDefined_A_B_M"), S_OK, "Translated  < A_B_M >  "), "the first decoration reads the flag");
  zortest::SetEnv(kDebug, std::nullopt);
  Check(Is(AliasOf("NotDefined_A_B_M"), S_OK, "Translated  < A_B_M >  "), "and keeps it");
}

// The message catalogue is looked for at the first ordinary alias and kept,
// also when nothing was found then.
void MessagesReadAtFirstOrdinaryAlias() {
  const Scene scene;
  zortest::TempTree tree;
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  zortest::SetEnv("ZORInstallPath", std::nullopt);
  zortest::SetEnv("LC_ALL", std::nullopt);
  zortest::SetEnv("LC_MESSAGES", std::nullopt);
  zortest::SetEnv("LANG", std::nullopt);
  Check(Is(AliasOf("NotDefined_A_B_M"), S_OK, "Translated"), "an encoded name reads no message catalogue");
  tree.Write("first/resources/msgcatalog/PLMUserType.msg", "Bolt = \"First\";\n");
  zortest::SetEnv("ZORInstallPath", tree.Native("first"));
  Check(Is(AliasOf("Bolt"), S_OK, "First"), "the first ordinary alias reads the catalogue");
  tree.Write("first/resources/msgcatalog/PLMUserType.msg", "Bolt = \"Changed\";\nNut = \"Nut\";\n");
  tree.Write("second/resources/msgcatalog/PLMUserType.msg", "Nut = \"Nut\";\n");
  zortest::SetEnv("ADL_ODT_IN", tree.Native("second"));
  Check(Is(AliasOf("Bolt"), S_OK, "First"), "the catalogue read is kept");
  Check(Is(AliasOf("Nut"), E_FAIL, "Nut"), "later files and roots are not read");
}

// With none of LANGUAGE, LC_ALL, LC_MESSAGES and LANG set in the process, the
// messages follow the user's display language on Windows (CTest starts this
// scenario in a French locale, from which Wine takes the display language);
// elsewhere there is then no language.
void DisplayLanguageWithoutVariables() {
  const Scene scene;
  zortest::TempTree tree;
  tree.Write("root/resources/msgcatalog/fr/PLMUserType.msg", "Bolt = \"Boulon\";\n");
  tree.Write("root/resources/msgcatalog/PLMUserType.msg", "Bolt = \"Bolt\";\nNut = \"Nut\";\n");
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  zortest::SetEnv("ZORInstallPath", tree.Native("root"));
  UnsetLanguageVariables();
#if defined(_WIN32)
  Check(Is(AliasOf("Bolt"), S_OK, "Boulon"), "the French display language chooses the French messages");
#else
  Check(Is(AliasOf("Bolt"), S_OK, "Bolt"), "without a variable the messages are untranslated");
#endif
  Check(Is(AliasOf("Nut"), S_OK, "Nut"), "the untranslated messages stand behind");
}

// A display language with a script: on Windows CTest starts this scenario in
// the Serbian Latin locale, from which Wine takes the display language
// sr-Latn-RS (scripts/install-deps generates that locale). gettext's names
// sr_RS@latin and sr@latin come before sr_RS and sr, which hold the Cyrillic
// texts.
void DisplayLanguageWithScript() {
  const Scene scene;
  zortest::TempTree tree;
  tree.Write("root/resources/msgcatalog/sr/PLMUserType.msg",
             "Bolt = \"\xD0\x92\xD0\xB8\xD1\x98\xD0\xB0\xD0\xBA\";\nNut = \"\xD0\x9D\";\nWasher = \"W\";\n");
  tree.Write("root/resources/msgcatalog/sr@latin/PLMUserType.msg", "Bolt = \"Vijak\";\nNut = \"Navrtka\";\n");
  tree.Write("root/resources/msgcatalog/sr_RS@latin/PLMUserType.msg", "Nut = \"Matica\";\n");
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  zortest::SetEnv("ZORInstallPath", tree.Native("root"));
  UnsetLanguageVariables();
#if !defined(_WIN32)
  // Elsewhere the locale variables choose: the same locale gives the same order.
  zortest::SetEnv("LANG", std::string("sr_RS.UTF-8@latin"));
#endif
  Check(Is(AliasOf("Nut"), S_OK, "Matica"), "sr_RS@latin comes first");
  Check(Is(AliasOf("Bolt"), S_OK, "Vijak"), "then sr@latin, before the Cyrillic sr");
  Check(Is(AliasOf("Washer"), S_OK, "W"), "sr stands behind");
}

// An empty root names no message folder: the roots after it still count, and
// nothing is read from the root of the drive (on Windows the scenario plants
// a message catalogue there, on the drive of a temporary current folder).
void EmptyRootsReadNoMessages() {
  const Scene scene;
  zortest::TempTree tree;
  tree.Write("a/resources/msgcatalog/PLMUserType.msg", "Bolt = \"FromA\";\n");
#if defined(_WIN32)
  const zortest::DriveRootPlant planted(
      tree.Path(), {{"resources/msgcatalog/PLMUserType.msg", "Bolt = \"FromDriveRoot\";\nNut = \"Planted\";\n"}});
  Check(planted.Ok(), "a message catalogue can be planted at the root of the drive");
#endif
  UnsetLanguageVariables();
  zortest::SetEnv("ADL_ODT_IN", std::string());
  zortest::SetEnv("ZORInstallPath", tree.Native("missing") + ";;" + tree.Native("a"));
  Check(Is(AliasOf("Bolt"), S_OK, "FromA"), "the roots after an empty root count");
  Check(Is(AliasOf("Nut"), E_FAIL, "Nut"), "nothing is read from the root of the drive");
}

std::optional<std::string> LateType(const std::string& lateType) {
  ZORString userType;
  if (FAILED(ZORPLMOldNewServices::getUserType(lateType.c_str(), userType))) return std::nullopt;
  return std::string(userType.c_str());
}

bool HasUserType(const std::string& userType) {
  ZORListValZORString* names = nullptr;
  ZORListValZORString* values = nullptr;
  ZORPLMOldNewServices::getUserTypeKbeInstance(userType.c_str(), names, values);
  const bool found = names != nullptr;
  delete names;
  delete values;
  return found;
}

// Root number i of a scenario: a late type Old<i>, a user type Part<i> and a
// message Bolt<i>, each found in that root only.
void WriteRoot(const std::filesystem::path& root, int i) {
  const std::string n = std::to_string(i);
  const std::pair<const char*, std::string> files[] = {
      {"resources/plmusertype/PLMLateTypeToUserType.rsc", "Old" + n + " = \"T" + n + "\";\n"},
      {"resources/plmusertype/PLMUserType.rsc", "Part" + n + "__Std.T.X = \"Part" + n + "\";\n"},
      {"resources/msgcatalog/PLMUserType.msg", "Bolt" + n + " = \"M" + n + "\";\n"},
  };
  for (const auto& [file, text] : files) {
    const std::filesystem::path path = root / file;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
}

// Every root's three catalogues are found: getUserType, getUserTypeKbeInstance
// and GetAlias all read the root.
void CheckRoots(int count) {
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    const bool late = LateType("Old" + n) == std::optional<std::string>("T" + n);
    const bool userType = HasUserType("Part" + n);
    const bool message = Is(AliasOf(("Bolt" + n).c_str()), S_OK, "M" + n);
    if (!late || !userType || !message) std::printf("  root %d:%s%s%s\n", i, late ? "" : " late type lost",
                                                    userType ? "" : " user type lost", message ? "" : " message lost");
    Check(late && userType && message, "every root's catalogues are found");
  }
}

// The forms in which installations write roots, each a root of its own:
// trailing, doubled and mixed separators and, on Windows, the extended-length
// prefix \\?\ with each (the system takes such a path literally) and a root
// past MAX_PATH in both forms.
void RootFormsReadTheirFolders() {
  const Scene scene;
  zortest::TempTree tree;
  UnsetLanguageVariables();
  const std::string longName = std::string(120, 'l') + "/" + std::string(120, 'm');
  const std::string folders[] = {"r0", "r1", "r2", "r3", "r4", "r5/" + longName, "r6/" + longName};
  for (int i = 0; i < 7; ++i) WriteRoot(tree.Path(folders[i]), i);
  auto with = [&](int i, char sep) {
    std::string text = tree.Native(folders[i]);
    for (char& c : text) {
      if (c == '/' || c == '\\') c = sep;
    }
    return text;
  };
#if defined(_WIN32)
  const std::string ext = "\\\\?\\";
  std::string doubled = with(2, '\\');
  doubled.insert(doubled.rfind('\\'), "\\\\");
  const std::string roots[] = {ext + with(0, '\\') + "\\", ext + with(1, '/'), ext + doubled + "/\\",
                               with(3, '\\') + "\\",       with(4, '/') + "/", with(5, '\\'),
                               ext + with(6, '/') + "/"};
  Check(with(5, '\\').size() > 260, "a root past MAX_PATH");
#else
  std::string doubled = with(2, '/');
  doubled.insert(doubled.rfind('/'), "//");
  const std::string roots[] = {with(0, '/') + "/", with(1, '\\'), doubled + "/\\", with(3, '/') + "//",
                               with(4, '\\') + "\\", with(5, '/'), with(6, '/') + "/"};
#endif
  zortest::SetEnv("ADL_ODT_IN", roots[0]);
  std::string installPath;
  for (int i = 1; i < 7; ++i) installPath += (i == 1 ? "" : ";") + roots[i];
  zortest::SetEnv("ZORInstallPath", installPath);
  CheckRoots(7);
}

// Sets a variable to 8-bit text: on Windows UTF-8, through the wide call (the
// 8-bit one takes the ANSI code page); elsewhere the bytes as they are.
void SetEnvBytes(const char* name, const std::string& value) {
#if defined(_WIN32)
  const int size = MultiByteToWideChar(CP_UTF8, 0, value.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, value.c_str(), -1, &wide[0], size);
  const std::string n(name);
  SetEnvironmentVariableW(std::wstring(n.begin(), n.end()).c_str(), wide.c_str());
#else
  zortest::SetEnv(name, value);
#endif
}

// Roots named with bytes that are not UTF-8 (on POSIX systems a name is
// bytes): getUserType, getUserTypeKbeInstance and GetAlias all find their
// catalogues there, under the root's own name. On Windows, where names are
// UTF-16, the same roots are named in UTF-8.
void RootsNamedWithBytes() {
  const Scene scene;
  zortest::TempTree tree;
  UnsetLanguageVariables();
#if defined(_WIN32)
  const std::string names[] = {"caf\xC3\xA9", "\xC3\xBF\xC3\xBE-root", "r\xC3\xA9"};
#else
  const std::string names[] = {"caf\xE9", "\xFF\xFE-root", "r\xC3\xA9"};
#endif
  std::string installPath;
  for (int i = 0; i < 3; ++i) {
    const std::filesystem::path folder = tree.Path() / std::filesystem::u8path(names[i]);
    WriteRoot(folder, i);
    Check(std::filesystem::is_directory(folder), "a root named with those bytes");
    const std::string root = tree.Native() + (tree.Native().back() == '/' ? "" : "/") + names[i];
    if (i == 0) {
      SetEnvBytes("ADL_ODT_IN", root);
    } else {
      installPath += (i == 1 ? "" : ";") + root;
    }
  }
  SetEnvBytes("ZORInstallPath", installPath);
  CheckRoots(3);
}

// Not a check: one ordinary alias in the environment as the caller set it,
// printed, for scripts/measure-scaling to time a first alias as a host pays it.
void FirstAlias() {
  const Alias alias = AliasOf("Bolt");
  std::printf("0x%08lX %s\n", static_cast<unsigned long>(static_cast<unsigned int>(alias.result)),
              alias.text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  return zortest::RunScenario(argc, argv, {
      {"alias-debug-set-before-first-decoration", DebugSetBeforeFirstDecoration},
      {"alias-debug-unset-before-first-decoration", DebugUnsetBeforeFirstDecoration},
      {"alias-debug-read-at-first-decoration", DebugReadAtFirstDecoration},
      {"alias-messages-read-at-first-ordinary-alias", MessagesReadAtFirstOrdinaryAlias},
      {"alias-display-language", DisplayLanguageWithoutVariables},
      {"alias-empty-roots-read-no-folder", EmptyRootsReadNoMessages},
      {"root-forms-read-their-folders", RootFormsReadTheirFolders},
      {"roots-named-with-bytes", RootsNamedWithBytes},
      {"alias-display-language-with-script", DisplayLanguageWithScript},
      {"first-alias", FirstAlias},
  });
}
