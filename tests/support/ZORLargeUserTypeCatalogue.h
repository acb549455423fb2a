// Test support: a large generated user type catalogue, written one entry at a
// time so that the writer holds no buffer that grows with the file.
//
// Entry(i) is a pure function of i: the test asks for the entry it wants to
// look up (the first, one in the middle, the last) without keeping the others.
// The shape is an installation's: keys such as
// Corp__Part__Mech.Material.Steel.Finish.Raw.Id.N17.Type.X with one to three
// attribute pairs, a qualifier on about one key in ten, "AdditionnalPropagation"
// on about one in a hundred, ".Type.X" and ".T.X" endings; texts such as
// "SteelPart17". Keys and texts are unique (the entry number is in both).
// Entry(i).attributes is what getUserTypeKbeInstance answers for the text, as
// "name=value;" pairs in key order.
//
// Write(path, maxBytes) creates the parent folders and writes entries 0, 1, ...
// while the file stays within maxBytes; it returns the number of entries
// written, and nullopt when the file could not be written whole.
// Plain functions, no shared state: any thread may call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace zortest {

struct GeneratedUserType {
  std::string line;  // key = "text"; and the line break
  std::string userType;
  std::string attributes;
};

class LargeUserTypeCatalogue {
 public:
  static GeneratedUserType Entry(std::uint64_t i) {
    static const char* const kNames[] = {"Part",    "Product", "Document", "Drawing", "Assembly", "Fastener",
                                         "Bolt",    "Nut",     "Washer",   "Bracket", "Housing",  "Shaft",
                                         "Gear",    "Bearing", "Spring",   "Cable",   "Harness",  "Connector",
                                         "Board",   "Sensor",  "Motor",    "Pump",    "Valve",    "Flange"};
    static const char* const kSuffixes[] = {"Mech", "Elec", "Std", "Office", "Fluid", "Tooling", "Quality", "Supply"};
    static const char* const kQualifiers[] = {"Corp", "Site", "Legacy"};
    static const char* const kAttributes[] = {"Material", "Finish", "Supplier", "Class",
                                              "Grade",    "Colour", "Standard", "Usage"};
    static const char* const kValues[] = {"Steel",  "Alu",        "Painted",  "Raw",   "Acme",      "A",
                                          "B",      "Red",        "Blue",     "ISO4017", "DIN912",  "Inner",
                                          "Outer",  "Galvanised", "Titanium", "Brass", "Composite", "Spare"};
    static const char* const kTextStems[] = {"SteelPart", "AluPart", "StdDoc", "ElecBoard", "FluidValve", "ToolJig"};
    Bits bits{Mix(i)};
    GeneratedUserType entry;
    std::string& key = entry.line;
    if (bits.Below(10) == 0) key += std::string(bits.Pick(kQualifiers)) + "__";
    key += bits.Pick(kNames);
    key += "__";
    key += bits.Pick(kSuffixes);
    const std::size_t pairs = 1 + bits.Below(3);
    for (std::size_t p = 0; p < pairs; ++p) {
      const char* name = bits.Pick(kAttributes);
      const char* value = bits.Pick(kValues);
      key += std::string(".") + name + "." + value;
      entry.attributes += std::string(name) + "=" + value + ";";
    }
    const std::string number = std::to_string(i);
    key += ".Id.N" + number;
    entry.attributes += "Id=N" + number + ";";
    if (bits.Below(100) == 0) key += ".AdditionnalPropagation";
    key += bits.Below(4) == 0 ? ".Type.X" : ".T.X";
    entry.userType = bits.Pick(kTextStems) + number;
    key += " = \"" + entry.userType + "\";\n";
    return entry;
  }

  static std::optional<std::uint64_t> Write(const std::filesystem::path& path, std::uint64_t maxBytes) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return std::nullopt;
    // Written in chunks of about 1 MiB: one write call per chunk, whatever
    // the stream's own buffer.
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    std::string chunk = "// Generated user type catalogue\n";
    chunk.reserve(kChunk + 4096);
    std::uint64_t written = 0;
    std::uint64_t count = 0;
    for (;; ++count) {
      const std::string line = Entry(count).line;
      if (written + chunk.size() + line.size() > maxBytes) break;
      chunk += line;
      if (chunk.size() >= kChunk) {
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += chunk.size();
        chunk.clear();
      }
    }
    out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    out.close();
    if (!out) return std::nullopt;
    return count;
  }

 private:
  // The bits of one entry's choices, drawn from a 64-bit mix of its number.
  struct Bits {
    std::uint64_t state;
    std::size_t Below(std::size_t bound) {
      const std::size_t result = static_cast<std::size_t>(state % bound);
      state /= bound;
      if (state < 1024) state = Mix(state ^ 0x5bd1e995u);
      return result;
    }
    template <class T, std::size_t N>
    const T& Pick(const T (&items)[N]) {
      return items[Below(N)];
    }
  };

  // SplitMix64's finaliser: neighbouring numbers give unrelated bits.
  static std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
  }
};

}  // namespace zortest
