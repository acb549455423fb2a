// Scenarios that need a freshly loaded library: the process-wide state (search
// path cache, loaded catalogues) is filled on first demand and kept, so each
// scenario runs as its own process, started by CTest with the scenario's name.
// The driver links the shared library like a host does and calls only its
// exported functions. Exit status 0 when every check held; each failed check
// prints one line.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "ZORAddressSpace.h"
#include "ZORDriveRoot.h"
#include "ZORLargeUserTypeCatalogue.h"
#include "ZORPLMUserTypeServices.h"
#include "ZORRscCatalog.h"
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
struct KbeAnswer {
  HRESULT result = E_FAIL;
  // "name=value;" for each attribute; nullopt when no lists came.
  std::optional<std::string> attributes;
};

KbeAnswer AskKbeInstance(const char* userType) {
  ZORListValZORString* names = nullptr;
  ZORListValZORString* values = nullptr;
  KbeAnswer answer;
  answer.result = ZORPLMOldNewServices::getUserTypeKbeInstance(userType, names, values);
  if (SUCCEEDED(answer.result) && names != nullptr && values != nullptr) {
    answer.attributes = std::string();
    for (int i = 1; i <= names->Size() && i <= values->Size(); ++i) {
      *answer.attributes += std::string((*names)[i].c_str()) + "=" + (*values)[i].c_str() + ";";
    }
  }
  delete names;
  delete values;
  return answer;
}

// The attributes of userType as "name=value" texts; nullopt when none came.
std::optional<std::string> Attributes(const char* userType) { return AskKbeInstance(userType).attributes; }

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

// A user type catalogue as large as the reader takes (ZORRscCatalog's
// kMaxFileBytes) loads in a 32-bit process whose address space is cut into
// free blocks of at most 64 MiB, with nearly all of it left free: a load that
// asked for one block larger than that would fail here, however much memory
// is free. The fragmentation is checked both ways: VirtualQuery's largest free
// block, and what the system actually hands out (no reservation of 64 MiB and
// one granule, no heap block of 64 MiB and one byte), because under Wine
// VirtualQuery calls most of the space above 512 MiB reserved while
// VirtualAlloc reserves from it. The figures printed (the application range,
// whether the executable is large-address-aware, free and reservable space
// before and after the fences and after the load, the address space the load
// took) show what was proved.
//
// The file goes as soon as the first answers are in; the folder sits under
// the working folder, is cleared of an interrupted run's leftovers at the
// start, and a CTest cleanup step removes it whatever the outcome.
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kLargestFreeBlock = 64 * kMiB;

class RemovedFolder {
 public:
  explicit RemovedFolder(std::filesystem::path path) : path_(std::move(path)) { Remove(); }
  RemovedFolder(const RemovedFolder&) = delete;
  RemovedFolder& operator=(const RemovedFolder&) = delete;
  ~RemovedFolder() { Remove(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  void Remove() const {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::filesystem::path path_;
};

void PrintSurvey(const char* when, const zortest::AddressSpaceSurvey& survey) {
  std::printf("%-28s largest free block %8.2f MiB at 0x%08llx, %5zu free blocks, %8.2f MiB free in all\n", when,
              static_cast<double>(survey.largestFree) / kMiB, static_cast<unsigned long long>(survey.largestFreeAt),
              survey.freeBlocks, static_cast<double>(survey.totalFree) / kMiB);
  std::fflush(stdout);
}

void LargeCatalogueInFragmentedAddressSpace() {
  const RemovedFolder folder(std::filesystem::absolute("fragmented-load"));
  const std::filesystem::path catalogue = folder.Path() / "root/resources/plmusertype/PLMUserType.rsc";
  const std::optional<std::uint64_t> count =
      zortest::LargeUserTypeCatalogue::Write(catalogue, ZORRscCatalog::kMaxFileBytes);
  Check(count.has_value() && *count > 3, "the large catalogue is written");
  if (!count || *count <= 3) return;
  std::error_code error;
  const std::uint64_t fileBytes = std::filesystem::file_size(catalogue, error);
  std::printf("catalogue: %llu entries, %.2f MiB\n", static_cast<unsigned long long>(*count),
              static_cast<double>(fileBytes) / kMiB);
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  zortest::SetEnv("ZORInstallPath", (folder.Path() / "root").string());

  const zortest::GeneratedUserType first = zortest::LargeUserTypeCatalogue::Entry(0);
  const zortest::GeneratedUserType middle = zortest::LargeUserTypeCatalogue::Entry(*count / 2);
  const zortest::GeneratedUserType last = zortest::LargeUserTypeCatalogue::Entry(*count - 1);
  // The entry that would have come next: a name of the same shape.
  const zortest::GeneratedUserType missing = zortest::LargeUserTypeCatalogue::Entry(*count);

  SYSTEM_INFO system;
  GetSystemInfo(&system);
  std::printf("application addresses 0x%08llx to 0x%08llx; executable large-address-aware: %s\n",
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(system.lpMinimumApplicationAddress)),
              static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(system.lpMaximumApplicationAddress)),
              zortest::LargeAddressAware() ? "yes" : "no");
  PrintSurvey("before the fences:", zortest::SurveyAddressSpace());

  const zortest::AddressSpaceFences fences(kLargestFreeBlock);
  const zortest::AddressSpaceSurvey fenced = zortest::SurveyAddressSpace();
  const std::uint64_t granule = system.dwAllocationGranularity;
  std::printf("reservable before the fences: %.2f MiB; given back between %zu fences of one granule: %.2f MiB\n",
              static_cast<double>(fences.TakenBytes()) / kMiB, fences.Count(),
              static_cast<double>(fences.FreeBytes()) / kMiB);
  PrintSurvey("after the fences:", fenced);
  Check(fences.Ok(), "every fence is placed");
  Check(fenced.largestFree <= kLargestFreeBlock, "no free block is larger than 64 MiB before the load");
  // What the system hands out is the test that counts: neither it nor the
  // C++ heap has a block just over the limit to give.
  const bool overLimit = zortest::CanReserve(kLargestFreeBlock + granule);
  Check(!overLimit, "no block of 64 MiB and one granule can be reserved before the load");
  Check(zortest::CanReserve(kLargestFreeBlock), "a block of 64 MiB can be reserved");
  const std::unique_ptr<char[]> overLimitHeap(new (std::nothrow) char[kLargestFreeBlock + 1]);
  Check(overLimitHeap == nullptr, "no heap block of 64 MiB and one byte can be had");
  if (!fences.Ok() || fenced.largestFree > kLargestFreeBlock || overLimit) return;
  const std::uint64_t reservableBefore = zortest::ReservableBytes();

  const auto start = std::chrono::steady_clock::now();
  const KbeAnswer firstAnswer = AskKbeInstance(first.userType.c_str());
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const zortest::AddressSpaceSurvey loaded = zortest::SurveyAddressSpace();
  const std::uint64_t reservableAfter = zortest::ReservableBytes();
  std::printf("first call (the load): 0x%08lx in %.1f s; the load took %.2f MiB of address space, %.2f MiB "
              "remain reservable\n",
              static_cast<unsigned long>(firstAnswer.result), seconds,
              (static_cast<double>(reservableBefore) - static_cast<double>(reservableAfter)) / kMiB,
              static_cast<double>(reservableAfter) / kMiB);
  PrintSurvey("after the load:", loaded);
  if (firstAnswer.result == E_OUTOFMEMORY) {
    // With much still reservable, what failed is a block larger than the
    // free ones: the library's (bench/alloc_histogram lists a load's
    // allocation sizes), or the heap's own growth (Wine's heap grows in
    // sub-heaps of at least 4 MiB, far below this limit).
    std::printf("out of memory with %.2f MiB still reservable in blocks of at most %.2f MiB\n",
                static_cast<double>(reservableAfter) / kMiB, static_cast<double>(kLargestFreeBlock) / kMiB);
  }
  // A block in use when the fences went in and released during the load could
  // have joined free blocks into a larger one that the load then used.
  Check(loaded.largestFree <= kLargestFreeBlock && !zortest::CanReserve(kLargestFreeBlock + granule),
        "no free block grew larger than 64 MiB during the load");

  Check(firstAnswer.result == S_OK, "the first entry's lookup (which loads) returns S_OK");
  Check(firstAnswer.attributes == first.attributes, "the first entry's attributes");
  const KbeAnswer middleAnswer = AskKbeInstance(middle.userType.c_str());
  Check(middleAnswer.result == S_OK && middleAnswer.attributes == middle.attributes,
        "the middle entry: S_OK and its attributes");
  const KbeAnswer lastAnswer = AskKbeInstance(last.userType.c_str());
  Check(lastAnswer.result == S_OK && lastAnswer.attributes == last.attributes,
        "the last entry: S_OK and its attributes");
  const KbeAnswer missingAnswer = AskKbeInstance(missing.userType.c_str());
  Check(missingAnswer.result == S_OK && !missingAnswer.attributes, "a type the file does not declare is not found");

  // The large file goes, and a small one in its place declares the first
  // type otherwise and one type more: a call that read again would see them.
  std::filesystem::remove(catalogue, error);
  Check(!error, "the large catalogue is deleted");
  {
    std::ofstream replacement(catalogue, std::ios::binary | std::ios::trunc);
    replacement << "Part__Mech.Material.Replaced.T.X = \"" << first.userType << "\";\n"
                << "Part__Mech.Material.New.T.X = \"NewlyDeclared\";\n";
  }
  const KbeAnswer again = AskKbeInstance(first.userType.c_str());
  Check(again.result == S_OK && again.attributes == first.attributes, "a second call answers from what was loaded");
  Check(Attributes(last.userType.c_str()) == last.attributes, "the last entry is still known after the file went");
  Check(!Attributes("NewlyDeclared"), "a second call does not read the catalogue again");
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
      {"large-catalogue-in-fragmented-address-space", LargeCatalogueInFragmentedAddressSpace},
#endif
  });
}
