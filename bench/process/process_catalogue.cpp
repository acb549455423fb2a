// Writes the data of the whole-process comparison for one catalogue size and
// shape:
//
//   process_catalogue <entries> <folder> [shape]
//
// Shapes (standard when none is given):
//   standard  the entries of every other benchmark (MakeUserTypeEntries);
//   long      texts of about 500 bytes and 12 attribute pairs per key;
//   keys      every entry its own index key (name and suffix);
//   late      a late type catalogue of <entries> entries, asked by getUserType;
//   roots     five roots of <entries>/5 entries each; each of the last four
//             repeats the keys of half its entries from the first root, so
//             that 40 % of all entries are overridden (at 100,000 entries:
//             five roots of 20,000, 40,000 overridden).
//
// <folder>/root, root1 ... root4   the installation roots;
// <folder>/entries.ini, entries1.ini ...  the same entries as INI lines for
//                               the peer, one file per root;
// <folder>/run.txt              what the harness needs, one "name=value" a
//                               line: install_path (the ZORInstallPath
//                               value), ask (the user type or late type that
//                               the driver asks for: the last record of the
//                               scan), call ("kbe" or "late"), peer ("inih",
//                               or "lines" when lines exceed inih's 200-byte
//                               limit) and ini (the INI files, ";" between).
// A user type catalogue is loaded once here to check that every winning entry
// registers and to find the last record; existing files are replaced. Exit
// status 0 on success, 1 otherwise (with a message).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ZORBenchCatalogue.h"
#include "ZORBenchDictionary.h"
#include "ZORPLMModuleState.h"
#include "ZORPLMUserTypeDictionary.h"
#include "ZORTestEnv.h"

namespace {

namespace fs = std::filesystem;
using zorbench::Entry;

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) std::fprintf(stderr, "process_catalogue: cannot write %s\n", path.string().c_str());
  return static_cast<bool>(out);
}

// Every entry its own name and suffix.
std::vector<Entry> MakeOwnKeyEntries(std::size_t count) {
  std::vector<Entry> entries = zorbench::MakeUserTypeEntries(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries[i].key = "Part" + std::to_string(i) + "__Mech" + entries[i].key.substr(entries[i].key.find('.'));
  }
  return entries;
}

}  // namespace

int main(int argc, char** argv) {
  char* end = nullptr;
  errno = 0;
  const unsigned long long entries = argc == 3 || argc == 4 ? std::strtoull(argv[1], &end, 10) : 0;
  const std::string shape = argc == 4 ? argv[3] : "standard";
  if ((argc != 3 && argc != 4) || end == argv[1] || *end != '\0' || errno != 0 || entries == 0 ||
      (shape != "standard" && shape != "long" && shape != "keys" && shape != "late" && shape != "roots")) {
    std::fprintf(stderr, "usage: process_catalogue <entries> <folder> [standard|long|keys|late|roots]\n");
    return 1;
  }
  const std::size_t count = static_cast<std::size_t>(entries);
  const fs::path folder = fs::absolute(argv[2]);

  // The roots' entries, first root first.
  std::vector<std::vector<Entry>> roots;
  if (shape == "long") {
    roots.push_back(zorbench::MakeLongTextEntries(count));
  } else if (shape == "keys") {
    roots.push_back(MakeOwnKeyEntries(count));
  } else if (shape == "late") {
    roots.push_back(zorbench::MakeLateTypeEntries(count));
  } else if (shape == "roots") {
    const std::size_t perRoot = count / 5;
    const std::vector<Entry> all = zorbench::MakeUserTypeEntries(perRoot + 4 * (perRoot - perRoot / 2));
    roots.emplace_back(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(perRoot));
    std::size_t next = perRoot;
    for (std::size_t r = 1; r < 5; ++r) {
      std::vector<Entry> root;
      // Half of them override an entry of the first root (same key, another
      // text), spread over it; the other half are new.
      for (std::size_t i = 0; i < perRoot / 2; ++i) {
        const Entry& shadowed = roots[0][(i * 2 + r) % perRoot];
        root.push_back(Entry{shadowed.key, "Override" + std::to_string(r) + "_" + shadowed.text});
      }
      for (std::size_t i = perRoot / 2; i < perRoot; ++i) root.push_back(all[next++]);
      roots.push_back(std::move(root));
    }
  } else {
    roots.push_back(zorbench::MakeUserTypeEntries(count));
  }

  const std::string file = shape == "late" ? "PLMLateTypeToUserType.rsc" : "PLMUserType.rsc";
  std::string installPath, ini;
  bool longLines = false;
  for (std::size_t r = 0; r < roots.size(); ++r) {
    const std::string suffix = r == 0 ? "" : std::to_string(r);
    const fs::path root = folder / ("root" + suffix);
    const fs::path iniFile = folder / ("entries" + suffix + ".ini");
    if (!WriteFile(root / "resources" / "plmusertype" / file, zorbench::WriteRsc(roots[r])) ||
        !WriteFile(iniFile, zorbench::WriteIni(roots[r]))) {
      return 1;
    }
    for (const Entry& e : roots[r]) longLines = longLines || e.key.size() + e.text.size() + 4 > 200;
    installPath += (r == 0 ? "" : ";") + root.string();
    ini += (r == 0 ? "" : ";") + iniFile.string();
  }

  std::string ask;
  if (shape == "late") {
    ask = roots[0].back().key;
  } else {
    zortest::SetEnv("ZORInstallPath", installPath);
    zortest::SetEnv("ADL_ODT_IN", std::nullopt);
    ZORPLMModuleState::SearchPathCache().RemoveAll();
    ZORPLMUserTypeDictionary dictionary;
    dictionary.LoadUserTypeCatalog(ZORUnicodeString(), ZORUnicodeString());
    const std::size_t records = zorbench::CountRecords(dictionary);
    const std::size_t winning = roots[0].size() + (roots.size() - 1) * (roots.size() > 1 ? roots[1].size() - roots[1].size() / 2 : 0);
    if (records != winning) {
      std::fprintf(stderr, "process_catalogue: %zu records loaded of %zu winning entries\n", records, winning);
      return 1;
    }
    ask = zorbench::UserTypeAt(dictionary, records - 1);
  }
  const std::string run = "install_path=" + installPath + "\nask=" + ask + "\ncall=" +
                          (shape == "late" ? "late" : "kbe") + "\npeer=" + (longLines ? "lines" : "inih") +
                          "\nini=" + ini + "\n";
  if (ask.empty() || !WriteFile(folder / "run.txt", run)) return 1;
  // The older harness reads this one.
  return shape == "standard" && !WriteFile(folder / "last-user-type.txt", ask) ? 1 : 0;
}
