// The catalogue reader fed piece by piece against the reader fed the whole
// file: the first input byte chooses the window (1 to 64 bytes) and how many
// bytes each read gives (1 to 4, or all that fit); the rest is the file.
// Invariants: the scanner tells its sink the same calls in the same order,
// also with its shortcuts replaced by their slow twins; the content read as
// read hands on the entries that a whole load then takes, with the same
// diagnostics, and tells the same file and line for each as the whole load
// keeps. Built with the reader's sources, since these
// functions are internal to the foundation.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "ZORFuzzCheck.h"
#include "detail/ZORCatalogueContent.h"
#include "detail/ZORCatalogueParser.h"
#include "detail/ZORFirstDefinitions.h"

namespace {

class Recorder final : public zor::CatalogueSink {
 public:
  void Entry(std::string_view key, std::string_view text, int line, int column) override {
    calls.push_back("E" + std::string(key) + '\0' + std::string(text) + '\0' + std::to_string(line) + ":" +
                    std::to_string(column));
  }
  void Diagnostic(int line, int column, ZORRscSeverity severity, const char* code, std::string message) override {
    calls.push_back("D" + std::to_string(line) + ":" + std::to_string(column) +
                    (severity == ZORRscSeverity::Error ? "E" : "W") + code + message);
  }
  std::vector<std::string> calls;
};

class Pieces final : public zor::CatalogueSource {
 public:
  Pieces(const char* bytes, std::size_t size, std::size_t most) : bytes_(bytes), size_(size), most_(most) {}
  std::size_t Read(char* into, std::size_t room) override {
    const std::size_t n = std::min({room, most_, size_ - at_});
    if (n > 0) std::memcpy(into, bytes_ + at_, n);
    at_ += n;
    return n;
  }

 private:
  const char* bytes_;
  std::size_t size_;
  std::size_t most_;
  std::size_t at_ = 0;
};

struct Collect final : ZORRscEntryVisitor {
  std::vector<std::pair<std::string, std::string>> entries;
  std::vector<std::pair<std::size_t, int>> places;  // file position and line, when told
  void Entry(const char* key, std::size_t keySize, const char* text, std::size_t textSize) override {
    entries.emplace_back(std::string(key, keySize), std::string(text, textSize));
  }
  void Place(std::size_t file, const char*, std::size_t, int line) override { places.emplace_back(file, line); }
};

std::vector<std::string> Findings(const zor::CatalogueContent& content) {
  std::vector<std::string> all;
  for (const ZORRscDiagnostic& d : content.Diagnostics()) {
    all.push_back(d.File.Bytes() + ":" + std::to_string(d.Line) + ":" + std::to_string(d.Column) + d.Code.Bytes() +
                  d.Message.Bytes());
  }
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t window = 1 + (data[0] & 0x3F);
  const std::size_t most = (data[0] >> 6) == 3 ? SIZE_MAX : 1 + (data[0] >> 6);
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  const std::size_t length = size - 1;

  Recorder whole, streamed;
  zor::ParseCatalogue(bytes, length, whole);
  Pieces source(bytes, length, most);
  zor::ParseCatalogueStream(source, window, streamed);
  ZOR_FUZZ_CHECK(whole.calls == streamed.calls);
  Recorder slow, slowStreamed;
  zor::SetCatalogueSlowTwins(zor::kSlowUtf8 | zor::kSlowEntry | zor::kSlowWindow);
  zor::ParseCatalogue(bytes, length, slow);
  Pieces again(bytes, length, most);
  zor::ParseCatalogueStream(again, window, slowStreamed);
  zor::SetCatalogueSlowTwins(0);
  ZOR_FUZZ_CHECK(whole.calls == slow.calls);
  ZOR_FUZZ_CHECK(whole.calls == slowStreamed.calls);

  // Two files, so that the second one's keys meet the first one's.
  const std::size_t half = length / 2;
  zor::CatalogueContent loaded;
  loaded.AddFileCopy("A.rsc", bytes, half);
  loaded.AddFileCopy("B.rsc", bytes + half, length - half);
  Collect taken;
  loaded.TakeRecords([&taken](const zor::CatalogueContent::Record& record) {
    taken.entries.emplace_back(std::string(record.Key()), std::string(record.Text()));
    taken.places.emplace_back(record.file, static_cast<int>(record.line));
  });
  zor::CatalogueContent asRead;
  zor::FirstDefinitions keys;
  Collect handed;
  Pieces first(bytes, half, most), second(bytes + half, length - half, most);
  asRead.ReadFileAsRead("A.rsc", first, window, &keys, handed, true);
  asRead.ReadFileAsRead("B.rsc", second, window, &keys, handed, true);
  ZOR_FUZZ_CHECK(handed.entries == taken.entries);
  ZOR_FUZZ_CHECK(handed.places == taken.places);
  ZOR_FUZZ_CHECK(Findings(asRead) == Findings(loaded));
  ZOR_FUZZ_CHECK(keys.Size() == taken.entries.size());
  return 0;
}
