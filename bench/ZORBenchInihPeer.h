// The INI parser that the catalogue reader is compared with, doing the same
// job as the reader: parse a file into a keyed store that remembers the order
// of the keys (the first definition of a key wins, as in a catalogue), and
// read the store back key by key.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace zorbench {

struct IniCatalogue {
  std::unordered_map<std::string, std::string> texts;
  std::vector<std::string> keys;  // order of first appearance
};

// Parses the INI file at path into catalogue; false when inih reports an error.
bool ParseIniFile(const std::string& path, IniCatalogue& catalogue);
// Parses INI text held in memory.
bool ParseIniString(const std::string& text, IniCatalogue& catalogue);

}  // namespace zorbench
