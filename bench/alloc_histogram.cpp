// alloc_histogram: the sizes of the allocations that loading one large
// catalogue makes, counted through the replaced operator new
// (ZORBenchHeapCounter.h), printed as a table on standard output:
//
//   alloc_histogram [--mib N] [--catalogue user|late] [--folder DIR]
//
// Writes a generated catalogue of at most N MiB (default 256) under DIR (a
// temporary folder by default, removed at the end) one entry at a time, then
// loads it in process through the module dictionary (LoadUserTypeCatalog, or
// LookupLateType for the late type catalogue) and prints, for each power of
// two, how many allocations of that size the load requested, and the largest.
// What shows is whether any allocation grows with the file. glibc only.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ZORBenchHeapCounter.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"
#include "ZORTestTree.h"

namespace {

const char* const kNames[] = {"Part", "Document", "Drawing", "Assembly", "Bolt", "Housing", "Shaft", "Gear"};
const char* const kSuffixes[] = {"Mech", "Elec", "Std", "Office"};
const char* const kValues[] = {"Steel", "Alu", "Painted", "Raw", "Acme", "Brass"};

// Returns the bytes written.
std::size_t WriteCatalogue(const std::filesystem::path& path, bool late, std::size_t bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::size_t written = 0;
  std::string line;
  for (std::size_t i = 0;; ++i) {
    const std::string n = std::to_string(i);
    if (late) {
      line = std::string("Late") + kNames[i % 8] + n + " = \"" + kNames[i % 8] + "__" + kSuffixes[i % 4] + n + "\";\n";
    } else {
      line = std::string(kNames[i % 8]) + "__" + kSuffixes[(i / 8) % 4] + ".Material." + kValues[i % 6] +
             ".Finish." + kValues[(i / 6) % 6] + ".Id.N" + n + ".T.X = \"" + kNames[i % 8] + "Type" + n + "\";\n";
    }
    if (written + line.size() > bytes) break;  // at most bytes: 256 MiB is the reader's largest file
    out << line;
    written += line.size();
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Sizes of the allocations that loading a large catalogue makes"};
  std::size_t mib = 256;
  std::string catalogue = "user";
  std::string folder;
  app.add_option("--mib", mib, "catalogue size in MiB")->check(CLI::Range(1, 4096));
  app.add_option("--catalogue", catalogue, "user or late")->check(CLI::IsMember({"user", "late"}));
  app.add_option("--folder", folder, "where to write the installation (default: a temporary folder)");
  CLI11_PARSE(app, argc, argv);

  const bool late = catalogue == "late";
  zortest::TempTree tree;
  const std::filesystem::path root = folder.empty() ? tree.Path() : std::filesystem::path(folder);
  const std::size_t fileBytes = WriteCatalogue(
      root / "resources" / "plmusertype" / (late ? "PLMLateTypeToUserType.rsc" : "PLMUserType.rsc"), late,
      mib * 1024 * 1024);
  zortest::SetEnv("ZORInstallPath", root.string());
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  ZORPLMModuleState::SearchPathCache().RemoveAll();

  auto* dictionary = new ZORPLMUserTypeDictionary;  // left to the exit: only the load is counted
  zorbench::ResetAllocationSizes();
  const zorbench::HeapFigures before = zorbench::HeapNow();
  HRESULT result;
  if (late) {
    ZORString userType;
    result = dictionary->LookupLateType("LatePart0", userType);
  } else {
    result = dictionary->LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
  }
  const zorbench::AllocationSizes sizes = zorbench::AllocationSizesNow();
  const zorbench::HeapFigures after = zorbench::HeapNow();

  std::printf("%s catalogue, %zu bytes; load result 0x%08lx; held after the load %zu bytes in %zu blocks\n",
              late ? "late type" : "user type", fileBytes, static_cast<unsigned long>(result),
              after.bytes - before.bytes, after.blocks - before.blocks);
  std::printf("%-24s %12s\n", "requested size", "allocations");
  std::size_t total = 0;
  for (std::size_t b = 0; b < 64; ++b) {
    if (sizes.buckets[b] == 0) continue;
    total += sizes.buckets[b];
    std::printf("[2^%-2zu, 2^%-2zu) %11s %12zu\n", b, b + 1, "", sizes.buckets[b]);
  }
  std::printf("%zu allocations; largest %zu bytes (%.2f MiB, %.4f of the file)\n", total, sizes.largest,
              static_cast<double>(sizes.largest) / (1024.0 * 1024.0),
              static_cast<double>(sizes.largest) / static_cast<double>(fileBytes));
  return result == 0 ? 0 : 1;
}
