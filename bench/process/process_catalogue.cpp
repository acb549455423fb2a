// Writes the data of the whole-process comparison for one catalogue size:
//
//   process_catalogue <entries> <folder>
//
// <folder>/root                 an installation root (ZORInstallPath) whose
//                               resources/plmusertype/PLMUserType.rsc holds the
//                               generated user type entries;
// <folder>/entries.ini          the same entries as INI lines, for inih;
// <folder>/last-user-type.txt   the user type of the last record that
//                               getUserTypeKbeInstance passes in its scan, so
//                               that the driver's one call finds it last.
// The entries are those of every other benchmark (MakeUserTypeEntries). The
// catalogue is loaded once here to check that every entry registers and to
// find the last record; the files are written before, and existing files are
// replaced. Exit status 0 on success, 1 otherwise (with a message).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ZORBenchCatalogue.h"
#include "ZORBenchDictionary.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "process_catalogue: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long entries = argc == 3 ? std::strtoull(argv[1], &end, 10) : 0;
  if (argc != 3 || end == argv[1] || *end != '\0' || errno != 0 || entries == 0) {
    std::fprintf(stderr, "usage: process_catalogue <entries> <folder>\n");
    return 1;
  }
  const std::filesystem::path folder = std::filesystem::absolute(argv[2]);
  const std::filesystem::path root = folder / "root";
  const auto generated = zorbench::MakeUserTypeEntries(static_cast<std::size_t>(entries));
  if (!WriteFile(root / "resources" / "plmusertype" / "PLMUserType.rsc", zorbench::WriteRsc(generated)) ||
      !WriteFile(folder / "entries.ini", zorbench::WriteIni(generated))) {
    return 1;
  }

  zortest::SetEnv("ZORInstallPath", root.string());
  zortest::SetEnv("ADL_ODT_IN", std::nullopt);
  ZORPLMModuleState::SearchPathCache().RemoveAll();
  ZORPLMUserTypeDictionary dictionary;
  dictionary.LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
  const std::size_t records = zorbench::CountRecords(dictionary);
  if (records != entries) {
    std::fprintf(stderr, "process_catalogue: %zu records loaded of %llu entries\n", records, entries);
    return 1;
  }
  const std::string last = zorbench::UserTypeAt(dictionary, records - 1);
  if (last.empty() || !WriteFile(folder / "last-user-type.txt", last)) return 1;
  return 0;
}
