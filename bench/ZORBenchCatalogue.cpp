#include "ZORBenchCatalogue.h"

#include <cstdint>

namespace zorbench {
namespace {

// A small deterministic generator: the same catalogue on every run and machine.
class Lcg {
 public:
  explicit Lcg(std::uint64_t seed) : state_(seed) {}
  std::size_t Below(std::size_t bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::size_t>((state_ >> 33) % bound);
  }
  template <class T, std::size_t N>
  const T& Pick(const T (&items)[N]) {
    return items[Below(N)];
  }

 private:
  std::uint64_t state_;
};

const char* const kNames[] = {"Part",     "Product",  "Document", "Drawing",   "Assembly", "Fastener", "Bolt",
                              "Nut",      "Washer",   "Bracket",  "Housing",   "Shaft",    "Gear",     "Bearing",
                              "Spring",   "Cable",    "Harness",  "Connector", "Board",    "Chip",     "Sensor",
                              "Motor",    "Pump",     "Valve",    "Pipe",      "Flange",   "Weld",     "Sheet",
                              "Casting",  "Forging",  "Mould",    "Tool",      "Fixture",  "Jig",      "Label",
                              "Manual",   "Norm",     "Report",   "Change",    "Issue"};
const char* const kSuffixes[] = {"Mech", "Elec", "Std", "Office", "Fluid", "Tooling", "Quality", "Supply"};
const char* const kQualifiers[] = {"Corp", "Site", "Legacy"};
const char* const kAttributes[] = {"Material", "Finish", "Supplier", "Class", "Grade", "Colour", "Standard", "Usage"};
const char* const kValues[] = {"Steel",  "Alu",     "Painted",  "Raw",     "Acme",     "Bosch", "A",
                               "B",      "Red",     "Blue",     "ISO4017", "DIN912",   "Inner", "Outer",
                               "Coated", "Galvanised", "Titanium", "Brass", "Composite", "Spare"};
const char* const kTextStems[] = {"SteelPart", "AluPart", "StdDoc", "ElecBoard", "FluidValve", "ToolJig"};

}  // namespace

std::vector<Entry> MakeUserTypeEntries(std::size_t count) {
  Lcg random(20240611);
  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string key;
    if (random.Below(10) == 0) key += std::string(random.Pick(kQualifiers)) + "__";
    key += random.Pick(kNames);
    key += "__";
    key += random.Pick(kSuffixes);
    const std::size_t pairs = 1 + random.Below(3);
    for (std::size_t p = 0; p < pairs; ++p) {
      key += '.';
      key += random.Pick(kAttributes);
      key += '.';
      key += random.Pick(kValues);
    }
    // The entry number makes keys and texts unique, as in an installation
    // where no two entries declare the same user type.
    key += ".Id.N" + std::to_string(i);
    if (random.Below(100) == 0) key += ".AdditionnalPropagation";
    key += random.Below(4) == 0 ? ".Type.X" : ".T.X";
    entries.push_back(Entry{key, random.Pick(kTextStems) + std::to_string(i)});
  }
  return entries;
}

std::vector<Entry> MakeLateTypeEntries(std::size_t count) {
  Lcg random(7);
  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = random.Pick(kNames);
    const std::string suffix = random.Pick(kSuffixes);
    entries.push_back(Entry{"Late" + suffix + name + std::to_string(i), name + "__" + suffix + std::to_string(i)});
  }
  return entries;
}

namespace {
const char* const kWords[] = {"steel", "bracket", "painted", "supplier", "drawing", "assembly", "grade", "housing"};
}  // namespace

std::vector<Entry> MakeLongTextEntries(std::size_t count) {
  std::vector<Entry> entries(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string key = "Part__Mech";
    for (int p = 0; p < 12; ++p) key += ".Attribute" + std::to_string(p) + ".Value" + std::to_string((i + p) % 97);
    key += ".Id.N" + std::to_string(i) + ".T.X";
    std::string text = "LongUserType" + std::to_string(i);
    for (std::size_t w = 0; text.size() < 500; ++w) text += "_" + std::string(kWords[(i + w) % 8]);
    entries[i] = Entry{key, text};
  }
  return entries;
}

std::vector<Entry> MakeMessageEntries(std::size_t count) {
  Lcg random(11);
  const char* const words[] = {"Pi\xC3\xA8" "ce", "Document", "Mat\xC3\xA9riau", "Dessin", "Ensemble", "\xC3\x89l\xC3\xA9ment"};
  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = random.Pick(kNames);
    entries.push_back(Entry{name + "__" + random.Pick(kSuffixes) + std::to_string(i),
                            std::string(random.Pick(words)) + " " + name + " " + std::to_string(i)});
  }
  return entries;
}

std::string WriteRsc(const std::vector<Entry>& entries) {
  std::string out = "// Generated user type catalogue\n";
  for (const Entry& e : entries) out += e.key + " = \"" + e.text + "\";\n";
  return out;
}

std::string WriteIni(const std::vector<Entry>& entries) {
  std::string out = "# Generated user type catalogue\n";
  for (const Entry& e : entries) out += e.key + " = " + e.text + "\n";
  return out;
}

std::string WritePo(const std::vector<Entry>& entries) {
  std::string out = "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
  for (const Entry& e : entries) out += "msgid \"" + e.key + "\"\nmsgstr \"" + e.text + "\"\n\n";
  return out;
}

}  // namespace zorbench
