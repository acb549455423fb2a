// The resource catalogue reader on arbitrary file bytes, read from memory as
// the one file of a catalogue (LoadFromBuffer parses exactly as a file load
// does), then listed and read key by key, and visited and taken as LoadCatalog
// does. Invariants: no crash; the load succeeds; every listed key is listed
// once, has a text (the same through GetCatalogRsc and GetCatalogText) and an
// origin inside the file; a key that is not listed has neither; VisitEntries and
// TakeEntries hand on exactly the listed keys with their texts, in list order,
// and a reader whose entries were taken holds none; every
// diagnostic points into the file (line and column from 1), or names the file
// as a whole (line 0, column 0), or no particular column (column 0).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ZORFuzzCheck.h"
#include "ZORListValZORString.h"
#include "ZORRscCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  // Lines end with LF, CR LF or a CR alone.
  int lines = 1;
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == size || bytes[i + 1] != '\n'))) ++lines;
  }

  ZORRscCatalog reader;
  ZOR_FUZZ_CHECK(reader.LoadFromBuffer(bytes, size, "Fuzz.rsc") == 1);
  ZORListValZORString keys;
  const int count = reader.GetCatalogKeys(keys);
  ZOR_FUZZ_CHECK(count == keys.Size());
  std::set<std::string> seen;
  for (const ZORString& key : keys) {
    ZOR_FUZZ_CHECK(seen.insert(key.Bytes()).second);
    ZORString text;
    ZOR_FUZZ_CHECK(reader.GetCatalogRsc(key, text, nullptr, 0) > 0);
    const char* view = nullptr;
    std::size_t length = 0;
    ZOR_FUZZ_CHECK(reader.GetCatalogText(key, view, length) > 0 && text.Bytes() == std::string(view, length));
    ZORString file;
    int line = 0;
    ZOR_FUZZ_CHECK(reader.GetKeyOrigin(key, file, line) == 1 && file == "Fuzz.rsc" && line >= 1 && line <= lines);
  }
  for (const ZORRscDiagnostic& d : reader.GetDiagnostics()) {
    ZOR_FUZZ_CHECK(d.Line >= 0 && d.Line <= lines && d.Column >= 0 && (d.Line > 0 || d.Column == 0));
    ZOR_FUZZ_CHECK(!d.Message.IsEmpty());
  }
  struct Collect final : ZORRscEntryVisitor {
    std::vector<std::pair<std::string, std::string>> entries;
    void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
      entries.emplace_back(std::string(key, keySize), std::string(text, textSize));
    }
  };
  Collect visited;
  ZOR_FUZZ_CHECK(reader.VisitEntries(visited) == count);
  for (int i = 1; i <= count; ++i) {
    ZORString text;
    reader.GetCatalogRsc(keys[i], text, nullptr, 0);
    const auto& entry = visited.entries[static_cast<std::size_t>(i - 1)];
    ZOR_FUZZ_CHECK(entry.first == keys[i].Bytes() && entry.second == text.Bytes());
  }
  {
    ZORRscCatalog taker;
    ZOR_FUZZ_CHECK(taker.LoadFromBuffer(bytes, size, "Fuzz.rsc") == 1);
    Collect taken;
    ZOR_FUZZ_CHECK(taker.TakeEntries(taken) == count && taken.entries == visited.entries);
    ZORListValZORString none;
    ZOR_FUZZ_CHECK(taker.GetCatalogKeys(none) == 0 && taker.GetDiagnostics().size() == reader.GetDiagnostics().size());
  }

  const ZORString absent("no such key \x01");
  if (seen.count(absent.Bytes()) == 0) {
    ZORString untouched("untouched");
    int line = -7;
    ZOR_FUZZ_CHECK(reader.GetCatalogRsc(absent, untouched, nullptr, 0) == 0 && untouched == "untouched");
    ZOR_FUZZ_CHECK(reader.GetKeyOrigin(absent, untouched, line) == 0 && line == -7);
    const char* view = "untouched";
    std::size_t length = 9;
    ZOR_FUZZ_CHECK(reader.GetCatalogText(absent, view, length) == 0 && length == 9);
  }
  return 0;
}
