// The resource catalogue reader on arbitrary file bytes: the bytes become the
// one file of a catalogue in a private temporary folder, which is loaded,
// listed and read key by key, as LoadCatalog does. Invariants: no crash,
// every listed key is listed once and has a text, a key that is not listed has
// none, and every diagnostic has a line and a column.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "ZORFuzzCheck.h"
#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"

namespace {

// A folder of this process, removed at exit.
struct Folder {
  Folder() : path(std::filesystem::temp_directory_path() / ("zor-fuzz-rsc-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Folder folder;
  {
    std::ofstream out(folder.path / "Fuzz.rsc", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const ZORString pathList((folder.path.string() + ";").c_str());

  ZORRscCatalog reader;
  if (reader.LoadRscCatalog("Fuzz", pathList) != 0) {
    ZORListValZORString keys;
    const int count = reader.GetCatalogKeys(keys);
    ZOR_FUZZ_CHECK(count == keys.Size());
    std::set<std::string> seen;
    for (const ZORString& key : keys) {
      ZOR_FUZZ_CHECK(seen.insert(key.Bytes()).second);
      ZORString text;
      ZOR_FUZZ_CHECK(reader.GetCatalogRsc(key, text, nullptr, 0) > 0);
    }
    for (const ZORRscDiagnostic& diagnostic : reader.GetDiagnostics()) {
      ZOR_FUZZ_CHECK(diagnostic.Line >= 1 && diagnostic.Column >= 1);
    }
    ZORString untouched("untouched");
    if (seen.count("no such key \x01") == 0) {
      ZOR_FUZZ_CHECK(reader.GetCatalogRsc("no such key \x01", untouched, nullptr, 0) == 0 && untouched == "untouched");
    }
  }
  ZORRscCatalog::UnloadRscCatalog("Fuzz");
  return 0;
}
