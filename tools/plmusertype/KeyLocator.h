// Finds the column at which a key stands on a line of a catalogue file.
//
// The reader tells the file and line of every definition but not its column;
// the column is found by looking for the key's text on that line (the opening
// quote of a quoted key counts). A key written with escapes, or a line that
// cannot be read, gives column 1. Each file is read once. One thread.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace plmusertype {

class KeyLocator {
 public:
  int Column(const std::string& file, int line, const std::string& key);
  // The file's lines, without their line ends (after a byte-order mark).
  const std::vector<std::string>& Lines(const std::string& file);

 private:
  std::map<std::string, std::vector<std::string>> files_;
};

}  // namespace plmusertype
