// Scenarios that need a freshly loaded library: the process-wide state (search
// path cache, loaded catalogues) is filled on first demand and kept, so each
// scenario runs as its own process, started by CTest with the scenario's name.
// The driver links the shared library like a host does and calls only its
// exported functions. Exit status 0 when every check held; each failed check
// prints one line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ZORDriveRoot.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORTestEnv.h"
#include "ZORTestScenarios.h"
#include "ZORTestTree.h"

namespace {

using zortest::Check;

std::optional<std::string> LateType(const char* lateType) {
  ZORString userType("untouched");
  if (FAILED(ZORPLMOldNewServices::getUserType(lateType, userType))) {
    Check(userType == "untouched", "a failed late type lookup leaves the out-parameter alone");
    return std::nullopt;
  }
  return std::string(userType.c_str());
}

bool HasUserType(const char* userType) {
  ZORListValZORString* names = nullptr;
  ZORListValZORString* values = nullptr;
  Check(ZORPLMOldNewServices::getUserTypeKbeInstance(userType, names, values) == S_OK,
        "getUserTypeKbeInstance returns 0");
  const bool found = names != nullptr;
  delete names;
  delete values;
  return found;
}

void WriteLate(const zortest::TempTree& tree, const char* root, const char* text) {
  tree.Write(std::string(root) + "/resources/plmusertype/PLMLateTypeToUserType.rsc",
             std::string("OldPart = \"") + text + "\";\n");
}

void SetRoots(const zortest::TempTree& tree, const char* root) {
  zortest::SetEnv("ZORInstallPath", root != nullptr ? std::optional<std::string>(tree.Native(root)) : std::nullopt);
}

// The first non-empty search path is kept; the late type catalogue is tried
// again until it loads, then kept without reading the file again.
void SearchPathAndLateTypes() {
  zortest::TempTree tree;
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  SetRoots(tree, nullptr);
  Check(!LateType("OldPart"), "no root: nothing found");

  WriteLate(tree, "b", "FromB");
  SetRoots(tree, "b");  // an empty search path was not remembered
  Check(LateType("OldPart") == std::optional<std::string>("FromB"), "roots read again after an empty result");

  SetRoots(tree, "a");
  WriteLate(tree, "a", "FromA");
  WriteLate(tree, "b", "Changed");
  Check(LateType("OldPart") == std::optional<std::string>("FromB"), "loaded late type catalogue is kept");
}

void SearchPathCachedBeforeLateTypeAppears() {
  zortest::TempTree tree;
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  tree.MakeFolder("a");
  SetRoots(tree, "a");
  Check(!LateType("OldPart"), "no late type catalogue yet");
  WriteLate(tree, "b", "FromB");
  SetRoots(tree, "b");
  Check(!LateType("OldPart"), "the cached search path still names only a");
  WriteLate(tree, "a", "FromA");
  Check(LateType("OldPart") == std::optional<std::string>("FromA"), "retried until it appears");
}

void UserTypeCatalogueNotRetried() {
  zortest::TempTree tree;
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  tree.MakeFolder("a");
  SetRoots(tree, "a");
  Check(!HasUserType("Part"), "no catalogue yet");
  tree.Write("a/resources/plmusertype/PLMUserType.rsc", "Part__Std.k.v.T.X = \"Part\";\n");
  Check(!HasUserType("Part"), "a failed first load is not retried");
}

void UserTypeCatalogueLoadedOnce() {
  zortest::TempTree tree;
  tree.Write("o/resources/plmusertype/PLMUserType.rsc", "Part__Std.k.o.T.X = \"Part\";\n");
  tree.Write("a/resources/plmusertype/PLMUserType.rsc", "Part__Std.k.a.T.X = \"Part\";\nDoc__Std.T.X = \"Doc\";\n");
  zortest::SetEnv("ADL_ODT_IN", tree.Native("o"));
  SetRoots(tree, "a");
  ZORListValZORString* names = nullptr;
  ZORListValZORString* values = nullptr;
  ZORPLMOldNewServices::getUserTypeKbeInstance("Part", names, values);
  Check(names != nullptr && names->Size() == 1 && (*values)[1] == "o", "the override root wins");
  delete names;
  delete values;
  std::filesystem::remove_all(tree.Path("a"));
  Check(HasUserType("Doc"), "entries stay in memory after the files go");
}

// An empty root names no folder: it is left out, and the roots after it still
// count. Read as a path, it would name resources\plmusertype at the root of
// the current drive (or of the file system), which any user may be able to
// create; on Windows the scenario puts such a folder there, on the drive of a
// temporary current folder.
void EmptyRootsReadNoFolder() {
  zortest::TempTree tree;
  WriteLate(tree, "a", "FromA");
  tree.Write("a/resources/plmusertype/PLMUserType.rsc", "Part__Std.k.a.T.X = \"Part\";\n");
#if defined(_WIN32)
  const zortest::DriveRootPlant planted(
      tree.Path(), {{"resources/plmusertype/PLMLateTypeToUserType.rsc", "OldPart = \"FromDriveRoot\";\n"},
                    {"resources/plmusertype/PLMUserType.rsc", "Planted__Std.T.X = \"Planted\";\n"}});
  Check(planted.Ok(), "catalogues can be planted at the root of the drive");
#endif
  zortest::SetEnv("ADL_ODT_IN", std::string());
  zortest::SetEnv("ZORInstallPath", tree.Native("missing") + ";;" + tree.Native("a"));
  Check(LateType("OldPart") == std::optional<std::string>("FromA"), "the roots after an empty root count");
  Check(HasUserType("Part"), "user types come from the roots after an empty root");
  Check(!HasUserType("Planted"), "nothing is read from the root of the drive");
}

#if defined(_WIN32)
// The attributes of userType as "name=value" texts; nullopt when none came.
std::optional<std::string> Attributes(const char* userType) {
  ZORListValZORString* names = nullptr;
  ZORListValZORString* values = nullptr;
  const HRESULT result = ZORPLMOldNewServices::getUserTypeKbeInstance(userType, names, values);
  std::optional<std::string> attributes;
  if (SUCCEEDED(result) && names != nullptr && values != nullptr) {
    attributes = std::string();
    for (int i = 1; i <= names->Size() && i <= values->Size(); ++i) {
      *attributes += std::string((*names)[i].c_str()) + "=" + (*values)[i].c_str() + ";";
    }
  }
  delete names;
  delete values;
  return attributes;
}

// Held open without read sharing, as another process holds a file it writes.
class LockedFile {
 public:
  explicit LockedFile(const std::filesystem::path& path)
      : handle_(CreateFileW(path.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~LockedFile() { Release(); }
  bool Ok() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Release() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// The override's catalogues are locked at the first calls: the lower root's
// texts never answer in their place, nothing is recorded as loaded, and once
// the lock is gone a later call (after the back-off) reads the override.
void LockedCataloguesAreTriedAgain() {
  zortest::TempTree tree;
  tree.Write("o/resources/plmusertype/PLMUserType.rsc", "Part__Std.k.o.T.X = \"Part\";\n");
  tree.Write("a/resources/plmusertype/PLMUserType.rsc", "Part__Std.k.a.T.X = \"Part\";\n");
  WriteLate(tree, "o", "FromO");
  WriteLate(tree, "a", "FromA");
  zortest::SetEnv("ADL_ODT_IN", tree.Native("o"));
  SetRoots(tree, "a");
  LockedFile userTypes(tree.Path("o/resources/plmusertype/PLMUserType.rsc"));
  LockedFile lateTypes(tree.Path("o/resources/plmusertype/PLMLateTypeToUserType.rsc"));
  Check(userTypes.Ok() && lateTypes.Ok(), "the override's catalogues can be locked");
  for (int call = 0; call < 4; ++call) {
    Check(Attributes("Part") != std::optional<std::string>("k=a;"), "a locked override never lets the lower root answer");
    Check(LateType("OldPart") != std::optional<std::string>("FromA"), "a locked late type catalogue never lets the lower root answer");
  }
  userTypes.Release();
  lateTypes.Release();
  bool userTypesRead = false;
  bool lateTypesRead = false;
  for (int call = 0; call < 64 && !(userTypesRead && lateTypesRead); ++call) {
    userTypesRead = userTypesRead || Attributes("Part") == std::optional<std::string>("k=o;");
    lateTypesRead = lateTypesRead || LateType("OldPart") == std::optional<std::string>("FromO");
  }
  Check(userTypesRead, "the user type catalogue is read once the lock is gone");
  Check(lateTypesRead, "the late type catalogue is read once the lock is gone");
}
#endif

void Marker() { Check(ORVANE_QAF2_INTERNAL_ZORPLMUserTypeServices() == 1, "marker returns 1"); }

}  // namespace

int main(int argc, char** argv) {
  return zortest::RunScenario(argc, argv, {
      {"search-path-and-late-types", SearchPathAndLateTypes},
      {"search-path-cached-before-late-type-appears", SearchPathCachedBeforeLateTypeAppears},
      {"user-type-catalogue-not-retried", UserTypeCatalogueNotRetried},
      {"user-type-catalogue-loaded-once", UserTypeCatalogueLoadedOnce},
      {"empty-roots-read-no-folder", EmptyRootsReadNoFolder},
      {"marker", Marker},
#if defined(_WIN32)
      {"locked-catalogues-are-tried-again", LockedCataloguesAreTriedAgain},
#endif
  });
}
